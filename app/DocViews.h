#pragma once
// The documents and views of the four kinds, as far as the main window needs
// them: the text document keeps the file's bytes and shows them read-only;
// the result lists and the function structure show their rows and calls in
// plain Qt lists. The full views (editing, find, printing) replace these.
#include <string>
#include <vector>

#include "framework/CDocument.h"
#include "framework/CView.h"
#include "model/CFuncTreeDoc.h"

class QPlainTextEdit;
class QTreeWidget;

// Any file opened as text. Saving writes the bytes it was opened with.
class CEditTextDoc : public CDocument {
 public:
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  void DeleteContents() override { m_bytes.clear(); }
  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;  // CP932
};

class CEditTextView : public CView {
 public:
  CEditTextView();
  void OnInitialUpdate() override;
  bool GoToLine(int line) override;
  QPlainTextEdit* Editor() const { return m_edit; }

 private:
  QPlainTextEdit* m_edit;
};

// The calls of a function structure: class or module, caller, called function.
class CFuncTreeView : public CView, private CFuncTreeDoc::Observer {
 public:
  CFuncTreeView();
  ~CFuncTreeView() override;
  void OnInitialUpdate() override;
  void OnDocumentClosing() override;
  // A closed tree is emptied in the background, a few items at a time.
  bool DisposeInBackground() const override { return true; }
  bool DeleteSomeItems(int maxItems) override;
  QTreeWidget* Tree() const { return m_tree; }

 private:
  void FuncTreeReset() override { Refill(); }
  void Refill();

  QTreeWidget* m_tree;
  CFuncTreeDoc* m_observed = nullptr;
};
