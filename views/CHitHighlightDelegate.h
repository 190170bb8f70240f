#pragma once
// The line-content column of a keyword list: the row's hit (its match
// columns) drawn on a highlight, the rest of the line as usual.
#include <QStyledItemDelegate>

class CResultListModel;

class CHitHighlightDelegate : public QStyledItemDelegate {
 public:
  CHitHighlightDelegate(const CResultListModel* model, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where the hit stands in the shown text: [start, end) in characters, or
  // false when the row has no match columns.
  bool HitRange(const QModelIndex& index, int* start, int* end) const;

 private:
  const CResultListModel* m_model;
};
