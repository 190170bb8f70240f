/*
 * Tests the call tree view over a call-map document. Each test fills the document's call map row
 * by row, shows it in a new view and checks the tree, the global displayed-item count, messages
 * and opened documents. A test application records which document kinds, paths and lines the jumps
 * open. Responders stand in for message boxes, file dialogs and modal dialogs, so each test can
 * answer or record them. Class nodes start with one placeholder child and fill when expanded;
 * limits on items per tree and across views cut a build short.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <signal.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/CFindReplaceDialog.h"
#include "ControlLookup.h"
#include "framework/AfxIds.h"
#include "framework/CWinApp.h"
#include "framework/MessageBox.h"
#include "framework/ProgramCommands.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CFuncTreeDoc.h"
#include "model/CallGraphDot.h"
#include "model/DisplayedItems.h"
#include "model/DocKind.h"
#include "platform/CodePage.h"
#include "tests/model/FakeDot.h"
#include "views/CCallGraphDlg.h"
#include "views/CFuncTreeCtrl.h"
#include "views/CFuncTreeView.h"

namespace {

// The label the tree gives the class with the empty name, converted from UTF-8 to the program's
// code page as the view produces it.
const std::string kGlobal = platform::CodePage::FromUtf8("ｸﾞﾛｰﾊﾞﾙ");

// A text view that records where the caret was put.
class RecordingTextView : public CView {
 public:
  // Each requested line is recorded and success returned, so tests can check where a jump put the
  // caret.
  bool GoToLine(int line) override {
    lines.push_back(line);
    return true;
  }
  std::vector<int> lines;
};

// The application as the views see it: documents by kind and the find state.
class TestApp : public CWinApp {
 public:
  TestApp() { m_view.AttachDocument(&m_text); }
  // Every open request is recorded by kind and path and gets the same text document, whose view is
  // the recording one; the bool is ignored.
  CDocument* OpenDocumentOfKind(int kind, const std::string& path, bool) override {
    opened.push_back({kind, path});
    return &m_text;
  }
  std::vector<std::pair<int, std::string>> opened;
  CDocument m_text;
  RecordingTextView m_view;
};

// One search-result row: the class, the calling function (empty for a top function), the called
// name, and the call site's file and line. The line is kept as text.
std::unique_ptr<CSearchResult> Row(const std::string& cls, const std::string& caller, const std::string& name,
                                   const std::string& file = "/src/a.c", int line = 1, int otherModule = 0) {
  auto r = std::make_unique<CSearchResult>();
  r->m_strClass = cls;
  r->m_strFunction = caller;
  r->m_strName = name;
  r->m_strFile = file;
  r->m_strLine = std::to_string(line);
  r->m_bOtherModule = otherModule;
  return r;
}

class FuncTreeViewTest : public testing::Test {
 protected:
  // The displayed-item count is global; zeroing it keeps one test's leftovers out of the next.
  void SetUp() override { g_nDisplayedItems = 0; }
  void TearDown() override {
    // Closing the view first gives its items back to the count before the check.
    CloseView();
    EXPECT_EQ(g_nDisplayedItems, 0);  // every item left the count with the view
  }

  // Records a call from caller to name inside class cls; an empty caller makes name a top function
  // of that class.
  void Call(const std::string& cls, const std::string& caller, const std::string& name,
            const std::string& file = "/src/a.c", int line = 1) {
    m_doc.m_callMap.Add(Row(cls, caller, name, file, line));
  }
  void CloseView() {
    // The tester watches the view's model, so it is destroyed before the view.
    m_tester.reset();
    m_view.reset();
  }
  // Shows the document's maps in a new view.
  CFuncTreeView& Show() {
    // A new view replaces, and so destroys, any view shown before.
    m_view = std::make_unique<CFuncTreeView>();
    m_tester = std::make_unique<QAbstractItemModelTester>(m_view->Tree()->model(),
                                                          QAbstractItemModelTester::FailureReportingMode::Warning);
    m_view->AttachDocument(&m_doc);
    m_view->OnInitialUpdate();
    return *m_view;
  }
  QTreeWidget* Tree() const { return m_view->Tree(); }
  QTreeWidgetItem* Top(int i) const { return Tree()->topLevelItem(i); }
  // The item and everything below it as tab-indented, CRLF-separated lines, as the view copies
  // them; the test fails if the view gives no text.
  std::string Outline(QTreeWidgetItem* item) {
    std::string text;
    EXPECT_TRUE(m_view->OutlineText(item, text));
    return text;
  }
  static std::string Text(const QTreeWidgetItem* item) { return FromQString(item->text(0)); }
  void Select(QTreeWidgetItem* item) { Tree()->setCurrentItem(item); }

  TestApp m_app;
  CFuncTreeDoc m_doc;
  std::unique_ptr<CFuncTreeView> m_view;
  std::unique_ptr<QAbstractItemModelTester> m_tester;
  std::vector<std::string> m_messages;
  // Every message box is answered OK and its text kept, so tests can count and compare messages
  // instead of blocking on a dialog.
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned) {
    m_messages.push_back(text);
    return IDOK;
  }};
};

TEST_F(FuncTreeViewTest, TopLevelIsSortedWithAPlaceholderPerClassAndTheGlobalScopeNamed) {
  Call("beta", "", "b1");
  Call("", "", "main");
  Call("Alpha", "", "a1");
  Show();
  ASSERT_EQ(Tree()->topLevelItemCount(), 3);
  EXPECT_EQ(Text(Top(0)), "Alpha");
  EXPECT_EQ(Text(Top(1)), "beta");
  EXPECT_EQ(Text(Top(2)), kGlobal);  // not an empty label
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Top(i)->childCount(), 1);
    EXPECT_EQ(CFuncTreeView::ResultOf(Top(i)->child(0)), nullptr);
  }
  // Three class nodes and their three placeholders make six items, and the global count agrees.
  EXPECT_EQ(m_view->ItemCount(), 6);
  EXPECT_EQ(g_nDisplayedItems, 6);
}

// h -> f -> g -> f: the second f is shown but not expanded again; a function
// reached from the top that calls others can be expanded.
TEST_F(FuncTreeViewTest, RecursionIsShownOnceMoreWithoutChildren) {
  Call("", "", "h");
  Call("", "h", "f");
  Call("", "f", "g");
  Call("", "g", "f");
  Show();
  // Expanding the global class builds h, then f under h, g under f and the second f under g, which
  // is a leaf.
  Top(0)->setExpanded(true);
  ASSERT_EQ(Top(0)->childCount(), 1);
  QTreeWidgetItem* f = Top(0)->child(0)->child(0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Text(f), "f");
  EXPECT_EQ(f->childCount(), 1);
  EXPECT_EQ(f->child(0)->child(0)->childCount(), 0);
  EXPECT_EQ(Outline(Top(0)), kGlobal + "\r\n\th\r\n\t\tf\r\n\t\t\tg\r\n\t\t\t\tf");
  EXPECT_EQ(Outline(f), "f\r\n\tg\r\n\t\tf");
  EXPECT_EQ(Outline(f->child(0)->child(0)), "f");  // a leaf is just its name
  // Five items: the class, h, f, g and the repeated f. No placeholder is left once the class is
  // filled.
  EXPECT_EQ(m_view->ItemCount(), 5);
  EXPECT_EQ(g_nDisplayedItems, 5);
}

TEST_F(FuncTreeViewTest, AFunctionCallingItselfShowsUnderItselfOnce) {
  Call("M", "", "f");
  // f calls itself, so it appears once more under itself and stops there.
  Call("M", "f", "f");
  Show();
  std::string text;
  EXPECT_EQ(Outline(Top(0)), "M\r\n\tf\r\n\t\tf");  // copy expands a collapsed class
}

TEST_F(FuncTreeViewTest, ClassWithoutTopFunctionsExpandsToNothing) {
  // a and b only call each other and neither is a top function, so expanding the class removes its
  // placeholder and leaves just the class node.
  Call("M", "a", "b");
  Call("M", "b", "a");
  Show();
  Top(0)->setExpanded(true);
  EXPECT_EQ(Top(0)->childCount(), 0);
  EXPECT_EQ(m_view->ItemCount(), 1);
  EXPECT_EQ(g_nDisplayedItems, 1);
}

TEST_F(FuncTreeViewTest, CallSitesAreOrderedByFileIgnoringCaseThenByLineNumber) {
  Call("", "", "top");
  // Ignoring case, B.c and b.c are one file, ordered by line, after a.c: z (a.c:100), w (b.c:2), y
  // (b.c:9), x (B.c:10).
  Call("", "top", "x", "/src/B.c", 10);
  Call("", "top", "y", "/src/b.c", 9);
  Call("", "top", "z", "/src/a.c", 100);
  Call("", "top", "w", "/src/b.c", 2);
  Show();
  Top(0)->setExpanded(true);
  QTreeWidgetItem* top = Top(0)->child(0);
  ASSERT_EQ(top->childCount(), 4);
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) order.push_back(Text(top->child(i)));
  EXPECT_EQ(order, (std::vector<std::string>{"z", "w", "y", "x"}));
}

TEST_F(FuncTreeViewTest, TreeLimitStopsTheBuildWithOneMessageAndTheStatusSaysSo) {
  // 10050 top functions of one class. Nothing below a class is built before it expands, so the cap
  // is not reached yet.
  for (int i = 0; i < 10050; ++i) Call("M", "", "f" + std::to_string(i), "/a.c", i);
  Show();
  EXPECT_FALSE(m_view->IsCapped());
  Top(0)->setExpanded(true);
  // The build stops with a single message, however many functions did not fit.
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0], FormatString(ids::FuncTreeLimit, {"10000"}));
  EXPECT_EQ(m_view->ItemCount(), TreeItemLimit());
  // The class node itself is one of the capped items, so it holds the limit minus one functions.
  EXPECT_EQ(Top(0)->childCount(), TreeItemLimit() - 1);
  // What was built is sorted.
  EXPECT_EQ(Text(Top(0)->child(0)), "f0");
  EXPECT_EQ(g_nDisplayedItems, TreeItemLimit());
  EXPECT_TRUE(m_view->IsCapped());
  // The status names the 10050 functions in the document beside the cap.
  EXPECT_EQ(m_view->StatusText(),
            FormatString(ids::TreeCapped, {FormatString(ids::FunctionCount, {"10050"}), "10000"}));
}

// The build goes level by level: when the calls below the first top function
// would fill the tree, every top function is still shown, and the limit is
// a setting.
TEST_F(FuncTreeViewTest, TreeLimitCutsTheDeepestCallsAndShowsEveryTopFunction) {
  // The limit is a setting shared by every test, so the old value is saved and put back at the
  // end.
  const int limit = TreeItemLimit();
  SetTreeItemLimit(2000);
  for (const char* top : {"a", "b", "c"}) Call("M", "", top);
  // a calls a long chain, b and c a few functions each.
  for (int i = 0; i < 3000; ++i) Call("M", i == 0 ? "a" : "x" + std::to_string(i - 1), "x" + std::to_string(i));
  for (int i = 0; i < 5; ++i) {
    Call("M", "b", "y" + std::to_string(i));
    Call("M", "c", "z" + std::to_string(i));
  }
  Show();
  // Level by level, a, b and c come first, then their callees. The five each under b and c are in
  // before the chain uses up the 2000.
  Top(0)->setExpanded(true);
  ASSERT_EQ(Top(0)->childCount(), 3);
  EXPECT_EQ(Top(0)->child(1)->childCount(), 5);
  EXPECT_EQ(Top(0)->child(2)->childCount(), 5);
  EXPECT_EQ(m_view->ItemCount(), 2000);
  EXPECT_TRUE(m_view->IsCapped());
  SetTreeItemLimit(limit);
}

TEST_F(FuncTreeViewTest, GlobalLimitStopsTheBuildWithOneMessage) {
  for (int i = 0; i < 10; ++i) Call("M", "", "f" + std::to_string(i));
  // Only five slots remain across the program when the build starts.
  g_nDisplayedItems = DisplayedItemLimit() - 5;  // other views show the rest
  Show();
  Top(0)->setExpanded(true);
  ASSERT_EQ(m_messages.size(), 1u);
  // The message is built from the count other views already show, the limit minus 5.
  EXPECT_EQ(m_messages[0], DisplayLimitMessage(99995));
  EXPECT_EQ(g_nDisplayedItems, DisplayedItemLimit());
  // Top and placeholder took two; the placeholder went, four functions fit.
  EXPECT_EQ(Top(0)->childCount(), 4);
  // The view is closed early and the preset count taken off, so TearDown finds zero.
  CloseView();
  g_nDisplayedItems -= DisplayedItemLimit() - 5;
}

TEST_F(FuncTreeViewTest, DeletingNodesAndClassesKeepsTheCountsRight) {
  Call("M", "", "h");
  Call("M", "h", "f");
  Call("M", "f", "g");
  Call("M", "h", "g");
  Call("N", "", "n");
  Show();
  Top(0)->setExpanded(true);  // M: h, f, g, g; N: its placeholder
  // Class M plus h, f and g under f, and g under h, make 1 + 4. N and its placeholder make 2.
  EXPECT_EQ(g_nDisplayedItems, 1 + 4 + 2);

  // f under h: its call is removed, M is rebuilt collapsed.
  Select(Top(0)->child(0)->child(0));
  ASSERT_EQ(Text(Tree()->currentItem()), "f");
  // Deleting a function node removes that call from the map, marks the document modified and
  // rebuilds the class collapsed.
  m_view->OnEditClear();
  EXPECT_EQ(m_doc.m_callMap.Lookup("M", "h", "f"), nullptr);
  EXPECT_TRUE(m_doc.IsModified());
  ASSERT_EQ(Top(0)->childCount(), 1);
  EXPECT_EQ(Outline(Top(0)), "M\r\n\th\r\n\t\tg");
  EXPECT_EQ(g_nDisplayedItems, m_view->ItemCount());

  // Collapsing and expanding again must neither leak nor double-count: the global count matches
  // the view's own count each round.
  for (int round = 0; round < 3; ++round) {
    Top(0)->setExpanded(false);
    Top(0)->setExpanded(true);
    EXPECT_EQ(g_nDisplayedItems, m_view->ItemCount());
  }

  // A whole class goes from the map too.
  Select(Top(1));
  // Deleting a class node removes the class's whole caller map from the document.
  m_view->OnEditClear();
  EXPECT_EQ(m_doc.m_callMap.CallerMap("N"), nullptr);
  EXPECT_EQ(Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(g_nDisplayedItems, m_view->ItemCount());
  // What is left is M, h and g.
  EXPECT_EQ(g_nDisplayedItems, 3);
}

TEST_F(FuncTreeViewTest, DeletingTheGlobalScopeRemovesTheEmptyClass) {
  Call("", "", "main");
  Call("", "main", "run");
  Call("M", "", "m");
  Show();
  Select(Top(1));
  ASSERT_EQ(Text(Top(1)), kGlobal);
  // The caller map for the empty class name is removed, while class M is kept.
  m_view->OnEditClear();
  EXPECT_EQ(m_doc.m_callMap.CallerMap(""), nullptr);
  EXPECT_NE(m_doc.m_callMap.CallerMap("M"), nullptr);
}

TEST_F(FuncTreeViewTest, CutPutsTheOutlineOnTheClipboardAndDeletes) {
  Call("M", "", "h");
  Call("M", "h", "f");
  Show();
  Top(0)->setExpanded(true);
  Select(Top(0)->child(0));
  // The outline is copied as text and the node is then deleted. h was M's only top function, so M
  // is left empty.
  m_view->OnEditCut();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("h\r\n\tf"));
  EXPECT_EQ(m_doc.m_callMap.Lookup("M", "", "h"), nullptr);
  EXPECT_EQ(Top(0)->childCount(), 0);
}

TEST_F(FuncTreeViewTest, FindNextWalksInPreOrderExpandingClassesAndDoesNotWrap) {
  Call("A", "", "a1");
  Call("B", "", "b1");
  Call("B", "b1", "Target");
  Call("C", "", "target");
  Show();
  // The search text and the case flag are read from the application.
  m_app.m_strFind = "TARGET";
  m_app.m_bMatchCase = 0;
  // The walk goes in pre-order through A, a1, B, b1 and Target, expanding classes as it enters
  // them; without match case, "Target" matches.
  m_view->FindNext();  // nothing selected: from the first class
  ASSERT_NE(Tree()->currentItem(), nullptr);
  EXPECT_EQ(Text(Tree()->currentItem()), "Target");
  EXPECT_EQ(Text(Tree()->currentItem()->parent()->parent()), "B");
  m_view->FindNext();
  EXPECT_EQ(Text(Tree()->currentItem()), "target");
  EXPECT_TRUE(m_messages.empty());

  m_view->FindNext();  // the last one: no wrap
  ASSERT_EQ(m_messages.size(), 1u);
  // The message names the search text as typed.
  EXPECT_EQ(m_messages[0], FormatString(ids::NotFound, {"TARGET"}));
  EXPECT_EQ(Text(Tree()->currentItem()), "target");

  m_app.m_bMatchCase = 1;
  m_app.m_strFind = "B";
  Select(nullptr);
  m_view->FindNext();  // a class name matches as a whole, case kept
  EXPECT_EQ(Text(Tree()->currentItem()), "B");
}

TEST_F(FuncTreeViewTest, JumpsGoToTheCallSiteAndToTheDefinition) {
  // The function map holds the definitions: f at def.c:40 and h at def.c:3.
  m_doc.m_funcMap.Add(Row("M", "", "f", "/src/def.c", 40));
  m_doc.m_funcMap.Add(Row("M", "", "h", "/src/def.c", 3));
  Call("M", "", "h", "/src/def.c", 3);
  Call("M", "h", "f", "/src/call.c", 12);
  Show();
  Top(0)->setExpanded(true);
  QTreeWidgetItem* h = Top(0)->child(0);
  QTreeWidgetItem* f = h->child(0);

  struct Case {
    QTreeWidgetItem* item;
    unsigned command;
    bool enabled;
    std::string file;
    int line;
  } cases[] = {
      {f, ID_JUMP_TO_HIT, true, "/src/call.c", 12},
      {f, ID_JUMP_TO_DEFINITION, true, "/src/def.c", 40},
      {h, ID_JUMP_TO_HIT, false, "", 0},
      {h, ID_JUMP_TO_DEFINITION, true, "/src/def.c", 3},
      {Top(0), ID_JUMP_TO_DEFINITION, false, "", 0},
  };
  // A CCmdUI that only records Enable, so the update pass can be checked without a menu.
  struct Ui : CCmdUI {
    using CCmdUI::CCmdUI;
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int) override {}
    void SetText(const std::string&) override {}
    bool enabled = false;
  };
  // Called with a CCmdUI, OnCmdMsg updates the command's state; called with nullptr, it runs the
  // command. h is a top function with no call site, and a class node offers neither jump.
  for (const Case& c : cases) {
    Select(c.item);
    Ui ui(c.command);
    ASSERT_TRUE(m_view->OnCmdMsg(c.command, &ui));
    EXPECT_EQ(ui.enabled, c.enabled) << c.command;
    if (!c.enabled) continue;
    m_app.opened.clear();
    m_app.m_view.lines.clear();
    m_view->OnCmdMsg(c.command, nullptr);
    ASSERT_EQ(m_app.opened.size(), 1u);
    EXPECT_EQ(m_app.opened[0], std::make_pair(int(kDocKindEditText), c.file));
    EXPECT_EQ(m_app.m_view.lines, std::vector<int>{c.line});
  }
  EXPECT_TRUE(m_messages.empty());

  // A callee the function list does not define: said, and nothing opens.
  Call("M", "h", "elsewhere", "/src/call.c", 13);
  // Rebuilding M from the map makes the new call show under h.
  m_view->RebuildClassNode(Top(0));
  QTreeWidgetItem* callee = nullptr;
  // The outer loop runs once, over h, and looks among its children for the one named elsewhere.
  for (QTreeWidgetItem* item = Top(0)->child(0); item && !callee; item = nullptr)
    for (int i = 0; i < item->childCount(); ++i)
      if (Text(item->child(i)) == "elsewhere") callee = item->child(i);
  ASSERT_NE(callee, nullptr);
  Select(callee);
  m_app.opened.clear();
  m_view->OnCmdMsg(ID_JUMP_TO_DEFINITION, nullptr);
  EXPECT_TRUE(m_app.opened.empty());
  // Exactly one message, naming the callee, and nothing is opened.
  EXPECT_EQ(m_messages, std::vector<std::string>{FormatString(ids::NoDefinitionInList, {"elsewhere"})});
}

TEST_F(FuncTreeViewTest, DoubleClickJumpsFromFunctionNodesAndLeavesClassesToTheControl) {
  Call("M", "", "h", "/src/def.c", 3);
  Show();
  m_view->resize(300, 200);
  m_view->show();
  QWidget* viewport = Tree()->viewport();
  // A class is left to the control, which expands or collapses it.
  EXPECT_FALSE(m_view->Tree()->m_onDoubleClick(Tree()->visualItemRect(Top(0)).center()));
  EXPECT_TRUE(m_app.opened.empty());
  Top(0)->setExpanded(true);
  // A second-level node: its result is the definition, so that is where it goes.
  QTreeWidgetItem* h = Top(0)->child(0);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, Tree()->visualItemRect(h).center());
  ASSERT_EQ(m_app.opened.size(), 1u);
  EXPECT_EQ(m_app.opened[0].second, "/src/def.c");
  EXPECT_EQ(m_app.m_view.lines, std::vector<int>{3});
}

TEST_F(FuncTreeViewTest, StatusCountsCallsAndTopFunctionsAndCsvExportOffersTheTitle) {
  Call("M", "", "h");
  Call("M", "h", "f");
  m_doc.SetTitle("calls.ftr");
  Show();
  // The status counts the two rows of the call map.
  EXPECT_EQ(m_view->StatusText(), FormatString(ids::FunctionCount, {"2"}));

  std::vector<FileDialogRequest> requests;
  // The responder records the request and cancels it, so nothing is written.
  FileDialogResponder previous = SetFileDialogResponder([&](const FileDialogRequest& r, QString&) {
    requests.push_back(r);
    return false;
  });
  m_view->OnWriteCsv();
  SetFileDialogResponder(std::move(previous));
  ASSERT_EQ(requests.size(), 1u);
  // The offered name is the title without its extension ("calls.ftr" gives "calls"), with csv as
  // the default suffix.
  EXPECT_EQ(requests[0].initialPath, QStringLiteral("calls"));
  EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("csv"));
  EXPECT_FALSE(requests[0].open);
}

TEST_F(FuncTreeViewTest, ReloadedDocumentRefillsTheTop) {
  Call("M", "", "h");
  Show();
  Top(0)->setExpanded(true);
  EXPECT_EQ(g_nDisplayedItems, 2);
  std::string path = "/tmp/korvane-views-test.csv";
  // The view is emptied when the contents are deleted and gives its two items back to the count.
  ASSERT_TRUE(m_doc.WriteCsv(path));
  m_doc.DeleteContents();
  EXPECT_EQ(Tree()->topLevelItemCount(), 0);
  EXPECT_EQ(g_nDisplayedItems, 0);
  ASSERT_TRUE(m_doc.ReadCsv(path));
  std::remove(path.c_str());
  // Reading the file refills the top with M and its placeholder, so the count is 2 again.
  EXPECT_EQ(Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(g_nDisplayedItems, 2);
}

// dot runs beside the window behind a dialog: Cancel stops it without a
// word, and a drawing that ends closes the dialog by itself.
TEST_F(FuncTreeViewTest, CallGraphPictureIsDrawnBehindADialogWhoseCancelStopsDot) {
  Call("M", "", "h");
  Call("M", "h", "f");
  Show();  // nothing selected: the whole graph, nothing to ask
  const QString svg = QStringLiteral("/tmp/korvane-views-graph.svg");
  QFile::remove(svg);
  FileDialogResponder previousFiles = SetFileDialogResponder([&](const FileDialogRequest&, QString& chosen) {
    chosen = svg;
    return true;
  });
  // The slow dot says its process number and then waits for nothing; Cancel
  // comes once it runs and must end it (not wait for it).
  QTemporaryDir scratch;
  const QString pidFile = scratch.filePath(QStringLiteral("pid"));
  bool cancel = true;
  int dialogs = 0;
  // This stands in for the wait dialog. When cancelling, it waits until dot has written its
  // process number and then rejects; otherwise it runs the dialog, which closes by itself when the
  // drawing ends.
  ModalResponder previousModal = SetModalResponder([&](QDialog& dialog) {
    ++dialogs;
    if (!cancel) return dialog.exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(pidFile).size() > 0; }));
    return static_cast<int>(QDialog::Rejected);
  });
  {
    // FakeDot puts a script in place of dot for this scope. This one writes its process number and
    // then becomes sleep, so the number is that of the running process.
    FakeDot slow("echo $$ > '" + pidFile.toStdString() + "'; exec sleep 60");
    m_view->OnExportCallGraph();
  }
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(m_messages.empty());
  EXPECT_FALSE(QFile::exists(svg));
  QFile pidText(pidFile);
  ASSERT_TRUE(pidText.open(QIODevice::ReadOnly));
  // kill with signal 0 only tests whether the process exists; a non-zero result means the
  // cancelled dot has ended.
  const pid_t dot = static_cast<pid_t>(pidText.readAll().trimmed().toLong());
  ASSERT_GT(dot, 0);
  EXPECT_NE(::kill(dot, 0), 0) << "dot still runs";

  cancel = false;
  {
    // This dot copies its input into its third argument, so the file gets the DOT text itself.
    FakeDot quick("cat > \"$3\"");
    m_view->OnExportCallGraph();
  }
  SetModalResponder(std::move(previousModal));
  SetFileDialogResponder(std::move(previousFiles));
  EXPECT_EQ(dialogs, 2);
  EXPECT_TRUE(m_messages.empty());
  QFile drawn(svg);
  ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
  EXPECT_EQ(drawn.readAll().toStdString(), MakeCallGraphDot(m_doc.m_callMap));
  drawn.remove();
}

// In the save dialog a bare name takes the extension of the chosen filter:
// SVG chosen gives a picture, not the DOT text under a .dot name.
TEST_F(FuncTreeViewTest, CallGraphNameWithoutExtensionFollowsTheChosenFilter) {
  Call("M", "", "h");
  Show();
  QTemporaryDir dir;
  ModalResponder previousModal = SetModalResponder([](QDialog& dialog) { return dialog.exec(); });
  FakeDot quick("cat > \"$3\"");
  // Queued to run once the save dialog is modal, it works the non-native dialog as a user would.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // As a user picks it: the second entry of the file type list.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    QTest::keyClick(types, Qt::Key_Down);
    ASSERT_EQ(dialog->selectedNameFilter(), QStringLiteral("SVG (*.svg)"));
    dialog->selectFile(dir.filePath(QStringLiteral("calls")));
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  m_view->OnExportCallGraph();
  SetModalResponder(std::move(previousModal));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("calls.svg"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("calls.dot"))));
}

}  // namespace

namespace {

// The whole file, or an empty string if it cannot be opened, so a missing export compares as
// empty.
std::string ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

}  // namespace

// What the export draws follows the selection: everything without one (and
// the command is enabled then), the class of a class node, a function's
// callees to the depth asked for; the narrowest choice is offered first.
TEST_F(FuncTreeViewTest, CallGraphExportDrawsWhatIsSelected) {
  Call("M", "", "h");
  Call("M", "h", "f");
  Call("M", "f", "g");
  Call("N", "", "n");
  Show();
  Top(0)->setExpanded(true);
  QTreeWidgetItem* h = Top(0)->child(0);
  QTemporaryDir dir;
  const QString dot = dir.filePath(QStringLiteral("calls.dot"));
  // Every export must offer exactly these two filters, and each one gets calls.dot.
  FileDialogResponder previousFiles = SetFileDialogResponder([&](const FileDialogRequest& request, QString& chosen) {
    EXPECT_EQ(request.filter, QStringLiteral("Graphviz DOT (*.dot);;SVG (*.svg)"));
    chosen = dot;
    return true;
  });
  struct Case {
    const char* name;
    QTreeWidgetItem* selected;
    std::function<void(CCallGraphDlg&)> answer;  // none: no dialog expected
    std::string drawn;
  } cases[] = {
      {"nothing selected", nullptr, {}, MakeCallGraphDot(m_doc.m_callMap)},
      {"a class", Top(0),
       [](CCallGraphDlg& d) {
         EXPECT_TRUE(Control<QRadioButton>(&d, CCallGraphDlg::IDC_CLASS)->isChecked());
         EXPECT_FALSE(Control<QRadioButton>(&d, CCallGraphDlg::IDC_CALLEES)->isEnabled());
         EXPECT_FALSE(Control<QSpinBox>(&d, CCallGraphDlg::IDC_DEPTH)->isEnabled());
       },
       MakeClassCallGraphDot(m_doc.m_callMap, "M")},
      {"a function, one level", h,
       [](CCallGraphDlg& d) {
         EXPECT_TRUE(Control<QRadioButton>(&d, CCallGraphDlg::IDC_CALLEES)->isChecked());
         Control<QSpinBox>(&d, CCallGraphDlg::IDC_DEPTH)->setValue(1);
       },
       MakeCalleeGraphDot(m_doc.m_callMap, "M", "h", 1)},
      {"a function, everything after all", h,
       [](CCallGraphDlg& d) { Control<QRadioButton>(&d, CCallGraphDlg::IDC_ALL)->click(); },
       MakeCallGraphDot(m_doc.m_callMap)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree()->setCurrentItem(c.selected);
    struct Ui : CCmdUI {
      using CCmdUI::CCmdUI;
      void Enable(bool on) override { enabled = on; }
      void SetCheck(int) override {}
      void SetText(const std::string&) override {}
      bool enabled = false;
    } ui(ID_EXPORT_CALL_GRAPH);
    ASSERT_TRUE(m_view->OnCmdMsg(ID_EXPORT_CALL_GRAPH, &ui));
    EXPECT_TRUE(ui.enabled);
    int asked = 0;
    // Each dialog is checked, given the case's choice and closed with OK, and its result is
    // returned.
    ModalResponder previousModal = SetModalResponder([&](QDialog& dialog) {
      ++asked;
      auto* d = dynamic_cast<CCallGraphDlg*>(&dialog);
      EXPECT_NE(d, nullptr);
      if (!d) return static_cast<int>(QDialog::Rejected);
      if (c.answer) c.answer(*d);
      Control<QPushButton>(d, IDOK_CONTROL)->click();
      return d->result();
    });
    // The old file is removed so an export that wrote nothing cannot pass.
    QFile::remove(dot);
    m_view->OnCmdMsg(ID_EXPORT_CALL_GRAPH, nullptr);
    SetModalResponder(std::move(previousModal));
    // With nothing selected the whole graph is drawn without asking; every other case asks once.
    EXPECT_EQ(asked, c.answer ? 1 : 0);
    EXPECT_EQ(ReadAll(dot), c.drawn);
  }
  SetFileDialogResponder(std::move(previousFiles));
  EXPECT_TRUE(m_messages.empty());
}

// Save As offers the graph formats beside the structure's own: a .dot name
// there writes the graph, and the document keeps its name and its changes.
TEST_F(FuncTreeViewTest, SaveAsWithAGraphNameExportsTheGraphInsteadOfTheStructure) {
  Call("M", "", "h");
  Call("M", "h", "f");
  Show();
  m_doc.SetModifiedFlag();
  QTemporaryDir dir;
  const QString dot = dir.filePath(QStringLiteral("tree.dot"));
  QString offered;
  FileDialogResponder previousFiles = SetFileDialogResponder([&](const FileDialogRequest& request, QString& chosen) {
    offered = request.filter;
    chosen = dot;
    return true;
  });
  // DoSaveAs is given a .dot name through the responder.
  EXPECT_TRUE(m_app.DoSaveAs(&m_doc, m_view.get()));
  SetFileDialogResponder(std::move(previousFiles));
  EXPECT_TRUE(offered.contains(QStringLiteral("Graphviz DOT (*.dot)")));
  EXPECT_TRUE(offered.contains(QStringLiteral("SVG (*.svg)")));
  EXPECT_EQ(ReadAll(dot), MakeCallGraphDot(m_doc.m_callMap));
  // Only the graph was written, so the document gets no path and keeps its unsaved changes.
  EXPECT_TRUE(m_doc.GetPathName().empty());
  EXPECT_TRUE(m_doc.IsModified());
}

