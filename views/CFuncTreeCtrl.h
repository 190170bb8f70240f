#pragma once
// The tree control of the function tree view: a QTreeWidget that hands its
// drag start, double-click, context-menu request and focus gain to the view.
#include <QTreeWidget>
#include <functional>

class CFuncTreeCtrl : public QTreeWidget {
 public:
  explicit CFuncTreeCtrl(QWidget* parent);

  std::function<void(QTreeWidgetItem* item)> m_onBeginDrag;
  // True when the view handled it (no expand or collapse then).
  std::function<bool(const QPoint& pos)> m_onDoubleClick;
  // keyboard: from the menu key; pos in global coordinates.
  std::function<void(bool keyboard, const QPoint& globalPos)> m_onContextMenu;

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};
