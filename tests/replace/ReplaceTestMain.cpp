#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  // No display and no user settings: an offscreen window system and a
  // settings folder of our own (saving enters files in the recent list).
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Brelmor"));
  QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
