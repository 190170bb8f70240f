/*
 * Sets up a headerless, single-selection tree that only drags out. It forwards drag start,
 * double-click and context-menu events to the callbacks its owner sets, and skips any callback
 * left unset.
 */
#include "views/CFuncTreeCtrl.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

CFuncTreeCtrl::CFuncTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setExpandsOnDoubleClick(true);
  setUniformRowHeights(true);
}

void CFuncTreeCtrl::startDrag(Qt::DropActions) {
  // The base drag is replaced: any drag is made by the owner's callback.
  if (m_onBeginDrag) m_onBeginDrag(currentItem());
}

void CFuncTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  // A true return swallows the double-click, so the base handler neither expands nor collapses.
  if (m_onDoubleClick && m_onDoubleClick(event->position().toPoint())) {
    event->accept();
    return;
  }
  QTreeWidget::mouseDoubleClickEvent(event);
}

void CFuncTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
  if (m_onContextMenu) m_onContextMenu(event->reason() == QContextMenuEvent::Keyboard, event->globalPos());
  event->accept();
}
