#pragma once
// The function structure view: per class or module, the call trees of its
// functions. The top level is filled from the call map in one pass; a
// class's call tree is built when it is first needed, level by level, so
// that a tree cut at its item limit still shows every top function, with the
// current call path as the guard against endless recursion. Items only point
// into the document's maps.
#include <QMetaObject>
#include <set>
#include <string>
#include <vector>

#include "framework/CView.h"
#include "model/CFuncTreeDoc.h"
#include "model/CallGraphFile.h"

class CFuncTreeCtrl;
class CMapStringToOb;
class QTreeWidgetItem;

class CFuncTreeView : public CView, private CFuncTreeDoc::Observer {
 public:
  CFuncTreeView();
  ~CFuncTreeView() override;

  CFuncTreeDoc* GetDocument() const;
  CFuncTreeCtrl* Tree() const { return m_tree; }
  // Items of this tree, placeholders included; all count in g_nDisplayedItems.
  int ItemCount() const { return m_nItems; }
  // Whether a build stopped at the tree item limit (TreeItemLimit()).
  bool IsCapped() const { return m_bCapped; }

  void OnInitialUpdate() override;
  void OnActivateView(bool activate) override;
  void OnDocumentClosing() override;
  void OnFindReplace(CFindReplaceDialog& dialog) override;
  // A closed tree is emptied in the background, a few items at a time.
  bool DisposeInBackground() const override { return true; }
  bool DeleteSomeItems(int maxItems) override;

  // Inserts the last child of parent (the root when null); nullptr, after
  // message 60082 or 60084, when a display limit is reached.
  QTreeWidgetItem* InsertTreeItem(const std::string& text, int image, const CSearchResult* result,
                                  QTreeWidgetItem* parent);
  // Builds the call tree below parent from key's callees in callers,
  // breadth first; 0 when an insertion failed (what was built stays, sorted).
  int BuildCallTree(const CMapStringToOb& callers, const std::string& key, QTreeWidgetItem* parent);
  // Deletes and rebuilds the call tree of the class above item.
  void RebuildClassNode(QTreeWidgetItem* item);
  // 0 nothing selected, 1 a class, 2 a top function, 3 deeper.
  int GetItemDepthClass() const;
  // Builds a class's call tree the first time it is needed; false when the
  // build failed.
  bool ExpandOnDemand(QTreeWidgetItem* item);

  // The outline of item's subtree (CP932, CR LF between lines); false for an
  // item without a name.
  bool OutlineText(QTreeWidgetItem* item, std::string& text);

  // Commands.
  void OnEditCopy();
  void OnEditCut();
  void OnEditClear();
  void OnEditFind();
  void FindNext();
  // Call site (definition false) or the function's definition.
  void Jump(bool definition);
  void OnWriteCsv();
  // The call graph: the whole, the selected class's, or the selected
  // function's callees (asked when something is selected).
  void OnExportCallGraph();
  std::vector<std::string> SaveAsExportFilters() const override;
  bool ExportAs(const std::string& path) override;
  // Asks what to draw; the DOT text and a name for its file. False when cancelled.
  bool ChooseCallGraph(std::string& dot, std::string& name);
  // Writes dot, as it is or drawn by dot for an .svg name; false after a
  // reported failure or a stop.
  bool WriteCallGraph(const std::string& dot, const std::string& path);
  // Draws dot's picture of a DOT text into path behind a dialog whose Cancel
  // stops it (Stopped).
  CallGraphSave DrawCallGraph(const std::string& dot, const std::string& path, std::string& errors, int& fileError);
  std::string StatusText() const;
  void ShowContextMenu(bool keyboard, const QPoint& globalPos);

  // The result and the class key of an item, as the tree keeps them.
  static const CSearchResult* ResultOf(const QTreeWidgetItem* item);
  static std::string ClassKeyOf(const QTreeWidgetItem* item);

 private:
  void FuncTreeReset() override { FillTopLevel(); }
  void FillTopLevel();
  void ClearTree();
  bool CheckLimits() const;
  QTreeWidgetItem* NewItem(const std::string& text, int image);
  void DeleteItem(QTreeWidgetItem* item);
  static int CountWithDescendants(const QTreeWidgetItem* item);
  const CMapStringToOb* CallerMapOf(const QTreeWidgetItem* item) const;
  static QTreeWidgetItem* TopItemOf(QTreeWidgetItem* item);
  QTreeWidgetItem* NextInPreOrder(QTreeWidgetItem* item) const;
  bool Matches(const std::string& text) const;
  bool OnDoubleClick(const QPoint& pos);
  void OnBeginDrag(QTreeWidgetItem* item);
  void OnFocusChanged(QWidget* old, QWidget* now);

  CFuncTreeCtrl* m_tree;
  CFuncTreeDoc* m_observed = nullptr;
  int m_nItems = 0;
  bool m_bCapped = false;  // an insertion was refused at the tree item limit
  QMetaObject::Connection m_focusConnection;
};
