/*
 * Sets up a flat tree view as a read-only, drag-only report list that selects whole rows. It
 * routes Enter, drags, context-menu requests and tooltip events to the std::function hooks that
 * the owning view fills in. Each hook is optional. With no hook set, keys and tooltip events fall
 * through to QTreeView and no drag starts. A context-menu event is accepted either way, so with no
 * hook it is simply swallowed.
 */
#include "views/CResultListCtrl.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "views/CMiddleElideDelegate.h"

CResultListCtrl::CResultListCtrl(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setTextElideMode(Qt::ElideRight);
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CResultListCtrl::SetMiddleElided(int column) { setItemDelegateForColumn(column, new CMiddleElideDelegate(this)); }

void CResultListCtrl::keyPressEvent(QKeyEvent* event) {
  // Enter or Return is taken only when a hook is set; otherwise the tree view handles the key as
  // usual.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_enter) {
    m_enter();
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void CResultListCtrl::startDrag(Qt::DropActions) {
  const QString text = m_dragText ? m_dragText() : QString();
  // With no hook, or a hook that gives empty text, no drag starts at all.
  if (text.isEmpty()) return;
  auto* data = new QMimeData;
  data->setText(text);
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // Whatever the target does with it, the rows stay.
  drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
}

void CResultListCtrl::contextMenuEvent(QContextMenuEvent* event) {
  if (m_contextMenu) m_contextMenu(event->reason() == QContextMenuEvent::Keyboard, event->globalPos());
  event->accept();
}

bool CResultListCtrl::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && m_hover) {
    auto* help = static_cast<QHelpEvent*>(event);
    // A true answer means the hook has dealt with the tip; false lets the tree view show the
    // model's tooltip role, such as a file's whole path.
    if (m_hover(indexAt(help->pos()), help->globalPos())) return true;
  }
  return QTreeView::viewportEvent(event);
}
