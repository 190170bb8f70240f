// main() of the window test programs (app, views, dialogs, replace): no
// display and no user settings, so an offscreen window system and a settings
// folder of our own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Brelmor"));
  QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
