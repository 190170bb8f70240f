/*
 * Shows a document's call map as a tree: a top item per module or class, and below it function
 * items whose children are the functions they call. Each top item first gets an empty placeholder
 * child, and its call tree is built on first expansion under a per-view and a program-wide item
 * count, which NewItem checks and every deletion path keeps in step. Items carry the address of
 * their CSearchResult, and top items carry their class key. Copy, cut, drag, find and jumps read
 * these, while clear and cut change the call map and rebuild the affected subtree. Call graphs
 * export as dot text, written inline or drawn on a worker thread behind a cancellable progress
 * dialog.
 */
#include "views/CFuncTreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "framework/AfxIds.h"
#include "framework/CFindReplaceDialog.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CWaitCursor.h"
#include "framework/CWinApp.h"
#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/ProgramCommands.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CallGraphDot.h"
#include "model/CallGraphFile.h"
#include "model/CompareCallNodes.h"
#include "model/DisplayedItems.h"
#include "model/DocKind.h"
#include "platform/CodePage.h"
#include "views/CCallGraphDlg.h"
#include "views/CFuncTreeCtrl.h"
#include "views/ListText.h"

namespace {

// Item data: the result of a function node; the class key of a top item.
constexpr int kResultRole = Qt::UserRole;
// Holds the top item's class key as bytes; the empty key is shown under the loaded global-scope
// name.
constexpr int kClassRole = Qt::UserRole + 1;

// Pictures of the main frame's image list.
enum { kImageClass = 0, kImageGlobal = 1, kImageFunction = 2, kImageOtherModule = 4 };

QIcon ItemIcon(int image) {
  CWinApp* app = AfxGetApp();
  if (!app || !app->GetMainWnd()) return QIcon();
  // Without an application or main window, the item gets no icon.
  return QIcon(app->GetMainWnd()->ImageList().value(image));
}

std::string ShownClassName(const std::string& cls) { return cls.empty() ? LoadString(ids::GlobalScope) : cls; }

// Appends each descendant that has a result as a new CR LF line indented by one tab per level.
// Children without a result add no line, but their subtrees are still visited.
void AppendSubtree(const QTreeWidgetItem* item, int depth, std::string& text) {
  for (int i = 0; i < item->childCount(); ++i) {
    const QTreeWidgetItem* child = item->child(i);
    if (const CSearchResult* result = CFuncTreeView::ResultOf(child)) {
      text += "\r\n";
      text.append(static_cast<std::size_t>(depth), '\t');
      text += result->m_strName;
    }
    AppendSubtree(child, depth + 1, text);
  }
}

}  // namespace

