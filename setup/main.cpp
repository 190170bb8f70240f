// setup: installs Korvane from its distribution folder ("Setup"), starts the
// uninstaller ("Uninstall") and uninstalls it ("BMUninst").
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <filesystem>

#include "framework/QtMessageBox.h"
#include "platform/PathNames.h"
#include "platform/Processes.h"
#include "platform/UserFolders.h"
#include "setup/BackgroundWindow.h"
#include "setup/SetupFlow.h"
#include "setup/SetupRole.h"
#include "setup/SetupSession.h"
#include "setup/SetupStrings.h"
#include "setup/UninstallLauncher.h"

// Chooses the role from the program's own file name and prepares the session for it. The launcher
// finishes at once; the other roles run the setup flow behind a full-screen background window.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The folder browser's own texts in Japanese where the translations are installed.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qtTranslator);
  std::string self = platform::Processes::SelfPath();
  // If the process cannot report its own path, argv[0] is made absolute instead.
  if (self.empty()) self = platform::PathNames::FullPath(argv[0]);
  const std::filesystem::path selfPath(self);
  const SetupRole role = SetupRoleOf(selfPath.filename().string());

  SetupSession session;
  // Both uninstall roles get the uninstall caption on their message boxes.
  session.m_bUninstall = role == SetupRole::Launcher || role == SetupRole::Uninstaller;
  InstallQtMessageResponder(
      QString::fromStdString(SetupText(session.m_bUninstall ? setupids::UninstallCaption : setupids::SetupCaption)),
      &SetupFlow::Owner);

  switch (role) {
    case SetupRole::Launcher:
      // The launcher shows no window: exit code 0 once the copy has taken over, otherwise 1.
      return UninstallLauncher::Launch(self, platform::UserFolders::TempFolder()) ? 0 : 1;
    case SetupRole::Uninstaller: {
      // The arguments after the program name carry the installation folder and the launcher's
      // process id.
      session.m_strSourceFolder = UninstallLauncher::TakeOver(std::vector<std::string>(argv + 1, argv + argc), self);
      // Empty means the take-over failed and has already shown its message.
      if (session.m_strSourceFolder.empty()) return 1;
      break;
    }
    case SetupRole::Installer:
      session.m_strSourceFolder = selfPath.parent_path().string();
      break;
    case SetupRole::NamelessSetup:
      // No folder of its own: the description is looked for where setup was started.
      session.m_strSourceFolder = platform::PathNames::FullPath(".");
      break;
  }

  // The flow runs from inside the background window; the lambda holds session and background by
  // reference, and both live until main returns.
  BackgroundWindow background(session.m_bUninstall, [&session, &background] {
    return session.m_bUninstall ? SetupFlow::RunUninstaller(session, &background)
                                : SetupFlow::RunInstaller(session, &background);
  });
  background.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  if (QScreen* screen = QGuiApplication::primaryScreen()) background.setGeometry(screen->geometry());
  background.showMaximized();
  return app.exec();
}
