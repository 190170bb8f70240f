#pragma once
// Uninstalling needs a program that does not run from the installation
// folder: the launcher copies itself to the temp folder as "BMUninst",
// starts the copy and ends as soon as the copy has taken over, which it says
// through a named event; the copy then waits for the launcher to be gone.
#include <string>
#include <vector>

class UninstallLauncher {
 public:
  static constexpr const char* kEventName = "BM Start Uninstall Process Event";
  static constexpr const char* kCopyName = "BMUninst";

  // The launcher's part. False after message 7.
  static bool Launch(const std::string& selfPath, const std::string& tempFolder);
  // The copy's part; args: the installation folder and the launcher's
  // process id. Once the launcher has ended the copy's file (selfPath) is
  // deleted; the running program keeps it until it ends. Returns the
  // installation folder, or empty after message 23.
  static std::string TakeOver(const std::vector<std::string>& args, const std::string& selfPath);
};