CFuncTreeView::CFuncTreeView() : m_tree(new CFuncTreeCtrl(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_tree);
  setFocusProxy(m_tree);

  // Expansion triggers the lazy build of a top item's call tree.
  QObject::connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { ExpandOnDemand(item); });
  m_tree->m_onBeginDrag = [this](QTreeWidgetItem* item) { OnBeginDrag(item); };
  m_tree->m_onDoubleClick = [this](const QPoint& pos) { return OnDoubleClick(pos); };
  m_tree->m_onContextMenu = [this](bool keyboard, const QPoint& pos) { ShowContextMenu(keyboard, pos); };
  // The connection is kept so that OnDocumentClosing can drop it.
  m_focusConnection = QObject::connect(qApp, &QApplication::focusChanged, this,
                                       [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });

  // Shared enabler for commands that act on the current item.
  auto selected = [this](CCmdUI& ui) { ui.Enable(m_tree->currentItem() != nullptr); };
  OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
  OnUpdate(ID_EDIT_CUT, selected);
  OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
  OnUpdate(ID_EDIT_COPY, selected);
  OnCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); });
  OnUpdate(ID_EDIT_CLEAR, selected);
  OnCommand(ID_EDIT_FIND, [this] { OnEditFind(); });
  OnUpdate(ID_EDIT_FIND, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(ID_EDIT_REPEAT, [this] { FindNext(); });
  // Find Next is enabled once a find string has been given.
  OnUpdate(ID_EDIT_REPEAT, [](CCmdUI& ui) { ui.Enable(AfxGetApp() && AfxGetApp()->m_bFindStringGiven); });
  OnCommand(ID_JUMP_TO_HIT, [this] { Jump(false); });
  // Depth class 3 is an item below a function item; 2 and above cover every function item.
  OnUpdate(ID_JUMP_TO_HIT, [this](CCmdUI& ui) { ui.Enable(GetItemDepthClass() == 3); });
  OnCommand(ID_JUMP_TO_DEFINITION, [this] { Jump(true); });
  OnUpdate(ID_JUMP_TO_DEFINITION, [this](CCmdUI& ui) { ui.Enable(GetItemDepthClass() >= 2); });
  OnCommand(ID_WRITE_CSV, [this] { OnWriteCsv(); });
  OnUpdate(ID_WRITE_CSV, [](CCmdUI& ui) { ui.Enable(true); });
  OnCommand(ID_EXPORT_CALL_GRAPH, [this] { OnExportCallGraph(); });
  OnUpdate(ID_EXPORT_CALL_GRAPH, [](CCmdUI& ui) { ui.Enable(true); });  // without a selection: the whole graph
  OnUpdate(ID_INDICATOR_STATUS, [this](CCmdUI& ui) {
    ui.Enable(true);
    ui.SetText(StatusText());
  });
  // Print, select all and undo are not for a tree.
  for (unsigned id : {ID_FILE_PRINT, ID_EDIT_SELECT_ALL, ID_EDIT_UNDO, ID_EDIT_PASTE})
    OnUpdate(id, [](CCmdUI& ui) { ui.Enable(false); });
}

// The same release as a closing document. After an earlier close it only repeats the disconnect,
// since m_nItems and m_observed are already cleared.
CFuncTreeView::~CFuncTreeView() { OnDocumentClosing(); }

CFuncTreeDoc* CFuncTreeView::GetDocument() const { return dynamic_cast<CFuncTreeDoc*>(CView::GetDocument()); }

void CFuncTreeView::OnInitialUpdate() {
  // Remembered so that OnDocumentClosing can unregister from the same document.
  m_observed = GetDocument();
  if (m_observed) m_observed->SetObserver(this);
  FillTopLevel();
}

void CFuncTreeView::OnActivateView(bool activate) {
  // Leaving the view closes the shared find dialog.
  if (!activate && AfxGetApp()) AfxGetApp()->CloseFindReplace();
}

void CFuncTreeView::OnDocumentClosing() {
  if (m_observed) m_observed->SetObserver(nullptr);
  m_observed = nullptr;
  QObject::disconnect(m_focusConnection);
  // The items leave the count now; the window may be emptied later.
  g_nDisplayedItems -= m_nItems;
  m_nItems = 0;
}

// Deletes at most maxItems items, one leaf at a time from the first top item's deepest first
// child, so each call costs a bounded amount. Returns true once the tree is empty.
bool CFuncTreeView::DeleteSomeItems(int maxItems) {
  for (int n = 0; n < maxItems; ++n) {
    QTreeWidgetItem* item = m_tree->topLevelItem(0);
    if (!item) return true;
    // Deepest first, so that each step deletes one item.
    while (item->childCount()) item = item->child(0);
    delete item;
  }
  return m_tree->topLevelItemCount() == 0;
}

const CSearchResult* CFuncTreeView::ResultOf(const QTreeWidgetItem* item) {
  // The item data holds the result's address as an integer; items without it, such as top items
  // and placeholders, yield null.
  return item ? reinterpret_cast<const CSearchResult*>(item->data(0, kResultRole).value<quintptr>()) : nullptr;
}

std::string CFuncTreeView::ClassKeyOf(const QTreeWidgetItem* item) {
  QByteArray key = item ? item->data(0, kClassRole).toByteArray() : QByteArray();
  // Copied with its explicit size, so a key containing null bytes keeps them all.
  return std::string(key.constData(), static_cast<std::size_t>(key.size()));
}

