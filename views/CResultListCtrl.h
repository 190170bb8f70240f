#pragma once
// The report list of a result view: whole rows selected, drag of the rows as
// text, the context-menu request and the pointer resting on a cell, each
// handed to the view that owns the list.
#include <QTreeView>
#include <functional>

class CResultListCtrl : public QTreeView {
 public:
  explicit CResultListCtrl(QWidget* parent = nullptr);
  // A column whose long texts lose their middle (paths keep folder and name).
  void SetMiddleElided(int column);

  // The text a drag offers (empty: no drag).
  std::function<QString()> m_dragText;
  // keyboard: the request came from the keyboard; at: global position.
  std::function<void(bool keyboard, const QPoint& at)> m_contextMenu;
  // The pointer rests on index at global position at; false lets the list
  // show nothing.
  std::function<bool(const QModelIndex& index, const QPoint& at)> m_hover;

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 public:
  // Enter or Return on the current row.
  std::function<void()> m_enter;
};
