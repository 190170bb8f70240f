/*
 * Shows the manual in a browser that is its own top-level window, opens links outside it, and
 * closes on plain Esc or Ctrl+W.
 */
#include "app/CManualWindow.h"

#include <QKeyEvent>

CManualWindow::CManualWindow(QWidget* parent) : QTextBrowser(parent) {
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("Manual"));
  setOpenExternalLinks(true);
}

void CManualWindow::keyPressEvent(QKeyEvent* event) {
  const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
  const bool closeKey = event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier;
  if (escape || closeKey) {
    close();
    event->accept();
    return;
  }
  // Any other key, or these keys with other modifiers, keeps the browser's own handling.
  QTextBrowser::keyPressEvent(event);
}