const CMapStringToOb* CFuncTreeView::CallerMapOf(const QTreeWidgetItem* item) const {
  CFuncTreeDoc* doc = GetDocument();
  // Only top items have a caller map, looked up by their class key.
  return doc && item && !item->parent() ? doc->m_callMap.CallerMap(ClassKeyOf(item)) : nullptr;
}

QTreeWidgetItem* CFuncTreeView::TopItemOf(QTreeWidgetItem* item) {
  while (item && item->parent()) item = item->parent();
  return item;
}

bool CFuncTreeView::CheckLimits() const {
  // Two limits are checked: the program-wide displayed count and then the per-view tree limit,
  // each with its own message.
  if (g_nDisplayedItems >= DisplayedItemLimit()) {
    MessageBox(DisplayLimitMessage(g_nDisplayedItems - m_nItems), MB_ICONEXCLAMATION);
    return false;
  }
  if (m_nItems >= TreeItemLimit()) {
    MessageBox(FormatString(ids::FuncTreeLimit, {std::to_string(TreeItemLimit())}), MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

QTreeWidgetItem* CFuncTreeView::NewItem(const std::string& text, int image) {
  if (!CheckLimits()) {
    // Only the per-view limit marks the tree capped; the flag stays set until ClearTree.
    m_bCapped = m_bCapped || m_nItems >= TreeItemLimit();
    return nullptr;
  }
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQString(text));
  item->setIcon(0, ItemIcon(image));
  // Both counters rise by one per item; DeleteItem, ClearTree and OnDocumentClosing take them
  // back.
  ++m_nItems;
  ++g_nDisplayedItems;
  return item;
}

QTreeWidgetItem* CFuncTreeView::InsertTreeItem(const std::string& text, int image, const CSearchResult* result,
                                               QTreeWidgetItem* parent) {
  QTreeWidgetItem* item = NewItem(text, image);
  if (!item) return nullptr;
  // Only the address is stored, so the item stays meaningful only while that result lives in the
  // document.
  if (result) item->setData(0, kResultRole, QVariant::fromValue(reinterpret_cast<quintptr>(result)));
  if (parent) {
    parent->addChild(item);
  } else {
    m_tree->addTopLevelItem(item);
  }
  return item;
}

int CFuncTreeView::CountWithDescendants(const QTreeWidgetItem* item) {
  int n = 1;
  // The item plus all its descendants: a function with two leaf callees counts 3.
  for (int i = 0; i < item->childCount(); ++i) n += CountWithDescendants(item->child(i));
  return n;
}

void CFuncTreeView::DeleteItem(QTreeWidgetItem* item) {
  // Counted before the delete, which also frees the children.
  const int n = CountWithDescendants(item);
  m_nItems -= n;
  g_nDisplayedItems -= n;
  delete item;
}

void CFuncTreeView::ClearTree() {
  // The counters drop before clear, which deletes the items without touching them.
  g_nDisplayedItems -= m_nItems;
  m_nItems = 0;
  m_bCapped = false;
  m_tree->clear();
}

void CFuncTreeView::FillTopLevel() {
  ClearTree();
  CFuncTreeDoc* doc = GetDocument();
  if (!doc) return;
  // Built apart from the tree and added sorted in one step.
  std::vector<std::pair<std::string, QTreeWidgetItem*>> top;
  for (const auto& module : doc->m_callMap.Modules()) {
    std::string shown = ShownClassName(module.key);
    QTreeWidgetItem* item = NewItem(shown, module.key.empty() ? kImageGlobal : kImageClass);
    // At a limit the modules made so far are still added; one whose placeholder could not be made
    // has no child and cannot be expanded.
    if (!item) break;
    item->setData(0, kClassRole, QByteArray(module.key.data(), static_cast<qsizetype>(module.key.size())));
    top.emplace_back(std::move(shown), item);
    // An empty child without a result gives the item an expand arrow; ExpandOnDemand recognises it
    // and replaces it with the real subtree.
    QTreeWidgetItem* placeholder = NewItem(std::string(), kImageClass);
    if (!placeholder) break;
    item->addChild(placeholder);
  }
  // Ordered without regard to ASCII case, with ties broken by exact byte order: "abc" comes before
  // "Abd", and "ABC" before "abc".
  std::stable_sort(top.begin(), top.end(), [](const auto& a, const auto& b) {
    int c = CompareAsciiNoCase(a.first, b.first);
    return c != 0 ? c < 0 : a.first < b.first;
  });
  QList<QTreeWidgetItem*> items;
  for (auto& [shown, item] : top) items.append(item);
  m_tree->addTopLevelItems(items);
}

bool CFuncTreeView::ExpandOnDemand(QTreeWidgetItem* item) {
  // Only a top item whose first child is the placeholder needs building; anything else reports
  // success.
  if (!item || item->parent() || item->childCount() == 0) return true;
  QTreeWidgetItem* first = item->child(0);
  if (ResultOf(first) || first->childCount() != 0) return true;
  // The placeholder goes first, so the built children are the item's only ones.
  DeleteItem(first);
  const CMapStringToOb* callers = CallerMapOf(item);
  if (!callers) return true;
  CWaitCursor wait;
  // False when BuildCallTree reports a cut it does not accept.
  return BuildCallTree(*callers, std::string(), item) != 0;
}

int CFuncTreeView::BuildCallTree(const CMapStringToOb& callers, const std::string& key, QTreeWidgetItem* parent) {
  // The tree grows apart from the control, below a stand-in for parent, and
  // joins it in one step. Level by level: when the item limit cuts the
  // build, every function of the upper levels is shown.
  struct Pending {
    QTreeWidgetItem* node;
    std::string key;
    std::size_t up;  // the Pending of node's parent; npos for the stand-in
  };
  // standIn is a local item; parent takes over all its children at the end, so it owns nothing
  // when it goes out of scope.
  QTreeWidgetItem standIn;
  // pending serves as a breadth-first queue and also keeps every node visited, so the up indices
  // stay valid as it grows.
  std::vector<Pending> pending{{&standIn, key, std::string::npos}};
  // A function already on its call path is shown but not expanded again.
  auto onPath = [&](std::size_t at, const std::string& name) {
    // Walks up from the entry through its parents, stopping before standIn's entry and comparing
    // keys. For the chain main, f, g, a callee main of g is on the path.
    for (; at != std::string::npos && pending[at].up != std::string::npos; at = pending[at].up)
      if (pending[at].key == name) return true;
    return false;
  };
  int result = 1;
  // The loop stops when the queue is exhausted or a limit has set result to 0.
  for (std::size_t next = 0; next < pending.size() && result; ++next) {
    const CMapStringToOb* callees = CFuncCallMap::CalleeMap(callers, pending[next].key);
    // Functions with no callee map are leaves.
    if (!callees) continue;
    std::vector<std::pair<QTreeWidgetItem*, const std::string*>> children;
    for (const auto& callee : *callees) {
      const auto* call = static_cast<const CSearchResult*>(callee.value.get());
      QTreeWidgetItem* node = NewItem(callee.key, call->m_bOtherModule ? kImageOtherModule : kImageFunction);
      // On a limit the loop breaks, but the nodes made so far at this level are still sorted and
      // attached below.
      if (!node) {
        result = 0;
        break;
      }
      node->setData(0, kResultRole, QVariant::fromValue(reinterpret_cast<quintptr>(call)));
      children.emplace_back(node, &callee.key);
    }
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
      return CompareCallNodes(*ResultOf(a.first), *ResultOf(b.first)) < 0;
    });
    QList<QTreeWidgetItem*> items;
    for (const auto& [node, name] : children) {
      items.append(node);
      // Every callee is shown, but one already on its call path is not queued, so a recursive call
      // ends its branch instead of repeating it.
      if (!onPath(next, *name)) pending.push_back({node, *name, next});
    }
    pending[next].node->addChildren(items);
  }
  // The whole built tree joins the real parent in one step.
  parent->addChildren(standIn.takeChildren());
  // A cut at the tree's own limit leaves a sound tree: only the deepest
  // calls are missing, and the status says so.
  return result || (m_bCapped && g_nDisplayedItems < DisplayedItemLimit()) ? 1 : 0;
}

