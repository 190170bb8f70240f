#pragma once
// A window that shows a document. Commands reach the view first, then its
// document.
#include <QWidget>
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"
#include "framework/CDocument.h"

class CFindReplaceDialog;
class CMDIChildWnd;

class CView : public QWidget, public CCmdTarget {
 public:
  explicit CView(QWidget* parent = nullptr) : QWidget(parent) {}
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  CMDIChildWnd* GetParentFrame() const;

  // After the document was created or opened and the view placed.
  virtual void OnInitialUpdate() {}
  virtual void OnActivateView(bool /*activate*/) {}
  // The document is about to close and be deleted; let go of it.
  virtual void OnDocumentClosing() {}
  // A notification of the find/replace dialog this view owns.
  virtual void OnFindReplace(CFindReplaceDialog& /*dialog*/) {}
  // True when the view's window, once its document closes, is handed to the
  // background disposal instead of being destroyed with its frame.
  virtual bool DisposeInBackground() const { return false; }
  // Puts the caret at the start of a 1-based line, for views that show text;
  // false when the view has no such line.
  virtual bool GoToLine(int /*line*/) { return false; }
  // Formats other than its document's own that Save As offers for this view,
  // as file-dialog filters ("name (*.ext)", CP932). A name chosen with one of
  // their extensions is written by ExportAs, and the document keeps its own
  // name and modified flag.
  virtual std::vector<std::string> SaveAsExportFilters() const { return {}; }
  // Writes path (file-system) in one of those formats; false after a
  // reported failure or a cancel.
  virtual bool ExportAs(const std::string& /*path*/) { return false; }
  // Shows a hit: selects its CP932 byte columns of a 1-based line, or puts
  // the caret at the line's start when the columns are not known (-1).
  virtual bool ShowHit(int line, int /*startColumn*/, int /*endColumnInclusive*/) { return GoToLine(line); }
  // True when the window's title marks a modified document.
  virtual bool MarksEdits() const { return false; }
  // Deletes up to maxItems of the view's items; true when none are left.
  virtual bool DeleteSomeItems(int /*maxItems*/) { return true; }

  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

  // Joins or leaves a document (keeps the document's view list in step).
  void AttachDocument(CDocument* document);
  void DetachDocument();

 private:
  CDocument* m_pDocument = nullptr;
};
