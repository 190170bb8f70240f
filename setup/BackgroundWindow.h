#pragma once
// The full-screen window behind every role: teal, with the banner at its top
// left. Once shown it runs its flow and, when the flow returns, the program ends.
#include <QWidget>
#include <functional>

class BackgroundWindow : public QWidget {
 public:
  // flow: returns the program's exit code.
  BackgroundWindow(bool uninstall, std::function<int()> flow);
  static const QColor& Colour();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap m_banner;
};
