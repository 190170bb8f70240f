/*
 * Builds the text of a desktop entry and writes it in one replacing step: ExecArgument first makes
 * the program one Exec argument, and EscapeValue then escapes every value, Exec included, for the
 * file format.
 */
#include "platform/DesktopEntry.h"

#include <sstream>

#include "platform/BinaryFile.h"

namespace platform {

std::string DesktopEntry::EscapeValue(const std::string& value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  // A leading blank would be trimmed from the value, so it is written as "\s" instead.
  if (!out.empty() && out[0] == ' ') out.replace(0, 1, "\\s");
  return out;
}

std::string DesktopEntry::ExecArgument(const std::string& program) {
  static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string out;
  // Quotes are only added when needed: "/opt/my app/run" becomes "\"/opt/my app/run\"", while
  // "/usr/bin/run" stays bare.
  bool quote = program.find_first_of(reserved) != std::string::npos;
  for (char c : program) {
    if (c == '%') {
      out += "%%";  // field codes start with a percent sign
      continue;
    }
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    out += c;
  }
  return quote ? "\"" + out + "\"" : out;
}

bool DesktopEntry::Write(const std::string& file, const std::string& name, const std::string& program,
                         const std::string& workFolder, bool executable) {
  std::ostringstream text;
  text << "[Desktop Entry]\n"
       << "Type=Application\n"
       << "Name=" << EscapeValue(name) << "\n"
       << "Exec=" << EscapeValue(ExecArgument(program)) << "\n"
       << "Path=" << EscapeValue(workFolder) << "\n"
       << "Terminal=false\n";
  // Mode 0755 marks the entry file executable; 0644 leaves it readable by all but not runnable.
  return BinaryFile::WriteReplacing(file, text.str(), executable ? 0755 : 0644);
}

}  // namespace platform
