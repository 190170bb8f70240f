#pragma once
// Dialog resources give positions in dialog units: a quarter of the dialog
// font's average character width across, an eighth of its height down.
#include <QFont>
#include <QRect>

class QLabel;
class QPushButton;
class QString;
class QWidget;

class CDialogUnits {
 public:
  explicit CDialogUnits(const QFont& font);
  int X(int dlu) const { return (dlu * m_baseX + 2) / 4; }
  int Y(int dlu) const { return (dlu * m_baseY + 4) / 8; }
  QRect Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }
  QSize Size(int cx, int cy) const { return QSize(X(cx), Y(cy)); }

  // Sets the control's resource number as its object name and places it.
  void Place(QWidget* control, unsigned id, int x, int y, int cx, int cy) const;
  // A static text placed like that (no id).
  QLabel* Label(QWidget* parent, const QString& text, int x, int y, int cx, int cy,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) const;
  // A push button that is not the default on its own when it has the focus.
  QPushButton* Button(QWidget* parent, unsigned id, const QString& text, int x, int y, int cx, int cy) const;

  int BaseX() const { return m_baseX; }
  int BaseY() const { return m_baseY; }

 private:
  int m_baseX;
  int m_baseY;
};
