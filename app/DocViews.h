#pragma once
// The documents and views of the four kinds, as far as the main window needs
// them: the text document keeps the file's bytes and shows them read-only;
// the result lists and the function structure show their rows and calls in
// plain Qt lists. The full views (sorting, editing, jumps, find, printing)
// replace these; the function structure has its own view (views/).
#include <string>
#include <vector>

#include "framework/CDocument.h"
#include "framework/CView.h"
#include "model/CResultRows.h"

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

// A keyword or function result list.
class CSearchListView : public CView, private CResultRows::Observer {
 public:
  CSearchListView(unsigned firstTitle, const std::vector<int>& fields);
  ~CSearchListView() override;
  void OnInitialUpdate() override;
  void OnDocumentClosing() override;
  int GetSelectedCount() const;
  QTreeWidget* List() const { return m_list; }

 private:
  void RowsAboutToBeInserted(int, int) override {}
  void RowsInserted() override;
  void RowsAboutToBeRemoved(int, int) override {}
  void RowsRemoved() override { Refill(); }
  void Refill();
  void AddRows(int first);
  CResultRows* Rows() const;

  QTreeWidget* m_list;
  std::vector<int> m_fields;
};

class CKeyListView : public CSearchListView {
 public:
  CKeyListView();
};

class CFuncListView : public CSearchListView {
 public:
  CFuncListView();
};
