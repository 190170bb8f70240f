#pragma once
// What the installer and the uninstaller do once their background window is
// up: read the description, check that the program is not running, ask, and
// run the wizard. Each returns the program's exit code (0 when finished).
class QWidget;
class SetupSession;

class SetupFlow {
 public:
  static int RunInstaller(SetupSession& session, QWidget* background);
  static int RunUninstaller(SetupSession& session, QWidget* background);
  // The owner of message boxes: the wizard while it exists, else the background window.
  static QWidget* Owner();

 private:
  static int RunWizard(SetupSession& session, QWidget* background);
};