void CFuncTreeView::RebuildClassNode(QTreeWidgetItem* item) {
  QTreeWidgetItem* top = TopItemOf(item);
  if (!top) return;
  // takeChildren detaches the children first; DeleteItem then counts and deletes each one with its
  // subtree.
  for (QTreeWidgetItem* child : top->takeChildren()) DeleteItem(child);
  // Rebuilt whole, from the top item's caller map.
  if (const CMapStringToOb* callers = CallerMapOf(top)) BuildCallTree(*callers, std::string(), top);
}

int CFuncTreeView::GetItemDepthClass() const {
  const QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) return 0;
  if (!item->parent()) return 1;
  return item->parent()->parent() ? 3 : 2;
}

bool CFuncTreeView::OutlineText(QTreeWidgetItem* item, std::string& text) {
  if (!item) return false;
  if (!item->parent()) {
    // A top item is built before its text is taken, so the outline includes its whole call tree; a
    // failed build gives no text.
    if (!ExpandOnDemand(item)) return false;
    text = ShownClassName(ClassKeyOf(item));
  } else if (const CSearchResult* result = ResultOf(item)) {
    text = result->m_strName;
  } else {
    return false;
  }
  // Children start one tab in, so a module Cls calling main, which calls f, gives "Cls", "\tmain"
  // and "\t\tf" on CR LF lines.
  AppendSubtree(item, 1, text);
  return true;
}

