// The installer and the uninstaller driven through their wizards, offscreen,
// into a home of their own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QWizard>
#include <filesystem>
#include <functional>

#include "SetupTestSupport.h"
#include "platform/RegistryStore.h"
#include "setup/SetupFlow.h"
#include "setup/SetupSession.h"
#include "setup/SetupStrings.h"

namespace {

using platform::RegistryRoot;

// Clicks through whatever wizard is showing: on each page first the page's
// own action (if any), then Next or Finish once they are enabled.
class WizardDriver {
 public:
  using PageAction = std::function<void(QWizard&, int page)>;
  // Every 2 ms the timer looks for a modal wizard. It can only fire while an event loop runs,
  // which here is the wizard's own modal loop inside the flow.
  explicit WizardDriver(PageAction action = nullptr) : m_action(std::move(action)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    m_timer.start(2);
  }
  std::vector<int> pages;  // in the order they were seen

 private:
  // The page number is read from the page's object name. The action runs once each time the page
  // changes, and each tick clicks at most one button, trying Finish first so that the last page
  // ends the wizard.
  void Tick() {
    // While a message box or nothing is the active modal widget, the tick does nothing; message
    // boxes are answered by the MessageRecorder instead.
    auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget());
    if (!wizard || !wizard->currentPage()) return;
    int page = wizard->currentPage()->objectName().toInt();
    if (pages.empty() || pages.back() != page) {
      pages.push_back(page);
      if (m_action) m_action(*wizard, page);
    }
    for (QWizard::WizardButton which : {QWizard::FinishButton, QWizard::CommitButton, QWizard::NextButton}) {
      QAbstractButton* b = wizard->button(which);
      if (b->isVisible() && b->isEnabled()) {
        b->click();
        return;
      }
    }
  }
  PageAction m_action;
  QTimer m_timer;
};

// A distribution folder like the one `make dist` makes, with stand-ins for
// the programs and the real description files.
std::string MakeDist(const TempHome& home) {
  const std::string dist = home / "dist";
  // The program files are written with execute permission (the last argument), so copying can be
  // checked for keeping the mode.
  WriteFile(dist + "/korvane", "#!/bin/sh\n", true);
  WriteFile(dist + "/korvane-cli", "#!/bin/sh\n", true);
  WriteFile(dist + "/Setup", "#!/bin/sh\n", true);
  WriteFile(dist + "/help/manual.html", "<html></html>");
  WriteFile(dist + "/Readme.txt", "readme");
  // The shipped Setup.inf and Uninstall.inf are copied from the build's distribution folder, so
  // the flow reads the real lists.
  for (const char* inf : {"Setup.inf", "Uninstall.inf"})
    std::filesystem::copy_file(std::string(KORVANE_SETUP_DIST) + "/" + inf, dist + "/" + inf);
  return dist;
}

const char kInfoForFlow[] =
    "[Install Info]\nAppFile=korvane\nDefaultDir=Korvane\nGroupName=Korvane\nAppName=Korvane\nCompany=Brelmor\n"
    "Version=2.00\n";

// Program files go under the temporary home, and a step pause of 0 stops the progress steps from
// waiting.
SetupSession Session(const TempHome& home, bool uninstall, const std::string& source) {
  SetupSession s;
  s.m_bUninstall = uninstall;
  s.m_strSourceFolder = source;
  s.m_strProgramFiles = home / ".local/opt";
  s.m_nStepPauseMs = 0;
  return s;
}

// Runs the installer or the uninstaller, depending on the session; 0 means the flow finished and 1
// means it ended early, as the tests check.
int RunFlow(SetupSession& s) {
  return s.m_bUninstall ? SetupFlow::RunUninstaller(s, nullptr) : SetupFlow::RunInstaller(s, nullptr);
}

