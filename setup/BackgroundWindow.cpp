/*
 * A full-screen backdrop that paints itself teal with the banner at its top left. Once the event
 * loop runs, it calls the flow and ends the loop with the flow's return code.
 */
#include "setup/BackgroundWindow.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

#include "setup/SetupArt.h"
#include "setup/SetupStrings.h"

BackgroundWindow::BackgroundWindow(bool uninstall, std::function<int()> flow) : m_banner(SetupArt::Banner()) {
  setObjectName(QStringLiteral("BM_FullScreen_WindowClass"));
  setWindowTitle(QString::fromStdString(SetupText(setupids::WindowTitle)));
  setWindowIcon(SetupArt::Icon(uninstall));
  setCursor(Qt::ArrowCursor);
  setAutoFillBackground(false);
  // Runs once the window is up, from the event loop.
  QTimer::singleShot(0, this, [flow = std::move(flow)] { QCoreApplication::exit(flow()); });
}

const QColor& BackgroundWindow::Colour() {
  // One colour object made on first use, so the returned reference stays valid.
  static const QColor teal(0, 128, 128);
  return teal;
}

void BackgroundWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The fill comes first so the banner is drawn over it.
  p.fillRect(rect(), Colour());
  p.drawPixmap(0, 0, m_banner);
}
