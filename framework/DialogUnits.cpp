#include "framework/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

CDialogUnits::CDialogUnits(const QFont& font) {
  QFontMetrics fm(font);
  static const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  m_baseX = (fm.horizontalAdvance(sample) / 26 + 1) / 2;
  m_baseY = fm.height();
  if (m_baseX < 1) m_baseX = 1;
  if (m_baseY < 1) m_baseY = 1;
}

void CDialogUnits::Place(QWidget* control, unsigned id, int x, int y, int cx, int cy) const {
  if (id != 0) control->setObjectName(QString::number(id));
  control->setGeometry(Rect(x, y, cx, cy));
}
