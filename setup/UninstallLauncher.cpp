/*
 * Carries out the uninstall hand-off between two processes. Launch copies the running program into
 * the temp folder, creates the named event, starts the copy with the program's folder and its own
 * process id, and waits until the copy sets the event or ends. TakeOver runs in the copy: it
 * checks those two arguments, sets the event, waits for the launcher to end, then deletes its own
 * file.
 */
#include "setup/UninstallLauncher.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/NamedEvent.h"
#include "platform/Processes.h"
#include "setup/SetupMessage.h"
#include "setup/SetupStrings.h"

namespace {

// Deletes a copy already in place (empty means none), shows LauncherFailed and returns false, so
// callers can return its result directly.
bool Fail(const std::string& copy) {
  if (!copy.empty()) unlink(copy.c_str());
  SetupMessage(setupids::LauncherFailed);
  return false;
}

}  // namespace

bool UninstallLauncher::Launch(const std::string& selfPath, const std::string& tempFolder) {
  namespace fs = std::filesystem;
  const std::string copy = tempFolder + "/" + kCopyName;
  // Written under a name of its own and renamed over an older copy, which
  // may still be running.
  const std::string temp = copy + "." + std::to_string(platform::Processes::SelfId());
  std::error_code ec;
  fs::copy_file(selfPath, temp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temp, copy, ec);
  if (ec) {
    unlink(temp.c_str());
    return Fail(std::string());
  }

  platform::NamedEvent started;
  if (!started.Create(kEventName)) return Fail(copy);
  const std::string folder = fs::path(selfPath).parent_path().string();
  int child = platform::Processes::Start(copy, {folder, std::to_string(platform::Processes::SelfId())});
  if (child < 0) return Fail(copy);
  // A copy that ends without taking over would leave us waiting for ever.
  while (!started.Wait(100)) {
    // The child has ended: it counts as taken over only if it set the event before ending.
    if (platform::Processes::WaitForEnd(child, 0)) return started.Wait(0) || Fail(copy);
  }
  return true;
}

std::string UninstallLauncher::TakeOver(const std::vector<std::string>& args, const std::string& selfPath) {
  // Nine digits at most keep the id below int range, so std::stoi cannot throw on it.
  const bool valid = args.size() >= 2 && !args[0].empty() && !args[1].empty() &&
                     args[1].find_first_not_of("0123456789") == std::string::npos && args[1].size() < 10;
  platform::NamedEvent started;
  if (!valid || !started.Open(kEventName) || !started.Set()) {
    SetupMessage(setupids::TakeOverFailed);
    return std::string();
  }
  platform::Processes::WaitForEnd(std::stoi(args[1]), -1);
  unlink(selfPath.c_str());
  return args[0];
}
