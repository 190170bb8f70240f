#pragma once
// The text view's editor: a plain-text edit with an optional gutter that
// shows the line numbers beside the text.
#include <QPlainTextEdit>

class CNumberedTextEdit : public QPlainTextEdit {
 public:
  explicit CNumberedTextEdit(QWidget* parent = nullptr);

  void SetLineNumbersShown(bool shown);
  bool LineNumbersShown() const { return m_bShown; }
  // Pixels left of the text taken by the gutter; 0 while it is hidden.
  int GutterWidth() const;
  // The gutter widget, for painting and for tests.
  QWidget* Gutter() const { return m_gutter; }
  // Paints the numbers of the visible lines into the gutter.
  void PaintGutter(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void UpdateMargins();
  void OnUpdateRequest(const QRect& rect, int dy);

  QWidget* m_gutter;
  bool m_bShown = true;
};
