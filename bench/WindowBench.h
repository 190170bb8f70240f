// Start-up shared by the benchmarks that time the program's window.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

class CKorvaneApp;

// Settings go to a throw-away folder and message boxes and dialogs are
// answered without a user, so a run never waits and leaves nothing behind.
// Make one at the top of main, before any other Qt object.
class WindowBench {
 public:
  WindowBench(int& argc, char** argv);

  // Starts the program in a 1200x800 main window; false if it would not start.
  static bool Start(CKorvaneApp& app);
  // Milliseconds since t was started.
  static double Ms(const QElapsedTimer& t);

 private:
  // The settings folder must be in place before QApplication reads it.
  struct ConfigFolder {
    ConfigFolder();
    QTemporaryDir dir;
  };
  ConfigFolder m_config;
  QApplication m_qapp;
};