void CFuncTreeView::OnEditCopy() {
  CWaitCursor wait;
  std::string text;
  if (OutlineText(m_tree->currentItem(), text)) QGuiApplication::clipboard()->setText(ToQString(text));
}

void CFuncTreeView::OnEditClear() {
  CFuncTreeDoc* doc = GetDocument();
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!doc || !item) return;
  CWaitCursor wait;
  if (!item->parent()) {
    // A top item removes its whole module from the map and from the tree.
    doc->m_callMap.RemoveModule(ClassKeyOf(item));
    DeleteItem(item);
  } else if (const CSearchResult* result = ResultOf(item)) {
    // Copies: Remove deletes the result they come from.
    const std::string cls = result->m_strClass, caller = result->m_strFunction, callee = result->m_strName;
    // The top item is taken before the map changes. The whole module is then rebuilt, since the
    // removed call can appear in several places of its tree.
    QTreeWidgetItem* top = TopItemOf(item);
    doc->m_callMap.Remove(cls, caller, callee);
    RebuildClassNode(top);
  } else {
    return;
  }
  // The document is marked modified only when something was removed.
  doc->SetModifiedFlag();
}

void CFuncTreeView::OnEditCut() {
  CFuncTreeDoc* doc = GetDocument();
  if (!doc) return;
  std::string text;
  // The text is taken before clearing, which deletes the items it comes from.
  if (!OutlineText(m_tree->currentItem(), text)) return;
  OnEditClear();
  QGuiApplication::clipboard()->setText(ToQString(text));
}

