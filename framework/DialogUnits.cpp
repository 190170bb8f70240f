/*
 * Converts dialog-unit coordinates to pixels from a font's metrics, and creates labels and buttons
 * placed that way. The base width is the average advance of the 52 Latin letters, halved and
 * rounded: a 1456-pixel sample gives (56 + 1) / 2 = 28.
 */
#include "framework/DialogUnits.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

CDialogUnits::CDialogUnits(const QFont& font) {
  QFontMetrics fm(font);
  static const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  m_baseX = (fm.horizontalAdvance(sample) / 26 + 1) / 2;
  m_baseY = fm.height();
  // Floors of 1 stop a font with zero metrics from collapsing every control to zero size.
  if (m_baseX < 1) m_baseX = 1;
  if (m_baseY < 1) m_baseY = 1;
}

void CDialogUnits::Place(QWidget* control, unsigned id, int x, int y, int cx, int cy) const {
  // id 0 leaves the object name unset, as for labels.
  if (id != 0) control->setObjectName(QString::number(id));
  control->setGeometry(Rect(x, y, cx, cy));
}

QLabel* CDialogUnits::Label(QWidget* parent, const QString& text, int x, int y, int cx, int cy,
                            Qt::Alignment alignment) const {
  auto* label = new QLabel(text, parent);
  label->setAlignment(alignment);
  Place(label, 0, x, y, cx, cy);
  return label;
}

QPushButton* CDialogUnits::Button(QWidget* parent, unsigned id, const QString& text, int x, int y, int cx,
                                  int cy) const {
  auto* button = new QPushButton(text, parent);
  // With autoDefault off, a focused button does not take the Enter key by itself.
  button->setAutoDefault(false);
  Place(button, id, x, y, cx, cy);
  return button;
}
