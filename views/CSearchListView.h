#pragma once
// The report list of a keyword or function result document. The document owns
// the rows; the list shows them through a model and carries out the list's
// commands: cut, copy, delete, select all, find, jump to the hit, sort, CSV
// export, the context menu, drag, the status text and a preview of the lines
// around a hit while the pointer rests on its line text.
#include <string>
#include <vector>

#include <memory>

#include "framework/CView.h"
#include "model/SortKey.h"
#include "search/HitInLine.h"

class CResultListCtrl;
class CResultListModel;
class CResultRows;
class CSearchListDoc;
class CSearchResult;
class QModelIndex;

class CHitPreviewPane;

class CSearchListView : public CView {
 public:
  ~CSearchListView() override;

  CSearchListDoc* GetDocument() const;
  CResultListCtrl* List() const { return m_list; }
  CResultListModel* Model() const { return m_model; }
  bool IsFuncList() const { return m_bFuncList; }

  void OnInitialUpdate() override;
  void OnDocumentClosing() override;
  void OnActivateView(bool activate) override;
  void OnFindReplace(CFindReplaceDialog& dialog) override;

  bool HasSelection() const;
  int GetSelectedCount() const;
  // Selected rows in row order.
  std::vector<int> SelectedRows() const;
  std::vector<int> GetSelectedRows() const { return SelectedRows(); }
  // The row that has the focus and is selected; -1 for none.
  int CurrentRow() const;
  // The results of the selected rows in row order.
  std::vector<const CSearchResult*> SelectedResults() const;

  // The commands, also reachable through their numbers.
  void OnCopy();
  void OnCut();
  void OnDelete();
  void OnSelectAll();
  void OnFind();
  void OnFindNext();
  void JumpToResult();
  void OnSort();
  void SortByColumn(int column);
  void OnWriteCsv();
  // keyboard: the request came from the keyboard; at: global position of a
  // mouse request.
  void ShowContextMenu(bool keyboard, const QPoint& at);
  // The status pane's text (CP932).
  std::string StatusText() const;
  // The column titles as the header shows them (CP932).
  std::string ColumnTitle(int column) const;
  int ColumnCount() const;

  // Rows ordered by the document's keys; marks the document modified.
  void SortRows();

  // The tip of the window's title: what the list's search was (CP932; empty
  // when the list does not know).
  std::string TitleTip() const;

 protected:
  explicit CSearchListView(bool funcList);
  // The title tip is shown from the frame's events.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The preview pane follows the current row (when the View menu shows it).
  void ShowPreview(int row);
  CHitPreviewPane* m_preview = nullptr;
  // The row's hit columns: its own, or found again in its line from the
  // list's conditions (a list read from a file keeps none) and kept in the
  // row from then on, so the highlight, the preview and the jump agree.
  HitColumns HitOf(int row);
  std::unique_ptr<HitInLineFinder> m_hitFinder;  // compiled on first need

  CResultRows* Rows() const;
  void PutOnClipboard(const std::string& text);
  void RemoveRows(const std::vector<int>& rows);
  void ShowSortKeyInHeader();
  void OnDoubleClick(const QModelIndex& index);
  // Makes row 0 current when there are rows and no current row.
  void SetFirstCurrent();
  void OnEnter();
  void OnSkippedFiles();
  bool OnHover(const QModelIndex& index, const QPoint& at);

  const bool m_bFuncList;  // 1 function results, 0 keyword results
  CResultListCtrl* m_list;
  CResultListModel* m_model;
  unsigned m_previewSerial = 0;
};
