// Times a large result list in the window: open and close of a .kls, a
// two-key sort, scrolling, and the memory each row takes. Not a test; run it
// by hand: list_bench [FILE.kls | --rows N] (without a file, N rows are made
// up, 100,000 by default; the display limit is raised to hold them).
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

#include "WindowBench.h"
#include "app/CKorvaneApp.h"
#include "app/CMainFrame.h"
#include "framework/QtText.h"
#include "model/CKeyListDoc.h"
#include "model/DisplayedItems.h"
#include "views/CResultListCtrl.h"
#include "views/CResultListModel.h"
#include "views/CSearchListView.h"

namespace {

int g_rows = 100000;

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Rows shaped like a search over a source tree: a few hundred files, keywords
// from a small set, line texts of typical length.
std::string MakeList(const QString& path) {
  CKeyListDoc doc;
  std::vector<std::unique_ptr<CSearchResult>> rows;
  const char* words[] = {"buffer", "Length", "count", "_init", "Read", "write", "size", "Node"};
  for (int i = 0; i < g_rows; ++i) {
    auto r = std::make_unique<CSearchResult>();
    r->m_strName = words[(i * 7) % 8];
    r->m_strLine = std::to_string(1 + (i * 37) % 5000);
    r->m_strClass = i % 3 ? "" : "CReader";
    r->m_strFunction = "Function" + std::to_string(i % 97);
    r->m_strLineCount = std::to_string(i % 120);
    r->m_strStepCount = std::to_string(i % 80);
    r->m_strText = "    if (" + std::string(words[i % 8]) + " > limit) { return Process(" + std::to_string(i) + "); }";
    r->m_strFile = "/usr/src/project/module" + std::to_string(i % 40) + "/file" + std::to_string(i % 400) + ".c";
    rows.push_back(std::move(r));
  }
  doc.Rows().InsertResults(std::move(rows));
  const std::string file = QStringToPath(path);
  doc.OnSaveDocument(file);
  doc.OnCloseDocument();
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  WindowBench bench(argc, argv);

  QTemporaryDir dir;
  const bool madeUp = argc < 2 || std::string(argv[1]) == "--rows";
  if (argc > 2 && madeUp) g_rows = std::atoi(argv[2]);
  SetDisplayedItemLimit(kMaxDisplayedItemLimit);
  const std::string path = madeUp ? MakeList(dir.filePath(QStringLiteral("big.kls"))) : std::string(argv[1]);
  g_nDisplayedItems = 0;

  CKorvaneApp app;
  if (!WindowBench::Start(app)) return 1;
  SetDisplayedItemLimit(kMaxDisplayedItemLimit);  // whatever the user's setting

  const std::size_t heapBefore = HeapInUse();
  QElapsedTimer t;
  t.start();
  CDocument* doc = app.OpenDocumentFile(path);
  auto* view = doc ? dynamic_cast<CSearchListView*>(doc->GetFirstView()) : nullptr;
  if (!view) return 1;
  view->List()->repaint();
  QApplication::processEvents();
  const double openMs = WindowBench::Ms(t);
  const int rows = view->Model()->rowCount();
  const double bytesPerRow = static_cast<double>(HeapInUse() - heapBefore) / rows;

  t.restart();
  QScrollBar* bar = view->List()->verticalScrollBar();
  for (int step = 0; step <= 20; ++step) {
    bar->setValue(bar->maximum() * step / 20);
    view->List()->viewport()->repaint();
  }
  const double scrollMs = WindowBench::Ms(t) / 21;

  // Keyword ascending, then line number descending.
  auto* list = static_cast<CSearchListDoc*>(doc);
  list->m_sortKeys = {{0, 0, view->ColumnTitle(0)}, {1, 1, view->ColumnTitle(1)}};
  view->OnSelectAll();
  t.restart();
  view->SortRows();
  view->List()->repaint();
  QApplication::processEvents();
  const double sortMs = WindowBench::Ms(t);

  doc->SetModifiedFlag(false);
  t.restart();
  app.CloseAllDocuments();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  const double closeMs = WindowBench::Ms(t);

  std::printf("rows               %d\n", rows);
  std::printf("open (read+show)   %.1f ms\n", openMs);
  std::printf("scroll, per page   %.2f ms\n", scrollMs);
  std::printf("sort, two keys     %.1f ms (all rows selected)\n", sortMs);
  std::printf("close              %.1f ms\n", closeMs);
  std::printf("heap per row       %.0f bytes\n", bytesPerRow);
  delete app.GetMainWnd();
  return 0;
}
