#pragma once
// A report list whose cells, all but those of the first column, can be edited
// where they stand: double-click a cell (or call BeginCellEdit) and a
// CCellEdit opens over it. An accepted edit is written into the cell and then
// told to the owner; a cancelled one is not told at all.
#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <optional>

class CCellEdit;

class CCellEditListCtrl : public QTreeWidget {
 public:
  // The edit box's control identifier.
  static constexpr unsigned kEditId = 1030;
  // The owner's end-of-edit notification: the cell and its new text.
  using EndLabelEditHandler = std::function<void(int row, int column, const QString& text)>;

  explicit CCellEditListCtrl(QWidget* parent = nullptr);
  ~CCellEditListCtrl() override;

  // Opens an edit box over the cell and returns it; nothing for column 0, a
  // cell out of range or a column of 4 pixels or less.
  CCellEdit* BeginCellEdit(int row, int column);
  // The row under point (viewport coordinates) and its column; -1 for none.
  int HitTestCell(const QPoint& point, int* column) const;
  // Rows that fit whole in the viewport (at least 1).
  int CountPerPage() const;
  // The edit box now open, if any.
  CCellEdit* CurrentEdit() const;

  // Called once per accepted edit, after the cell holds the text.
  EndLabelEditHandler m_endLabelEdit;

  // From the edit box when its edit ends; no text when it was cancelled.
  void OnEndLabelEdit(int row, int column, const std::optional<QString>& text);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Takes the focus, so that an open edit ends before anything else happens.
  void EndCurrentEdit();
  int CellLeft(const QRect& rowRect, int column) const;

  QPointer<CCellEdit> m_edit;
};
