#pragma once
// The window that shows the manual when the desktop has no program for it.
// Esc and Ctrl+W close it, as they do other viewers' windows.
#include <QTextBrowser>

class CManualWindow : public QTextBrowser {
 public:
  explicit CManualWindow(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
