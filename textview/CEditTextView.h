#pragma once
// The text document's view: a plain-text editor with a fixed-pitch font, no
// wrap and four-space tab stops; find and replace through the program's one
// find dialog, jump to line, the status pane, the context menu and printing.
#include "framework/CView.h"
#include "textview/CTextSearchRun.h"

class CEditTextDoc;
class CNumberedTextEdit;
class QPlainTextEdit;
class QPrinter;

class CEditTextView : public CView {
 public:
  CEditTextView();
  ~CEditTextView() override;

  CEditTextDoc* GetDocument() const;
  QPlainTextEdit* Editor() const;
  CNumberedTextEdit* NumberedEditor() const { return m_edit; }

  void OnInitialUpdate() override;
  void OnActivateView(bool activate) override;
  void OnDocumentClosing() override;
  void OnFindReplace(CFindReplaceDialog& dialog) override;

  // Positioning from outside. line is 1-based; the caret goes to the start of
  // that line with nothing selected.
  // False (and nothing selected) when the text has no such line.
  bool GoToLine(int line) override;
  // Selects columns startColumn..endColumnInclusive of the line, counted as
  // byte offsets of the line's CP932 form.
  void SelectColumns(int line, int startColumn, int endColumnInclusive);
  // A hit from a result list: its columns selected and its line in the
  // middle of the window.
  bool ShowHit(int line, int startColumn, int endColumnInclusive) override;
  // Moves a top-level window (a dialog) below the selection, or above it when
  // below does not fit on the screen, if it covers the selection.
  void KeepWindowOffSelection(QWidget* window);

  // The status pane text for the current selection (CP932).
  std::string StatusText();
  // The file's encoding and line-end style for the status bar (CP932).
  std::string EncodingText() const;
  bool MarksEdits() const override { return true; }
  // Lays out and paints the text on the printer's pages.
  void PrintTo(QPrinter* printer);

 private:
  void ApplySettings();
  void OnFind(bool findOnly);
  void OnFindNext();
  // Finds the next occurrence of the shared find string and selects it;
  // false when there is none (the user was told).
  bool FindAndSelect();
  void ReplaceAll();
  void NotFound();
  void KeepDialogOffSelection();
  void OnJumpToLine();
  void OnPrint();
  void OnPrintPreview();
  void ShowContextMenu(const QPoint& at);
  void SelectRange(int from, int to);
  void OnLineNumbers();

  CNumberedTextEdit* m_edit;
  CTextSearchRun m_search;
};