TEST(InstallFlow, InstallsThenUninstallsLeavingOnlyEmptyPlaces) {
  TempHome home;
  const std::string dist = MakeDist(home);
  // A snapshot of the home before installing, compared with the home after uninstalling.
  const std::set<std::string> before = home.Tree();
  const std::string folder = home / ".local/opt/Korvane";
  {
    SetupSession s = Session(home, false, dist);
    MessageRecorder messages;  // the folder does not exist yet: OK to make it
    WizardDriver driver;
    ASSERT_EQ(RunFlow(s), 0);
    // The pages in the order the installer showed them, by object name; the last one is 109, after
    // 110 and 111.
    EXPECT_EQ(driver.pages, (std::vector<int>{106, 107, 108, 110, 111, 109}));
    EXPECT_EQ(messages.texts, std::vector<std::string>{Message(setupids::AskCreateFolder)});
  }
  for (const char* f : {"korvane", "korvane-cli", "Uninstall", "Readme.txt", "Uninstall.inf", "help/manual.html"})
    EXPECT_TRUE(Exists(folder + "/" + f)) << f;
  EXPECT_EQ(access((folder + "/Uninstall").c_str(), X_OK), 0);
  const std::string menu = home / ".local/share/applications/Korvane";
  EXPECT_NE(ReadFile(menu + "/Korvane.desktop").find("Exec=" + folder + "/korvane\n"), std::string::npos);
  EXPECT_TRUE(Exists(menu + "/Korvane アンインストール.desktop"));
  EXPECT_TRUE(Exists(home / "Desktop/Korvane.desktop"));
  // The store is opened on the same folder the flow wrote to, inside the temporary home.
  platform::RegistryStore store(home / ".config/korvane-registry");
  std::string value;
  const std::string record = "SOFTWARE\\Brelmor\\Korvane\\Setup";
  ASSERT_TRUE(store.GetString(RegistryRoot::LocalMachine, record, "InstallPath", &value));
  EXPECT_EQ(value, folder);
  ASSERT_TRUE(store.GetString(RegistryRoot::LocalMachine, record, "InstallVersion", &value));
  EXPECT_EQ(value, "2.00");
  ASSERT_TRUE(store.GetString(RegistryRoot::LocalMachine, record, "Uninstaller", &value));
  EXPECT_EQ(value, folder + "/Uninstall");

  {
    SetupSession s = Session(home, true, folder);
    MessageRecorder messages;
    WizardDriver driver;
    ASSERT_EQ(RunFlow(s), 0);
    // The uninstaller shows only two pages, and asks once for confirmation before it deletes
    // anything.
    EXPECT_EQ(driver.pages, (std::vector<int>{112, 113}));
    EXPECT_EQ(messages.texts, std::vector<std::string>{Message(setupids::AskUninstall)});
  }
  EXPECT_FALSE(store.KeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Brelmor\\Korvane"));
  EXPECT_TRUE(store.KeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Brelmor"));
  // What stays: the places themselves (program files, menu, desktop) and the
  // registry file with the keys above the deleted one.
  std::set<std::string> expected = before;
  for (const char* stays : {".local", ".local/opt", ".local/share", ".local/share/applications", "Desktop", ".config",
                            ".config/korvane-registry", ".config/korvane-registry/HKEY_LOCAL_MACHINE.reg"})
    expected.insert(stays);
  // Everything the install added is gone apart from the empty folders listed above and the
  // local-machine registry file that still holds SOFTWARE\Brelmor.
  EXPECT_EQ(home.Tree(), expected);
}

TEST(InstallFlow, ARecordedHigherVersionIsKept) {
  TempHome home;
  const std::string dist = MakeDist(home);
  platform::RegistryStore store(home / ".config/korvane-registry");
  const std::string record = "SOFTWARE\\Brelmor\\Korvane\\Setup";
  // A recorded version above the new 2.00 must survive the install, though the files are still
  // installed.
  store.SetString(RegistryRoot::LocalMachine, record, "InstallVersion", "10.5");
  SetupSession s = Session(home, false, dist);
  MessageRecorder messages;
  WizardDriver driver;
  ASSERT_EQ(RunFlow(s), 0);
  std::string value;
  ASSERT_TRUE(store.GetString(RegistryRoot::LocalMachine, record, "InstallVersion", &value));
  EXPECT_EQ(value, "10.5");
  // ParseVersion skips leading blanks and reads only the leading number, so trailing text is
  // ignored; text with no number gives 0.
  EXPECT_DOUBLE_EQ(SetupSession::ParseVersion(" 2.00beta"), 2.0);
  EXPECT_DOUBLE_EQ(SetupSession::ParseVersion("x"), 0.0);
}

TEST(InstallFlow, MissingOrIncompleteDescriptionEndsWithItsName) {
  TempHome home;
  // The folder has no Setup.inf and only an incomplete Uninstall.inf, so the installer finds its
  // description missing and the uninstaller finds its description incomplete.
  WriteFile(home / "inst/Uninstall.inf", "[Install Info]\nAppFile=korvane\n");
  for (bool uninstall : {false, true}) {
    SetupSession s = Session(home, uninstall, home / "inst");
    MessageRecorder messages;
    EXPECT_EQ(RunFlow(s), 1);
    // Both flows end with 1 after one message that names the description file the session
    // expected.
    EXPECT_EQ(messages.texts, std::vector<std::string>{Message(setupids::DescriptionMissing, s.DescriptionName())});
  }
}

TEST(InstallFlow, FolderPageChecksTheFolder) {
  TempHome home;
  const std::string dist = MakeDist(home);
  SetupSession s = Session(home, false, dist);
  // The first question is answered Cancel; the page action switches the answer to OK later.
  MessageRecorder messages(IDCANCEL);
  int tries = 0;
  // On 107: an empty folder (message 6, stays), then a relative one that does
  // not exist, refused once (message 2, Cancel stays) and then accepted; no
  // shortcuts on 108.
  WizardDriver driver([&](QWizard& wizard, int page) {
    // On 107 the action works on the folder field by name. An empty field shows the folder-empty
    // message and stays on the page. Then "Sub/Korvane" asks to create the folder and Cancel keeps
    // the page, which is why the current id is still 1 both times. With the answer then set to OK,
    // the driver's own Next click asks again and goes on.
    if (page != 107 && page != 108) return;
    if (page == 108) {
      wizard.findChild<QCheckBox*>("1003")->setChecked(false);
      wizard.findChild<QCheckBox*>("1004")->setChecked(false);
      return;
    }
    auto* edit = wizard.findChild<QLineEdit*>("1001");
    edit->clear();
    wizard.next();
    EXPECT_EQ(wizard.currentId(), 1);
    edit->setText("Sub/Korvane");
    wizard.next();
    EXPECT_EQ(wizard.currentId(), 1);
    messages.answer = IDOK;
    ++tries;
  });
  // Sub already exists and holds a file, so only the one level Korvane has to be made; the
  // relative name resolves under program files.
  WriteFile(home / ".local/opt/Sub/keep", "");
  ASSERT_EQ(RunFlow(s), 0);
  // The action ran only once on 107, even though the page was shown again after each refusal.
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(messages.texts, (std::vector<std::string>{Message(setupids::FolderEmpty), Message(setupids::AskCreateFolder),
                                                      Message(setupids::AskCreateFolder)}));
  EXPECT_EQ(s.m_strInstallFolder, home / ".local/opt/Sub/Korvane");
  EXPECT_TRUE(Exists(home / ".local/opt/Sub/Korvane/korvane"));
  // With both shortcut boxes cleared on 108, not even the menu and desktop folders are created.
  EXPECT_FALSE(Exists(home / ".local/share/applications"));
  EXPECT_FALSE(Exists(home / "Desktop"));
}

TEST(InstallFlow, AFolderThatCannotBeMadeCancelsTheWizard) {
  TempHome home;
  const std::string dist = MakeDist(home);
  SetupSession s = Session(home, false, dist);
  MessageRecorder messages;
  WizardDriver driver([&](QWizard& wizard, int page) {
    if (page == 107) wizard.findChild<QLineEdit*>("1001")->setText(QString::fromStdString(home / "no/such/Korvane"));
  });
  // The folder is two missing levels deep, so after OK to the question the creation fails and the
  // installer ends with 1. It leaves no folder and writes no registry file.
  EXPECT_EQ(RunFlow(s), 1);
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{Message(setupids::AskCreateFolder), Message(setupids::FolderFailed)}));
  EXPECT_FALSE(Exists(home / "no"));
  EXPECT_FALSE(Exists(home / ".config/korvane-registry"));
}

