/*
 * Shows a function-tree document as a tree of module, caller and callee rows that fills the view,
 * with icons from the item image strip. The view observes its document from initial update until
 * the document closes or the view is destroyed, and Refill rebuilds the whole tree from the call
 * map. DeleteSomeItems empties the tree a few items at a time for background disposal.
 */
#include "app/DocViews.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/AppImages.h"
#include "app/Resource.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {

void Fill(QWidget* view, QWidget* child) {
  auto* layout = new QVBoxLayout(view);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

// The strip is split once, on first use; an index past its pictures gives an empty icon, since
// QList::value returns a default pixmap.
QIcon ItemPicture(int index) {
  static const QList<QPixmap> pictures = SplitImageStrip(ItemImageStrip(), 16);
  return QIcon(pictures.value(index));
}

}  // namespace

CFuncTreeView::CFuncTreeView() : m_tree(new QTreeWidget(this)) {
  m_tree->setHeaderHidden(true);
  setFocusProxy(m_tree);
  Fill(this, m_tree);
}

CFuncTreeView::~CFuncTreeView() { OnDocumentClosing(); }

void CFuncTreeView::OnInitialUpdate() {
  m_observed = dynamic_cast<CFuncTreeDoc*>(GetDocument());
  if (m_observed) m_observed->SetObserver(this);
  Refill();
}

void CFuncTreeView::OnDocumentClosing() {
  if (m_observed) m_observed->SetObserver(nullptr);
  m_observed = nullptr;
}

void CFuncTreeView::Refill() {
  m_tree->clear();
  if (!m_observed) return;
  std::map<std::string, QTreeWidgetItem*> modules;
  std::map<std::pair<std::string, std::string>, QTreeWidgetItem*> callers;
  // Rows are made on demand: entries (A, f, g) and (A, f, h) share module row A and caller row f,
  // giving two callee rows under f; an empty caller puts the callee straight under its module.
  m_observed->m_callMap.ForEach([&](const std::string& cls, const std::string& caller, const std::string& callee,
                                    CSearchResult* result) {
    QTreeWidgetItem*& module = modules[cls];
    if (!module) {
      module = new QTreeWidgetItem(m_tree, {ToQString(cls)});
      module->setIcon(0, ItemPicture(cls.empty() ? 1 : 0));
    }
    QTreeWidgetItem* parent = module;
    if (!caller.empty()) {
      QTreeWidgetItem*& c = callers[{cls, caller}];
      if (!c) {
        c = new QTreeWidgetItem(module, {ToQString(caller)});
        c->setIcon(0, ItemPicture(2));
      }
      parent = c;
    }
    auto* item = new QTreeWidgetItem(parent, {ToQString(callee)});
    item->setIcon(0, ItemPicture(result && result->m_bOtherModule ? 4 : caller.empty() ? 2 : 3));
  });
}

bool CFuncTreeView::DeleteSomeItems(int maxItems) {
  for (int n = 0; n < maxItems; ++n) {
    QTreeWidgetItem* root = m_tree->topLevelItem(0);
    if (!root) return true;
    // Deepest first, so that each step deletes one item.
    while (root->childCount()) root = root->child(0);
    delete root;
  }
  // True once the tree is empty, false when maxItems ran out first.
  return m_tree->topLevelItemCount() == 0;
}
