#pragma once
// In-place editing of a list row's label that never writes the model: the
// owner is told the typed text (empty when the edit was cancelled) and sets
// the row itself.
#include <QPersistentModelIndex>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

class CLabelEditDelegate : public QStyledItemDelegate {
 public:
  using Handler = std::function<void(int row, const QString& text)>;
  CLabelEditDelegate(QObject* parent, Handler onEdited);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  // Texts the editor offers to complete what is typed (the keywords searched
  // before), in this order.
  void SetCompletions(const QStringList& texts) { m_completions = texts; }

 private:
  Handler m_onEdited;
  mutable QPersistentModelIndex m_editing;
  mutable bool m_committed = false;
  mutable QString m_lastText;
  QStringList m_completions;
};
