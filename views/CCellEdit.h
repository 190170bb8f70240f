#pragma once
// The edit box of an in-place cell edit. It lives until it loses the focus
// (Enter, Esc, a click elsewhere, scrolling the list or the start of another
// cell edit), then tells its list exactly once and goes.
#include <QLineEdit>

class CCellEditListCtrl;

class CCellEdit : public QLineEdit {
 public:
  // rect is in the list's viewport coordinates.
  CCellEdit(CCellEditListCtrl* list, int row, int column, const QString& text, Qt::Alignment alignment,
            const QRect& rect);

  int Row() const { return m_row; }
  int Column() const { return m_column; }
  const QString& InitialText() const { return m_initial; }
  bool IsEnded() const { return m_ended; }

  // Ends the edit if it is still open: one notification, then the box goes.
  void Finish();
  // The list is going away: end without telling it.
  void Detach() { m_list = nullptr; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void OnTab(bool backwards);
  // Leaves the edit through the list: Enter accepts, Esc cancels.
  void Leave(bool cancel);
  void MoveTo(int row, int column);
  void Widen();
  int LastRow() const;

  CCellEditListCtrl* m_list;
  QString m_initial;
  int m_row;
  int m_column;
  int m_cancelled = 0;
  bool m_ended = false;
};
