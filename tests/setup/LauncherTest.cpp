// The uninstall launcher and its temporary copy, as separate processes
// meeting through the named event.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "SetupTestSupport.h"
#include "platform/NamedEvent.h"
#include "platform/Processes.h"
#include "setup/SetupRole.h"
#include "setup/SetupStrings.h"
#include "setup/UninstallLauncher.h"

namespace {

// The expectations require the match to ignore letter case and an optional ".exe" suffix: "Setup"
// and "SETUP.EXE" both give Installer, while a name matching no role, even the bare ".exe", gives
// NamelessSetup.
TEST(SetupRole, ChosenByTheOwnFileName) {
  EXPECT_EQ(SetupRoleOf("Setup"), SetupRole::Installer);
  EXPECT_EQ(SetupRoleOf("SETUP.EXE"), SetupRole::Installer);
  EXPECT_EQ(SetupRoleOf("uninstall"), SetupRole::Launcher);
  EXPECT_EQ(SetupRoleOf("BMUninst.exe"), SetupRole::Uninstaller);
  EXPECT_EQ(SetupRoleOf("korvane-setup"), SetupRole::NamelessSetup);
  EXPECT_EQ(SetupRoleOf(".exe"), SetupRole::NamelessSetup);
}

// The hand-off runs for real: this test binary, copied as "Uninstall", starts a copy that main
// runs under the name BMUninst, and RunAsCopy answers through the "taken-over" file, which must
// name the folder and say the copy's own file was already gone.
TEST(Launcher, CopyTakesOverWaitsForTheLauncherAndGoes) {
  TempHome home;
  const std::string folder = home / "Korvane";
  std::filesystem::create_directories(folder);
  const std::string temp = home / "tmp";
  std::filesystem::create_directories(temp);
  // The launcher runs in a process of its own, as this test program under
  // the installation folder; the copy it starts answers in RunAsCopy.
  const std::string launcher = folder + "/Uninstall";
  std::filesystem::copy_file(platform::Processes::SelfPath(), launcher);
  // _exit in the child skips static destructors and atexit handlers, so the forked copy of the
  // test runner does not tear down or report a second time.
  pid_t pid = fork();
  if (pid == 0) {
    SetMessageResponder(StderrMessageResponder);
    _exit(UninstallLauncher::Launch(launcher, temp) ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Launch returns before the copy finishes, so this polls up to 500 × 10 ms = 5 s; "copy kept"
  // and "copy gone" both contain "copy", so the loop stops once either is written and the next
  // line tells them apart.
  for (int i = 0; i < 500 && ReadFile(folder + "/taken-over").find("copy") == std::string::npos; ++i) usleep(10000);
  EXPECT_EQ(ReadFile(folder + "/taken-over"), folder + "\ncopy gone");
  EXPECT_FALSE(Exists(temp + "/BMUninst"));
}

// TakeOver must return an empty folder for no arguments, for a process number with a non-digit
// ("12x") and for one whose event was never made, reporting TakeOverFailed each time, hence three
// identical texts.
TEST(Launcher, ACopyThatCannotTakeOverIsReported) {
  TempHome home;
  MessageRecorder messages;
  EXPECT_EQ(UninstallLauncher::TakeOver({}, home / "copy"), "");
  EXPECT_EQ(UninstallLauncher::TakeOver({"/opt/Korvane", "12x"}, home / "copy"), "");
  // No launcher has made the event.
  EXPECT_EQ(UninstallLauncher::TakeOver({"/opt/Korvane", "999999999"}, home / "copy"), "");
  EXPECT_EQ(messages.texts, std::vector<std::string>(3, Message(setupids::TakeOverFailed)));
}

// Launch must see that the started copy exited without taking over, return false, show
// LauncherFailed once and leave no BMUninst in the temp folder; a launcher file that does not
// exist also gives false.
TEST(Launcher, ACopyThatEndsWithoutTakingOverIsReported) {
  TempHome home;
  // A copy that is not a setup program at all: it ends at once.
  WriteFile(home / "Uninstall", "#!/bin/sh\nexit 3\n", true);
  MessageRecorder messages;
  EXPECT_FALSE(UninstallLauncher::Launch(home / "Uninstall", home.Path()));
  EXPECT_EQ(messages.texts, std::vector<std::string>{Message(setupids::LauncherFailed)});
  EXPECT_FALSE(Exists(home / "BMUninst"));
  EXPECT_FALSE(UninstallLauncher::Launch(home / "absent", home.Path()));
}

// The process number in the name keeps concurrent runs apart; the child opens the event by name
// and sets it, and the parent's Wait must see that within 5 s.
TEST(NamedEvent, SetInAnotherProcessAndStaysSet) {
  const std::string name = "korvane setup test " + std::to_string(getpid());
  platform::NamedEvent event;
  ASSERT_TRUE(event.Create(name));
  EXPECT_FALSE(event.Wait(0));
  pid_t pid = fork();
  if (pid == 0) {
    platform::NamedEvent other;
    _exit(other.Open(name) && other.Set() ? 0 : 1);
  }
  EXPECT_TRUE(event.Wait(5000));
  EXPECT_TRUE(event.Wait(0));  // manual reset
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Created again, it starts unsignalled.
  ASSERT_TRUE(event.Create(name));
  EXPECT_FALSE(event.Wait(0));
  platform::NamedEvent none;
  EXPECT_FALSE(none.Open(name + " absent"));
}

// /bin/sleep is copied under a private name so IsFileRunning matches only this process; "0.3"
// keeps it alive long enough that WaitForEnd(pid, 0) still sees it running while WaitForEnd(pid,
// 5000) sees it end.
TEST(Processes, RunningFileAndItsEnd) {
  TempHome home;
  const std::string prog = home / "prog";
  std::filesystem::copy_file("/bin/sleep", prog);
  EXPECT_FALSE(platform::Processes::IsFileRunning(prog));
  int pid = platform::Processes::Start(prog, {"0.3"});
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 100 && !platform::Processes::IsFileRunning(prog); ++i) usleep(5000);
  EXPECT_TRUE(platform::Processes::IsFileRunning(prog));
  // A renamed running file is still the same program.
  std::filesystem::rename(prog, prog + "2");
  EXPECT_TRUE(platform::Processes::IsFileRunning(prog + "2"));
  EXPECT_FALSE(platform::Processes::WaitForEnd(pid, 0));
  EXPECT_TRUE(platform::Processes::WaitForEnd(pid, 5000));
  // The child is reaped before the last check, so IsFileRunning is asked about a process that has
  // fully gone.
  waitpid(pid, nullptr, 0);
  EXPECT_FALSE(platform::Processes::IsFileRunning(prog + "2"));
}

}  // namespace