void CFuncTreeView::OnBeginDrag(QTreeWidgetItem* item) {
  if (!item) return;
  // The dragged item becomes current, so the outline and any later command act on it.
  m_tree->setCurrentItem(item);
  std::string text;
  if (!OutlineText(item, text)) return;
  auto* data = new QMimeData;
  data->setText(ToQString(text));
  auto* drag = new QDrag(m_tree);
  drag->setMimeData(data);
  // exec runs until the drop or its cancel.
  drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

void CFuncTreeView::OnEditFind() {
  // The find dialog comes without direction and whole-word options; FindNext always searches
  // forward from the current item.
  if (CWinApp* app = AfxGetApp())
    app->ShowFindReplace(this, ids::FindFunctionTitle, true, FR_HIDEUPDOWN | FR_HIDEWHOLEWORD);
}

void CFuncTreeView::OnFindReplace(CFindReplaceDialog& dialog) {
  CWinApp* app = AfxGetApp();
  // Searches only when the dialog's event is a find-next request, as TakeFindNextRequest reports.
  if (app && app->TakeFindNextRequest(dialog)) FindNext();
}

bool CFuncTreeView::Matches(const std::string& text) const {
  const CWinApp* app = AfxGetApp();
  // Needs an application object; FindNext checks for one before any call.
  return NameMatches(text, app->m_strFind, app->m_bMatchCase != 0);
}

QTreeWidgetItem* CFuncTreeView::NextInPreOrder(QTreeWidgetItem* item) const {
  // Pre-order step: the first child, or else the next sibling of the nearest item or ancestor that
  // has one, top level included; null after the last item.
  if (item->childCount()) return item->child(0);
  for (; item; item = item->parent()) {
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : m_tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    if (index + 1 < count) return parent ? parent->child(index + 1) : m_tree->topLevelItem(index + 1);
  }
  return nullptr;
}

void CFuncTreeView::FindNext() {
  if (!AfxGetApp()) return;
  CWaitCursor wait;
  QTreeWidgetItem* item = m_tree->currentItem();
  if (item) {
    // The current top item is built first, so that the walk can step into its children.
    if (!item->parent() && !ExpandOnDemand(item)) return;
    item = NextInPreOrder(item);
  } else {
    item = m_tree->topLevelItem(0);
  }
  for (; item; item = NextInPreOrder(item)) {
    if (!item->parent()) {
      // Each top item is built as the walk reaches it, so the search covers call trees never
      // expanded; a build that fails ends the search without a message.
      if (!ExpandOnDemand(item)) return;
      if (Matches(ShownClassName(ClassKeyOf(item)))) break;
    } else if (const CSearchResult* result = ResultOf(item)) {
      if (Matches(result->m_strName)) break;
    }
  }
  if (!item) {
    MessageBox(FormatString(ids::NotFound, {AfxGetApp()->m_strFind}), MB_OK);
    return;
  }
  // The ancestors are expanded so the found item is visible.
  for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
  m_tree->setCurrentItem(item);
  m_tree->scrollToItem(item);
}

void CFuncTreeView::Jump(bool definition) {
  CFuncTreeDoc* doc = GetDocument();
  const CSearchResult* result = ResultOf(m_tree->currentItem());
  CWinApp* app = AfxGetApp();
  if (!doc || !result || !app) return;
  CWaitCursor wait;
  if (definition) {
    const CSearchResult* call = result;
    // The definition is looked up by class and function name in the document's function map.
    result = doc->m_funcMap.Lookup(call->m_strClass, call->m_strName);
    if (!result) {
      // Defined in another module or outside the searched files: nothing to jump to.
      MessageBox(FormatString(ids::NoDefinitionInList, {call->m_strName}), MB_ICONINFORMATION);
      return;
    }
  }
  // A line text that is not a number gives 0.
  const int line = std::atoi(result->m_strLine.c_str());
  // The result's file name is converted from the code page to UTF-8 for opening.
  CDocument* text = app->OpenDocumentOfKind(kDocKindEditText, platform::CodePage::ToUtf8(result->m_strFile), true);
  if (!text) return;
  if (CView* view = text->GetFirstView()) view->ShowHit(line, result->m_nMatchStart, result->m_nMatchEnd);
}

bool CFuncTreeView::OnDoubleClick(const QPoint& pos) {
  QTreeWidgetItem* item = m_tree->itemAt(pos);
  // Top items fall through to the tree's own expand and collapse; function items jump to their
  // hit.
  if (!item || !item->parent()) return false;
  m_tree->setCurrentItem(item);
  Jump(false);
  return true;
}

std::string CFuncTreeView::StatusText() const {
  CFuncTreeDoc* doc = GetDocument();
  if (!doc) return std::string();
  const std::string count = FormatString(ids::FunctionCount, {std::to_string(doc->m_callMap.GetCount())});
  // The count is wrapped in the capped message while the tree limit has cut a build.
  return m_bCapped ? FormatString(ids::TreeCapped, {count, std::to_string(TreeItemLimit())}) : count;
}

void CFuncTreeView::OnWriteCsv() {
  CFuncTreeDoc* doc = GetDocument();
  if (!doc) return;
  FileDialogRequest request;
  request.open = false;
  request.filter = ToQString(LoadString(ids::CsvFilter));
  request.defaultSuffix = QStringLiteral("csv");
  request.initialPath = ToQString(CsvExportName(doc->GetTitle()));
  request.parent = this;
  QString chosen;
  // A cancelled file dialog writes nothing.
  if (!PromptFileName(request, chosen)) return;
  CWaitCursor wait;
  doc->WriteCsv(QStringToPath(chosen));
}

bool CFuncTreeView::ChooseCallGraph(std::string& dot, std::string& name) {
  CFuncTreeDoc* doc = GetDocument();
  if (!doc) return false;
  QTreeWidgetItem* item = m_tree->currentItem();
  QTreeWidgetItem* top = TopItemOf(item);
  // Only a function item below a top item offers callees.
  const CSearchResult* function = item && item->parent() ? ResultOf(item) : nullptr;
  CCallGraphDlg::Scope scope = CCallGraphDlg::scopeAll;
  int depth = 0;
  // With nothing selected there is nothing to choose.
  if (top) {
    // hasClass is true whenever something is selected, so the class scope is enabled there.
    CCallGraphDlg dialog(true, function != nullptr, this);
    if (DoModal(dialog) != QDialog::Accepted) return false;
    scope = dialog.m_scope;
    depth = dialog.m_nDepth;
  }
  CWaitCursor wait;
  const std::string cls = ClassKeyOf(top);
  switch (scope) {
    case CCallGraphDlg::scopeCallees:
      // scopeCallees comes only from the dialog with hasFunction true, so function is set here.
      dot = MakeCalleeGraphDot(doc->m_callMap, cls, function->m_strName, depth);
      name = function->m_strName;
      break;
    case CCallGraphDlg::scopeClass:
      dot = MakeClassCallGraphDot(doc->m_callMap, cls);
      name = ShownClassName(cls);
      break;
    case CCallGraphDlg::scopeAll:
      dot = MakeCallGraphDot(doc->m_callMap);
      // The whole graph is named after the document's title.
      name = CsvExportName(doc->GetTitle());
      break;
  }
  return true;
}

std::vector<std::string> CFuncTreeView::SaveAsExportFilters() const {
  std::vector<std::string> filters;
  const std::string& all = LoadString(ids::CallGraphFilter);
  // Splits the filter string at each ";;": "A;;B" gives "A" and "B". A trailing ";;" leaves an
  // empty last piece, and an empty string gives one empty filter.
  for (std::size_t at = 0; at <= all.size();) {
    const std::size_t end = std::min(all.find(";;", at), all.size());
    filters.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  return filters;
}

bool CFuncTreeView::ExportAs(const std::string& path) {
  std::string dot, name;
  // The dialog comes before writing; a cancel writes nothing.
  return ChooseCallGraph(dot, name) && WriteCallGraph(dot, path);
}

void CFuncTreeView::OnExportCallGraph() {
  std::string dot, name;
  if (!ChooseCallGraph(dot, name)) return;
  FileDialogRequest request;
  request.open = false;
  request.filter = ToQString(LoadString(ids::CallGraphFilter));
  request.defaultSuffix = QStringLiteral("dot");
  request.initialPath = ToQString(name);
  request.parent = this;
  QString chosen;
  if (!PromptFileName(request, chosen)) return;
  // Failures are reported inside WriteCallGraph.
  WriteCallGraph(dot, QStringToPath(chosen));
}

bool CFuncTreeView::WriteCallGraph(const std::string& dot, const std::string& path) {
  std::string errors;
  int fileError = 0;
  CallGraphSave saved;
  // SVG names are drawn on a worker thread behind a progress dialog; other names are saved inline
  // under a wait cursor.
  if (IsSvgName(path)) {
    saved = DrawCallGraph(dot, path, errors, fileError);
  } else {
    CWaitCursor wait;
    saved = SaveCallGraph(dot, path, &errors, &fileError);
  }
  switch (saved) {
    case CallGraphSave::Saved: return true;
    // A stop by the user shows no message.
    case CallGraphSave::Stopped: break;
    case CallGraphSave::NoDotProgram: MessageBox(LoadString(ids::NoDotProgram), MB_ICONEXCLAMATION); break;
    case CallGraphSave::DotFailed:
      MessageBox(FormatString(ids::DotFailed, {platform::CodePage::FromUtf8(errors)}), MB_ICONEXCLAMATION);
      break;
    case CallGraphSave::WriteFailed: ReportFileError(fileError, path, MB_ICONEXCLAMATION); break;
  }
  return false;
}

CallGraphSave CFuncTreeView::DrawCallGraph(const std::string& dot, const std::string& path, std::string& errors,
                                           int& fileError) {
  // dot needs many seconds for the class of a large C program: it runs
  // beside the window, which keeps painting, and Cancel kills it.
  std::atomic<bool> stop{false}, done{false};
  CallGraphSave result = CallGraphSave::Stopped;
  // The worker writes result, errors and fileError by reference; they are read only after the
  // join.
  std::thread worker([&] {
    result = SaveCallGraph(dot, path, &errors, &fileError, &stop);
    done = true;
  });
  QProgressDialog dialog(ToQString(LoadString(ids::DrawingCallGraph)), ToQString(LoadString(ids::ButtonCancel)), 0, 0,
                         this);
  dialog.setWindowTitle(QGuiApplication::applicationDisplayName());
  // Without auto reset or auto close, the dialog ends only through the poll's accept or Cancel's
  // reject.
  dialog.setAutoReset(false);
  dialog.setAutoClose(false);
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, &QDialog::reject);
  QTimer poll;
  // Polled every 50 ms on the GUI thread; done is atomic because the worker sets it.
  QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
    if (done) dialog.accept();
  });
  poll.start(50);
  // Anything but the poll's accept asks the worker to stop through the shared flag. The join waits
  // for it in every case, so the locals it uses outlive it.
  if (DoModal(dialog) != QDialog::Accepted) stop = true;
  worker.join();
  return result;
}

