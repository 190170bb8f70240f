#pragma once
// Shortcuts as freedesktop desktop entries: a launcher named Name that runs
// Exec in the working folder Path.
#include <string>

namespace platform {

class DesktopEntry {
 public:
  // Writes (or replaces) the entry file; executable entries suit desktops
  // that only start marked launchers.
  static bool Write(const std::string& file, const std::string& name, const std::string& program,
                    const std::string& workFolder, bool executable);
  // The program as one argument of an Exec line.
  static std::string ExecArgument(const std::string& program);
  // A value of the string and localestring types.
  static std::string EscapeValue(const std::string& value);
};

}  // namespace platform
