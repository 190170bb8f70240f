#pragma once
// The line-content column of a keyword list: the row's hit (its match
// columns) drawn on a highlight, the rest of the line as usual.
#include <QStyledItemDelegate>
#include <functional>

class CResultListModel;

class CHitHighlightDelegate : public QStyledItemDelegate {
 public:
  // The byte columns of a row's hit in its line (first and last byte);
  // false when it has none. The list finds them again for a row that was
  // read from a file.
  using HitBytes = std::function<bool(int row, int* first, int* last)>;
  CHitHighlightDelegate(const CResultListModel* model, HitBytes hitBytes, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where the hit stands in the shown text: [start, end) in characters, or
  // false when the row has no match columns.
  bool HitRange(const QModelIndex& index, int* start, int* end) const;

 private:
  const CResultListModel* m_model;
  HitBytes m_hitBytes;
};
