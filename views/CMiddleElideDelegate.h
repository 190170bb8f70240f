#pragma once
// Draws a list column's cells with long texts shortened in the middle, so a
// path keeps its start and its file name.
#include <QStyledItemDelegate>

class CMiddleElideDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
