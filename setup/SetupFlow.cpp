/*
 * Starts setup's two working roles. Each reads the "Install Info" section, settles the
 * installation folder, stops when the program's file is running, and then runs the wizard modally.
 * Two guarded pointers record the background window and the live wizard, so Owner can give message
 * boxes a parent.
 */
#include "setup/SetupFlow.h"

#include <unistd.h>

#include <QPointer>
#include <filesystem>
#include <system_error>

#include "platform/Processes.h"
#include "setup/SetupMessage.h"
#include "setup/SetupSession.h"
#include "setup/SetupStrings.h"
#include "setup/SetupWizard.h"

namespace {
// QPointer turns null by itself when its widget is destroyed.
QPointer<QWidget> g_background;
QPointer<QWidget> g_wizard;
}  // namespace

QWidget* SetupFlow::Owner() { return g_wizard ? g_wizard.data() : g_background.data(); }

int SetupFlow::RunInstaller(SetupSession& session, QWidget* background) {
  g_background = background;
  if (!InstallDescription::ReadInstallInfo(session.DescriptionPath(), &session.m_info)) {
    SetupMessage(setupids::DescriptionMissing, MB_OK, session.DescriptionName());
    return 1;
  }
  // The program-files folder is where a relative folder typed later starts.
  // It is made when missing, as a fresh account has no ~/.local/opt.
  std::error_code ec;
  // The error_code overload reports a failure instead of throwing, and the failure is not acted on
  // here.
  std::filesystem::create_directories(session.m_strProgramFiles, ec);
  if (chdir(session.m_strProgramFiles.c_str()) != 0) {
    // Relative folders are then taken from wherever setup was started.
  }
  // This is the installation folder before any choice: the program-files folder, a slash, and the
  // description's default folder.
  session.m_strInstallFolder = session.m_strProgramFiles + "/" + session.m_info.defaultDir;
  if (platform::Processes::IsFileRunning(session.AppFilePath())) {
    SetupMessage(setupids::ProgramRunning);
    return 1;
  }
  session.m_bStartMenu = true;
  session.m_bDesktop = true;
  return RunWizard(session, background);
}

int SetupFlow::RunUninstaller(SetupSession& session, QWidget* background) {
  g_background = background;
  if (!InstallDescription::ReadInstallInfo(session.DescriptionPath(), &session.m_info)) {
    SetupMessage(setupids::DescriptionMissing, MB_OK, session.DescriptionName());
    return 1;
  }
  // The uninstaller's description lies in the installation folder, so the running-program check
  // looks there too.
  session.m_strInstallFolder = session.m_strSourceFolder;
  if (platform::Processes::IsFileRunning(session.AppFilePath())) {
    SetupMessage(setupids::ProgramRunning);
    return 1;
  }
  // Any answer but OK ends with exit code 1 before anything is changed.
  if (SetupMessage(setupids::AskUninstall, MB_OKCANCEL) != IDOK) return 1;
  session.m_bStartMenu = true;
  session.m_bDesktop = true;
  return RunWizard(session, background);
}

int SetupFlow::RunWizard(SetupSession& session, QWidget* background) {
  SetupWizard wizard(session, background);
  // This is set only while exec runs, so message boxes raised from the pages are owned by the
  // wizard.
  g_wizard = &wizard;
  int result = wizard.exec();
  g_wizard = nullptr;
  // Finish accepts the wizard; Cancel or a reject from a page gives 1.
  return result == QDialog::Accepted ? 0 : 1;
}
