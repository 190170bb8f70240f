#pragma once
// The views of the result kinds, as far as the main window needs them: the
// result lists and the function structure show their rows and calls in plain
// Qt lists. The full views (sorting, editing, jumps, find) replace these.
#include <string>
#include <vector>

#include "framework/CDocument.h"
#include "framework/CView.h"
#include "model/CResultRows.h"

class QTreeWidget;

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
