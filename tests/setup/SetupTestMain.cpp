#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "platform/Processes.h"
#include "setup/UninstallLauncher.h"

// Started under the name "BMUninst" by the launcher test, this program plays
// the uninstaller's copy: it takes over and tells the test what it saw in a
// file "taken-over" in the folder it was given.
static int RunAsCopy(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string self = platform::Processes::SelfPath();
  std::string folder = UninstallLauncher::TakeOver(args, self);
  if (folder.empty()) return 1;
  std::ofstream(folder + "/taken-over") << folder << "\n" << (std::filesystem::exists(self) ? "copy kept" : "copy gone");
  return 0;
}

int main(int argc, char** argv) {
  if (std::filesystem::path(argv[0]).filename() == "BMUninst") return RunAsCopy(argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
