/*
 * Lets a list row's label be edited in place without writing the model. createEditor remembers the
 * row and clears the commit flag, and setModelData only records the typed text. When the editor
 * closes, that text goes to the handler on a later event-loop turn.
 */
#include "dialogs/CLabelEditDelegate.h"

#include <QCompleter>
#include <QLineEdit>
#include <QTimer>

CLabelEditDelegate::CLabelEditDelegate(QObject* parent, Handler onEdited)
    : QStyledItemDelegate(parent), m_onEdited(std::move(onEdited)) {
  // Told after the view has let go of the editor, so the row may go.
  connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, EndEditHint) {
    QPersistentModelIndex index = m_editing;
    QString text;
    // The text stays empty unless setModelData ran for this edit, so a cancelled edit reports an
    // empty string; the flag is then reset for the next edit.
    if (m_committed) text = m_lastText;
    m_committed = false;
    QTimer::singleShot(0, this, [this, index, text] {
      // The persistent index follows the row if rows move meanwhile and turns invalid if it is
      // removed, so the handler is skipped for a deleted row.
      if (index.isValid()) m_onEdited(index.row(), text);
    });
  });
}

QWidget* CLabelEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  m_editing = index;
  m_committed = false;
  auto* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setMaxLength(259);
    if (!m_completions.isEmpty()) {
      auto* completer = new QCompleter(m_completions, line);
      completer->setCaseSensitivity(Qt::CaseInsensitive);
      line->setCompleter(completer);
    }
  }
  return editor;
}

void CLabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  m_lastText = line ? line->text() : QString();
  m_committed = true;
}
