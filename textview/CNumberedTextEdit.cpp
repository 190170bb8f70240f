/*
 * Adds a line-number gutter to a plain-text editor: a child widget in the left viewport margin
 * whose painting is done by the editor itself. UpdateMargins keeps the margin and the gutter
 * geometry in step with GutterWidth whenever the line count, size, font or visibility changes.
 * OnUpdateRequest scrolls or repaints the gutter band that matches each repaint of the text.
 */
#include "textview/CNumberedTextEdit.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

namespace {

constexpr int kGutterPadding = 4;  // pixels on each side of the numbers

// Paints through its editor, which knows where each line is.
class GutterWidget : public QWidget {
 public:
  explicit GutterWidget(CNumberedTextEdit* edit) : QWidget(edit), m_edit(edit) {}
  // Only the width comes from the editor; the gutter's height follows the geometry UpdateMargins
  // sets.
  QSize sizeHint() const override { return {m_edit->GutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { m_edit->PaintGutter(event); }

 private:
  CNumberedTextEdit* m_edit;
};

}  // namespace

CNumberedTextEdit::CNumberedTextEdit(QWidget* parent) : QPlainTextEdit(parent), m_gutter(new GutterWidget(this)) {
  m_gutter->setObjectName(QStringLiteral("LineNumbers"));
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMargins(); });
  connect(this, &QPlainTextEdit::updateRequest, this, &CNumberedTextEdit::OnUpdateRequest);
  // The caret's line number is drawn stronger.
  connect(this, &QPlainTextEdit::cursorPositionChanged, m_gutter, [this] { m_gutter->update(); });
  UpdateMargins();
}

void CNumberedTextEdit::SetLineNumbersShown(bool shown) {
  if (m_bShown == shown) return;
  m_bShown = shown;
  m_gutter->setVisible(shown);
  UpdateMargins();
}

int CNumberedTextEdit::GutterWidth() const {
  if (!m_bShown) return 0;
  int digits = 1;
  // Counts the digits of the highest line number: 12345 lines divide down through 1234, 123, 12
  // and 1, giving 5 digits. An empty document counts as one line.
  for (int n = std::max(1, blockCount()); n >= 10; n /= 10) ++digits;
  // Room for four digits at least, so short files do not shift as they grow.
  digits = std::max(digits, 4);
  // Each digit takes the width of '9', plus the padding on both sides; with a 7-pixel '9' and 4
  // digits that is 8 + 28 = 36 pixels.
  return 2 * kGutterPadding + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void CNumberedTextEdit::UpdateMargins() {
  const int width = GutterWidth();
  // Only a changed width resets the margins, which relays out the viewport; the gutter is then
  // placed at the frame's contents left edge, in the strip the margin leaves free.
  if (viewportMargins().left() != width) setViewportMargins(width, 0, 0, 0);
  const QRect area = contentsRect();
  m_gutter->setGeometry(QRect(area.left(), area.top(), width, area.height()));
}

void CNumberedTextEdit::OnUpdateRequest(const QRect& rect, int dy) {
  if (!m_bShown) return;
  // A scroll moves the gutter's pixels by the same dy so the numbers stay beside their lines; any
  // other update repaints just the gutter rows matching rect.
  if (dy != 0) {
    m_gutter->scroll(0, dy);
  } else {
    m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
  }
}

void CNumberedTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  UpdateMargins();
}

void CNumberedTextEdit::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateMargins();
}

void CNumberedTextEdit::PaintGutter(QPaintEvent* event) {
  QPainter painter(m_gutter);
  const QPalette& colors = palette();
  painter.fillRect(event->rect(), colors.color(QPalette::AlternateBase));
  painter.setFont(font());
  const int caretLine = textCursor().blockNumber();
  QTextBlock block = firstVisibleBlock();
  // The first visible block's top in viewport coordinates, which line up with the gutter's because
  // both start at the contents top.
  qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
  const int lineHeight = fontMetrics().height();
  // Right-aligned numbers keep kGutterPadding free on the gutter's right side.
  const int textWidth = m_gutter->width() - kGutterPadding;
  // Walks the blocks downward until past the repaint area, skipping hidden ones and those above
  // it; block numbers are 0-based, hence the + 1 when drawn.
  while (block.isValid() && top <= event->rect().bottom()) {
    const qreal bottom = top + blockBoundingRect(block).height();
    if (block.isVisible() && bottom >= event->rect().top()) {
      painter.setPen(colors.color(block.blockNumber() == caretLine ? QPalette::Text : QPalette::PlaceholderText));
      painter.drawText(0, static_cast<int>(top), textWidth, lineHeight, Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
    }
    block = block.next();
    top = bottom;
  }
}