TEST(InstallFlow, AnEntryLeavingTheSourceFolderEndsBeforeAnythingIsCopied) {
  TempHome home;
  const std::string dist = MakeDist(home);
  WriteFile(home / "secret", "not to be installed");
  // A description whose second entry points outside the distribution folder; every entry has kind
  // 2, so no shortcuts are involved.
  WriteFile(dist + "/Setup.inf", std::string(kInfoForFlow) + "[Files]\nFile1=korvane,korvane,2\nFile2=../secret,stolen,2\n");
  SetupSession s = Session(home, false, dist);
  MessageRecorder messages;
  WizardDriver driver;
  // The check comes after the folder question but before any copy, so not even the valid first
  // entry is installed.
  EXPECT_EQ(RunFlow(s), 1);
  EXPECT_EQ(messages.texts, (std::vector<std::string>{Message(setupids::AskCreateFolder),
                                                      Message(setupids::DescriptionMissing, "Setup.inf")}));
  EXPECT_FALSE(Exists(home / ".local/opt/Korvane/korvane"));
  EXPECT_FALSE(Exists(home / ".local/opt/Korvane/stolen"));
}

TEST(InstallFlow, AProgramThatIsRunningIsNotUninstalled) {
  TempHome home;
  const std::string folder = home / "Korvane";
  std::filesystem::create_directories(folder);
  // The running program is a copy of sleep named like the installed one, kept alive for 30 s.
  std::filesystem::copy_file("/bin/sleep", folder + "/korvane");
  std::filesystem::copy_file(std::string(KORVANE_SETUP_DIST) + "/Uninstall.inf", folder + "/Uninstall.inf");
  pid_t pid = fork();
  if (pid == 0) {
    execl((folder + "/korvane").c_str(), "korvane", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // Waits up to 200 × 10 ms until the process's name shows the exec has happened, so the
  // uninstaller really sees it running.
  for (int i = 0; i < 200 && ReadFile("/proc/" + std::to_string(pid) + "/comm") != "korvane\n"; ++i) usleep(10000);
  SetupSession s = Session(home, true, folder);
  {
    MessageRecorder messages;
    // While the program runs, the uninstaller ends with 1 after a single program-running message.
    EXPECT_EQ(RunFlow(s), 1);
    EXPECT_EQ(messages.texts, std::vector<std::string>{Message(setupids::ProgramRunning)});
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // Once it has ended, Cancel on the question ends the uninstaller and deletes nothing.
  MessageRecorder messages(IDCANCEL);
  // After the process is killed and reaped, the confirmation is asked; Cancel ends the uninstaller
  // with 1, and the program file is left in place.
  EXPECT_EQ(RunFlow(s), 1);
  EXPECT_EQ(messages.texts, std::vector<std::string>{Message(setupids::AskUninstall)});
  EXPECT_TRUE(Exists(folder + "/korvane"));
}

}  // namespace