void CFuncTreeView::ShowContextMenu(bool keyboard, const QPoint& globalPos) {
  QPoint pos = globalPos;
  QWidget* viewport = m_tree->viewport();
  if (keyboard) {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) return;
    // A keyboard menu opens at the centre of the visible part of the current item, or at the
    // viewport's corner when none of it is visible.
    QRect label = m_tree->visualItemRect(item) & viewport->rect();
    pos = viewport->mapToGlobal(label.isEmpty() ? QPoint(0, 0) : label.center());
  } else {
    QTreeWidgetItem* item = m_tree->itemAt(viewport->mapFromGlobal(globalPos));
    if (!item) return;
    // A right-click on an item makes it current, so the menu's commands act on it; empty space
    // shows no menu.
    m_tree->setCurrentItem(item);
  }
  if (QScreen* screen = m_tree->screen()) {
    const QRect full = screen->geometry();
    // Clamped onto the screen, so a position off its edges still opens the menu on it.
    pos.setX(std::clamp(pos.x(), full.left(), full.right()));
    pos.setY(std::clamp(pos.y(), full.top(), full.bottom()));
  }
  CWinApp* app = AfxGetApp();
  // The main frame's context popup at index 1.
  QMenu* menu = app && app->GetMainWnd() ? app->GetMainWnd()->Popup(IDR_CONTEXT_MENUS, 1) : nullptr;
  if (menu) menu->exec(pos);
}

void CFuncTreeView::OnFocusChanged(QWidget* old, QWidget* now) {
  // Focus taken from another window (the find dialog) goes straight back;
  // focus from within the main window stays in the tree.
  if (now != m_tree || !old || !old->isVisible()) return;
  if (old->window() == m_tree->window() || old == GetParentFrame()) return;
  old->setFocus();
}
