/*
 * Paints a keyword list cell with its hit on a highlight. HitRange takes the row's hit byte
 * columns from the HitBytes callback and turns them into character positions in the text as the
 * cell shows it. It measures the prepared text of each byte prefix to do so. paint then splits the
 * shown text at those positions and draws the head, the hit and the tail by hand. A row without a
 * usable range is painted the default way.
 */
#include "views/CHitHighlightDelegate.h"

#include <QApplication>
#include <QPainter>

#include "framework/QtText.h"
#include "model/CSearchResult.h"
#include "views/CResultListModel.h"
#include "views/ListColumns.h"

CHitHighlightDelegate::CHitHighlightDelegate(const CResultListModel* model, HitBytes hitBytes, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_hitBytes(std::move(hitBytes)) {}

bool CHitHighlightDelegate::HitRange(const QModelIndex& index, int* start, int* end) const {
  const CSearchResult* r = m_model->ResultAt(index.row());
  int firstByte = -1, lastByte = -1;
  // A missing result, a callback that returns false, a negative first byte or a last byte before
  // the first all mean the row has no hit range.
  if (!r || !m_hitBytes(index.row(), &firstByte, &lastByte) || firstByte < 0 || lastByte < firstByte) return false;
  const std::string& text = r->m_strText;
  // last is one past the hit's final byte, so bytes 4 to 6 become [4, 7), and a hit that ends on
  // the line's final byte gives last == size.
  const auto first = static_cast<std::size_t>(firstByte), last = static_cast<std::size_t>(lastByte) + 1;
  if (last > text.size()) return false;
  // The shown text turns tabs into spaces and may be cut: measure the parts as shown.
  const int shown = static_cast<int>(ToQString(PrepareLineText(text)).size());
  *start = std::min(shown, static_cast<int>(ToQString(PrepareLineText(text.substr(0, first))).size()));
  *end = std::min(shown, static_cast<int>(ToQString(PrepareLineText(text.substr(0, last))).size()));
  return *end > *start;
}

void CHitHighlightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  int start = 0, end = 0;
  if (!HitRange(index, &start, &end)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt = option;
  // The style draws the background, selection and icon with the text cleared, so the text below is
  // drawn only once.
  initStyleOption(&opt, index);
  const QString text = opt.text;
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
  const QFontMetrics metrics(opt.font);
  // start and end index the same prepared text that HitRange measured, so head, hit and tail line
  // up with the byte columns.
  const QString head = text.left(start), hit = text.mid(start, end - start), tail = text.mid(end);
  const bool selected = opt.state & QStyle::State_Selected;
  painter->save();
  painter->setClipRect(area);
  painter->setFont(opt.font);
  const QColor normal = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  int x = area.left();
  // Centres the ascent-to-descent box of the font in the text area, the way the style centres a
  // single line.
  const int baseline = area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
  painter->setPen(normal);
  painter->drawText(x, baseline, head);
  x += metrics.horizontalAdvance(head);
  const int width = metrics.horizontalAdvance(hit);
  // A hit colour that stays readable on a selected row too.
  painter->fillRect(QRect(x, area.top() + 1, width, area.height() - 2), QColor(0xFF, 0xD7, 0x00));
  painter->setPen(QColor(Qt::black));
  painter->drawText(x, baseline, hit);
  x += width;
  painter->setPen(normal);
  painter->drawText(x, baseline, tail);
  painter->restore();
}
