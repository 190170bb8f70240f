// Times a function structure in the window: opening a .ftr, the first
// expansion of its largest class, copying that class as an outline and a
// find-next that walks the whole tree without a match. Not a test; run it by
// hand: tree_bench FILE.ftr (for example one saved by korvane-cli structure).
#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>
#include <string>

#include "WindowBench.h"
#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "model/CFuncTreeDoc.h"
#include "model/DisplayedItems.h"
#include "views/CFuncTreeCtrl.h"
#include "views/CFuncTreeView.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tree_bench FILE.ftr\n");
    return 2;
  }
  WindowBench bench(argc, argv);
  g_nDisplayedItems = 0;

  CKorvaneApp app;
  if (!WindowBench::Start(app)) return 1;

  QElapsedTimer t;
  t.start();
  CDocument* doc = app.OpenDocumentFile(argv[1]);
  auto* view = doc ? dynamic_cast<CFuncTreeView*>(doc->GetFirstView()) : nullptr;
  if (!view) return 1;
  QTreeWidget* tree = view->Tree();
  tree->repaint();
  QApplication::processEvents();
  const double openMs = WindowBench::Ms(t);

  // The class with the most calls.
  auto* structure = static_cast<CFuncTreeDoc*>(doc);
  QTreeWidgetItem* largest = nullptr;
  std::size_t largestCalls = 0;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree->topLevelItem(i);
    const CMapStringToOb* callers = structure->m_callMap.CallerMap(CFuncTreeView::ClassKeyOf(top));
    std::size_t calls = 0;
    if (callers)
      for (const auto& caller : *callers) calls += CFuncCallMap::CalleeMap(*callers, caller.key)->GetCount();
    if (!largest || calls > largestCalls) largest = top, largestCalls = calls;
  }
  if (!largest) return 1;

  t.restart();
  largest->setExpanded(true);
  tree->repaint();
  QApplication::processEvents();
  const double expandMs = WindowBench::Ms(t);
  const int items = view->ItemCount();
  // The build goes depth first, so the tree limit can leave later top functions out.
  const CMapStringToOb* callers = structure->m_callMap.CallerMap(CFuncTreeView::ClassKeyOf(largest));
  const CMapStringToOb* tops = callers ? CFuncCallMap::CalleeMap(*callers, std::string()) : nullptr;
  const std::size_t topFunctions = tops ? tops->GetCount() : 0;

  tree->setCurrentItem(largest);
  t.restart();
  std::string outline;
  view->OutlineText(largest, outline);
  const double outlineMs = WindowBench::Ms(t);

  app.m_strFind = "no function has this name";
  app.m_bFindStringGiven = true;
  tree->setCurrentItem(nullptr);
  t.restart();
  view->FindNext();
  const double findMs = WindowBench::Ms(t);

  std::printf("classes             %d\n", tree->topLevelItemCount());
  std::printf("open (read+show)    %.1f ms\n", openMs);
  std::printf("largest class       %s, %zu calls\n", largest->text(0).toUtf8().constData(),
              largestCalls);
  std::printf("first expansion     %.1f ms, %d items in the tree\n", expandMs, items);
  std::printf("top functions shown %d of %zu\n", largest->childCount(), topFunctions);
  std::printf("outline of it       %.1f ms, %zu bytes\n", outlineMs, outline.size());
  std::printf("find next, no match %.1f ms\n", findMs);
  doc->SetModifiedFlag(false);
  app.CloseAllDocuments();
  delete app.GetMainWnd();
  return 0;
}
