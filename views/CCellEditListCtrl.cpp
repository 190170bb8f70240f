/*
 * Makes a tree widget act as an editable report list. BeginCellEdit ends any open edit, places a
 * CCellEdit over the cell and keeps a guarded pointer to it. The box later calls OnEndLabelEdit,
 * which writes accepted text into the item and then calls the owner's handler. Wheel and scroll
 * bar actions end an open edit first, and the destructor detaches a live box so that its later
 * Finish does not call the list.
 */
#include "views/CCellEditListCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "views/CCellEdit.h"

CCellEditListCtrl::CCellEditListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  // Built-in editing is off, so cells change only through CCellEdit.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Columns may be dragged as narrow as the user likes, down to nothing.
  header()->setMinimumSectionSize(0);
  // A scroll bar action ends an open edit before the list moves under it.
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { EndCurrentEdit(); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { EndCurrentEdit(); });
}

CCellEditListCtrl::~CCellEditListCtrl() {
  // m_edit is a QPointer, so a box that is already deleted reads as null here.
  if (m_edit) m_edit->Detach();
}

// An ended box may still exist until its deferred delete, so it counts as no edit.
CCellEdit* CCellEditListCtrl::CurrentEdit() const { return m_edit && !m_edit->IsEnded() ? m_edit.data() : nullptr; }

void CCellEditListCtrl::EndCurrentEdit() {
  // Taking the focus makes an open box lose it, and the box's focusOutEvent ends the edit.
  if (!hasFocus()) setFocus();
  // Without an active window no focus change is delivered; end it here then.
  if (m_edit) m_edit->Finish();
  // Finish returns at once on a box that has already ended, so the edit ends only once; clearing
  // the pointer makes CurrentEdit report nothing until the next box opens.
  m_edit = nullptr;
}

int CCellEditListCtrl::CellLeft(const QRect& rowRect, int column) const {
  int left = rowRect.left();
  // Sums the widths of the columns before column, starting at the row's left edge; widths 80 and
  // 60 put column 2 at left + 140.
  for (int c = 0; c < column; ++c) left += columnWidth(c);
  return left;
}

CCellEdit* CCellEditListCtrl::BeginCellEdit(int row, int column) {
  if (column == 0) return nullptr;
  QTreeWidgetItem* item = row >= 0 ? topLevelItem(row) : nullptr;
  if (!item) return nullptr;
  // The row is scrolled into view before its rectangle is measured.
  scrollToItem(item, QAbstractItemView::EnsureVisible);
  if (column < 0 || column >= header()->count()) return nullptr;
  const int width = columnWidth(column);
  if (width <= 4) return nullptr;

  const QRect client = viewport()->rect();
  QRect rowRect = visualItemRect(item);
  int left = CellLeft(rowRect, column);
  // A cell whose left edge lies outside the viewport is brought in by scrolling to the column's
  // header position, clamped to the bar's range, and is then measured again.
  if (left < client.left() || left > client.right()) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(std::clamp(header()->sectionPosition(column), bar->minimum(), bar->maximum()));
    rowRect = visualItemRect(item);
    left = CellLeft(rowRect, column);
  }
  const auto alignment = Qt::Alignment(headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask;
  // The box starts 3 pixels into the cell and is clipped at the viewport's right edge.
  QRect box(left + 3, rowRect.top(), width - 1, rowRect.height());
  if (box.right() > client.right()) box.setRight(client.right());

  // The previous edit ends, and may write its text, before the new box opens.
  EndCurrentEdit();
  setCurrentItem(item, column);
  item->setSelected(true);
  auto* edit = new CCellEdit(this, row, column, item->text(column),
                             alignment ? alignment : Qt::Alignment(Qt::AlignLeft), box);
  m_edit = edit;
  return edit;
}

int CCellEditListCtrl::HitTestCell(const QPoint& point, int* column) const {
  if (column) *column = -1;
  const QModelIndex hit = indexAt(point);
  if (!hit.isValid()) return -1;
  // The column by the spans of the row's cells, both ends included.
  const QRect rect = visualItemRect(topLevelItem(hit.row()));
  int left = rect.left();
  for (int c = 0; c < header()->count(); ++c) {
    const int width = columnWidth(c);
    // A point on the border between two columns counts for the left one, because it is tested
    // first.
    if (point.x() >= left && point.x() <= left + width) {
      if (column) *column = c;
      return hit.row();
    }
    left += width;
  }
  return -1;
}

int CCellEditListCtrl::CountPerPage() const {
  const QTreeWidgetItem* first = topLevelItem(0);
  const int height = first ? visualItemRect(first).height() : fontMetrics().height();
  // Viewport height over one row's height: 300 / 18 gives 16 rows. With no rows, the font's line
  // height is used; both divisor and result are at least 1.
  return std::max(1, viewport()->height() / std::max(1, height));
}

void CCellEditListCtrl::OnEndLabelEdit(int row, int column, const std::optional<QString>& text) {
  if (!text) return;  // a cancelled edit is not the owner's business
  QTreeWidgetItem* item = topLevelItem(row);
  // The row or column may be gone by the time the edit ends; then nothing is written or told.
  if (!item || column < 0 || column >= columnCount()) return;
  item->setText(column, *text);
  if (m_endLabelEdit) m_endLabelEdit(row, column, *text);
}

void CCellEditListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base handler runs first; then a hit on a cell opens an edit there, which BeginCellEdit
  // refuses for column 0.
  QTreeWidget::mouseDoubleClickEvent(event);
  int column = -1;
  const int row = HitTestCell(event->position().toPoint(), &column);
  if (row >= 0) BeginCellEdit(row, column);
}

void CCellEditListCtrl::wheelEvent(QWheelEvent* event) {
  // The edit ends before the list scrolls away under it.
  EndCurrentEdit();
  QTreeWidget::wheelEvent(event);
}
