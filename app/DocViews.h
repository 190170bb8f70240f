#pragma once
// The function structure view, as far as the main window needs it: the calls
// in a plain Qt tree. The full tree view replaces it.
#include "framework/CView.h"
#include "model/CFuncTreeDoc.h"

class QTreeWidget;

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
