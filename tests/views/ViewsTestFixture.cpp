/*
 * Sets up and tears down a fresh offscreen application for each view test, and builds its inputs.
 * SetUp clears the stored settings and the global item counter before starting the app. TearDown
 * closes the documents and the main window and flushes deferred deletes. WriteList saves rows and
 * conditions through a key-list document, and Open reopens that file in the app to get its view.
 */
#include "ViewsTestFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>
#include <fstream>

#include "framework/QtText.h"
#include "model/CKeyListDoc.h"
#include "model/DisplayedItems.h"
#include "views/CResultListCtrl.h"
#include "views/CResultListModel.h"
#include "views/CSearchListView.h"

CSearchResult MakeRow(const std::string& name, const std::string& line, const std::string& file,
                      const std::string& text) {
  CSearchResult r;
  r.m_strName = name;
  r.m_strLine = line;
  r.m_strFile = file;
  r.m_strText = text;
  return r;
}

void ViewsTest::SetUp() {
  g_nDisplayedItems = 0;
  // Clears the settings stored under this organization and application name, so no earlier run
  // leaks into the test.
  QSettings(QStringLiteral("Brelmor"), QStringLiteral("Korvane")).clear();
  m_app = std::make_unique<CKorvaneApp>();
  // The stub ignores the path and never calls the callback.
  m_app->m_shellOpen = [](const QString&, std::function<void()>) {};
  ASSERT_TRUE(m_app->InitInstance({}));  // the New dialog is cancelled
}

void ViewsTest::TearDown() {
  if (m_app) {
    m_app->CloseAllDocuments();
    delete m_app->GetMainWnd();
    m_app.reset();
  }
  // Destroys objects queued with deleteLater now, before the next test builds a new app.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  g_nDisplayedItems = 0;
}

std::string ViewsTest::WriteFile(const QString& name, const std::string& bytes) {
  std::string path = QStringToPath(m_dir.filePath(name));
  // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
  // statement, so the file is complete before the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ViewsTest::WriteList(const QString& name, const std::vector<CSearchResult>& rows,
                                 const std::vector<CSearchCond>& conditions) {
  // Saving goes through a document that may change g_nDisplayedItems, so the counter is zeroed
  // while saving and put back afterwards.
  const int shown = g_nDisplayedItems;
  g_nDisplayedItems = 0;
  std::string path = QStringToPath(m_dir.filePath(name));
  CKeyListDoc doc;
  for (const CSearchResult& r : rows) {
    auto result = std::make_unique<CSearchResult>();
    result->Assign(r);
    doc.Rows().InsertResult(std::move(result));
  }
  for (const CSearchCond& c : conditions) {
    auto condition = std::make_unique<CSearchCond>();
    condition->Assign(c);
    doc.m_conditions.push_back(std::move(condition));
  }
  EXPECT_TRUE(doc.OnSaveDocument(path));
  doc.OnCloseDocument();
  g_nDisplayedItems = shown;
  return path;
}

CSearchListView* ViewsTest::Open(const std::string& path) {
  CDocument* doc = m_app->OpenDocumentFile(path);
  // Null when opening fails or the first view is not a CSearchListView.
  return doc ? dynamic_cast<CSearchListView*>(doc->GetFirstView()) : nullptr;
}

void ViewsTest::Run(unsigned command) { Frame()->RouteCommand(command); }

bool ViewsTest::Enabled(unsigned command) {
  QAction* action = Frame()->Action(command);
  // Refreshes the action's enabled state before reading it.
  Frame()->UpdateAction(action);
  return action->isEnabled();
}

void ViewsTest::SelectRows(CSearchListView* view, const std::vector<int>& rows, int current) {
  QItemSelectionModel* selection = view->List()->selectionModel();
  selection->clearSelection();
  // NoUpdate moves the current index without selecting it. A negative current leaves the current
  // index as it was.
  if (current >= 0) selection->setCurrentIndex(view->Model()->index(current, 0), QItemSelectionModel::NoUpdate);
  for (int row : rows)
    selection->select(view->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::vector<std::string> ViewsTest::Names(CSearchListView* view) {
  std::vector<std::string> names;
  // Reads rows in model order, so the result is the order the view shows.
  for (int row = 0; row < view->Model()->rowCount(); ++row) names.push_back(view->Model()->ResultAt(row)->m_strName);
  return names;
}
