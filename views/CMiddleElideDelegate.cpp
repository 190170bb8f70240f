/*
 * Takes the base style option, then sets middle elision for every cell the delegate draws.
 */
#include "views/CMiddleElideDelegate.h"

void CMiddleElideDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->textElideMode = Qt::ElideMiddle;
}
