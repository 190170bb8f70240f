#pragma once
// The processes setup deals with: itself, the programs it starts, and a
// program file that may be running.
#include <string>
#include <vector>

namespace platform {

class Processes {
 public:
  // The full path of the running program's file.
  static std::string SelfPath();
  static int SelfId();
  // Whether a running process executes this file (the same file, however named).
  static bool IsFileRunning(const std::string& file);
  // Starts program with the arguments in a session of its own, not waiting
  // for it; the process id, or -1.
  static int Start(const std::string& program, const std::vector<std::string>& args);
  // Waits until the process has ended, at most timeoutMs milliseconds (-1:
  // without limit). True when it has ended (or does not exist).
  static bool WaitForEnd(int pid, int timeoutMs);
};

}  // namespace platform
