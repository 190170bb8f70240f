/*
 * Prepares an unattended run of the main window. The settings folder points at a temporary
 * directory, message boxes print to stderr and return IDOK, and every modal dialog is rejected.
 */
#include "WindowBench.h"

#include <QDialog>
#include <cstdio>
#include <string>

#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "platform/CodePage.h"

// m_config is declared before m_qapp, so this environment change happens before QApplication is
// constructed.
WindowBench::ConfigFolder::ConfigFolder() { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }

WindowBench::WindowBench(int& argc, char** argv) : m_qapp(argc, argv) {
  SetMessageResponder([](const std::string& text, unsigned) {
    std::fprintf(stderr, "message: %s\n", platform::CodePage::ToUtf8(text).c_str());
    return static_cast<int>(IDOK);
  });
  SetModalResponder([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
}

bool WindowBench::Start(CKorvaneApp& app) {
  if (!app.InitInstance({})) return false;
  // Events are processed once so the window is laid out at this size before timing starts.
  app.MainFrame()->resize(1200, 800);
  QApplication::processEvents();
  return true;
}

double WindowBench::Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }
