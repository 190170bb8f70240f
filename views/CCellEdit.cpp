#include "views/CCellEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "views/CCellEditListCtrl.h"

namespace {

// QLineEdit keeps 2 pixels on each side inside its contents rectangle.
constexpr int kInnerMargins = 4;

// Keys the edit box takes before the dialog's navigation and any shortcut
// of the dialog or the application: Ctrl+C, Ctrl+V and Delete edit the box.
bool TakesKey(const QKeyEvent& key) {
  if (key.modifiers() & Qt::ControlModifier) return true;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

}  // namespace

CCellEdit::CCellEdit(CCellEditListCtrl* list, int row, int column, const QString& text, Qt::Alignment alignment,
                     const QRect& rect)
    : QLineEdit(list->viewport()), m_list(list), m_initial(text), m_row(row), m_column(column) {
  setObjectName(QString::number(CCellEditListCtrl::kEditId));
  setFont(list->font());
  // A plain one-pixel border: the style's frame would not leave a row's
  // height for the text.
  setFrame(false);
  setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(shadow); }"));
  setTextMargins(1, 0, 1, 0);
  setAlignment(alignment | Qt::AlignVCenter);
  setGeometry(rect);
  setText(text);
  show();
  setFocus(Qt::OtherFocusReason);
  selectAll();
}

int CCellEdit::LastRow() const { return m_list ? m_list->topLevelItemCount() - 1 : -1; }

void CCellEdit::Finish() {
  if (m_ended) return;
  m_ended = true;
  if (m_list) m_list->OnEndLabelEdit(m_row, m_column, m_cancelled ? std::nullopt : std::optional<QString>(text()));
  hide();
  deleteLater();
}

void CCellEdit::MoveTo(int row, int column) {
  if (m_list) m_list->BeginCellEdit(row, column);
}

void CCellEdit::Leave(bool cancel) {
  if (cancel) m_cancelled = 1;
  if (m_list) m_list->setFocus(Qt::OtherFocusReason);
  Finish();
}

void CCellEdit::OnTab(bool backwards) {
  if (!m_list) return;
  const int lastColumn = m_list->columnCount() - 1;
  // A move into column 0 opens nothing and leaves this box where it is.
  if (backwards) {
    if (m_column > 0)
      MoveTo(m_row, m_column - 1);
    else if (m_row > 0)
      MoveTo(m_row - 1, lastColumn);
  } else {
    if (m_column < lastColumn)
      MoveTo(m_row, m_column + 1);
    else if (m_row < LastRow())
      MoveTo(m_row + 1, 0);
  }
}

bool CCellEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && TakesKey(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Tab moves between cells instead of between the dialog's controls.
    if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
      OnTab(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  return QLineEdit::event(event);
}

void CCellEdit::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Leave(false);
      return;
    case Qt::Key_Escape:
      Leave(true);
      return;
    case Qt::Key_Up:
      if (m_row > 0) MoveTo(m_row - 1, m_column);
      return;
    case Qt::Key_Down:
      if (m_row < LastRow()) MoveTo(m_row + 1, m_column);
      return;
    case Qt::Key_Home:
      if (!ctrl) break;
      MoveTo(0, m_column);
      return;
    case Qt::Key_End:
      if (!ctrl) break;
      MoveTo(LastRow(), m_column);
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return;  // moved on release, once however long the key is held
    default:
      break;
  }
  QLineEdit::keyPressEvent(event);
  Widen();
}

void CCellEdit::keyReleaseEvent(QKeyEvent* event) {
  const bool page = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
  if (!page || !m_list) return QLineEdit::keyReleaseEvent(event);
  if (event->isAutoRepeat()) return;
  const int perPage = m_list->CountPerPage();
  if (event->key() == Qt::Key_PageUp)
    MoveTo(std::max(m_row - perPage + 1, 0), m_column);
  else
    MoveTo(std::min(m_row + perPage - 1, LastRow()), m_column);
}

void CCellEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The box's own context menu takes the focus for a moment only.
  if (event->reason() == Qt::PopupFocusReason) return;
  Finish();
}

void CCellEdit::Widen() {
  if (m_ended || !m_list) return;
  // What the box needs around its text: frame, inner and text margins.
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  const QMargins margins = textMargins();
  const int around = width() - contents.width() + margins.left() + margins.right() + kInnerMargins;
  const int wanted = fontMetrics().horizontalAdvance(text()) + 4 + around;
  if (width() >= wanted) return;
  const int room = m_list->viewport()->rect().right() + 1 - x();
  resize(std::min(wanted, std::max(room, width())), height());
}
