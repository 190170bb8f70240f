/*
 * Sets up Qt, the settings names, the font and the Japanese standard-dialog translations, then
 * runs the application's instance around the event loop.
 */
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "framework/QtMessageBox.h"
#include "framework/QtText.h"
#include "framework/SettingsKey.h"
#include "framework/StringTable.h"

namespace {
QWidget* MessageOwner() {
  CKorvaneApp* app = KorvaneApp();
  return app ? app->GetMainWnd() : nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  // Set before the application starts, so settings made through QCoreApplication's names resolve
  // to the same place.
  QCoreApplication::setOrganizationName(kSettingsOrganization);
  QCoreApplication::setApplicationName(kSettingsApplication);
  QFont font(QStringLiteral("Noto Sans CJK JP"), 9);
  QApplication::setFont(font);
  // The standard dialogs in Japanese where the translations are installed.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qtTranslator);

  CKorvaneApp app;
  // Message boxes take string 128, the program title, as their title. Their owner is the main
  // window once an application is reachable, and null before that.
  InstallQtMessageResponder(ToQString(LoadString(128)), MessageOwner);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  // A failed start still ends the instance and deletes the main window before returning 1.
  if (!app.InitInstance(args)) {
    app.ExitInstance();
    delete app.GetMainWnd();
    return 1;
  }
  int rc = QApplication::exec();
  app.ExitInstance();
  delete app.GetMainWnd();
  return rc;
}
