#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <fstream>

#include "ControlLookup.h"
#include "ViewsTestFixture.h"
#include "framework/AfxIds.h"
#include "framework/CDocument.h"
#include "framework/CFindReplaceDialog.h"
#include "framework/CMDIChildWnd.h"
#include "framework/QtText.h"
#include "framework/Resource.h"
#include "framework/StringTable.h"
#include "model/CSearchListDoc.h"
#include "model/DisplayedItems.h"
#include "platform/CodePage.h"
#include "textview/CEditTextView.h"
#include "views/CHitHighlightDelegate.h"
#include "views/CMiddleElideDelegate.h"
#include "views/CResultListCtrl.h"
#include "views/CResultListModel.h"
#include "views/CSearchListView.h"
#include "views/HitContext.h"

using Names_ = std::vector<std::string>;

namespace {

// The pane reads its file on a worker: wait until it shows text (QtTest's
// QTRY_ macros would end a GoogleTest test silently on a timeout).
bool PreviewShows(QTextBrowser* preview, const QString& text) {
  return QTest::qWaitFor([&] { return preview->toPlainText().contains(text); }, 10000);
}

}  // namespace

TEST_F(ViewsTest, CopyPutsTheSelectedRowsOnTheClipboardAndCutRemovesThem) {
  CSearchResult tabbed = MakeRow("b", "2", "/f", "x\ty");
  tabbed.m_strLineCount = "7";
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("a", "1"), tabbed, MakeRow("c", "3")}));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Enabled(ID_EDIT_COPY));
  EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
  EXPECT_EQ(view->StatusText(), FormatString(IDS_KEYWORDS_FOUND, {"3"}));

  SelectRows(view, {2, 1});
  EXPECT_TRUE(Enabled(ID_EDIT_COPY));
  EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
  EXPECT_EQ(view->StatusText(), FormatString(IDS_KEYWORDS_SELECTED, {"2"}));
  Run(ID_EDIT_COPY);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("b\t2\t\t\t7\t\t\"x\ty\"\t/f\r\nc\t3\t\t\t\t\t\t/none"));
  EXPECT_FALSE(view->GetDocument()->IsModified());

  QApplication::clipboard()->clear();
  Run(ID_EDIT_CUT);
  EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 1);
  EXPECT_EQ(Names(view), Names_{"a"});
  EXPECT_EQ(g_nDisplayedItems, 1);
  EXPECT_TRUE(view->GetDocument()->IsModified());
}

TEST_F(ViewsTest, DeleteRemovesScatteredRowsAndSelectAllSelectsEveryRow) {
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("a", "1"), MakeRow("b", "2"),
                                                                  MakeRow("c", "3"), MakeRow("d", "4"),
                                                                  MakeRow("e", "5")}));
  ASSERT_NE(view, nullptr);
  SelectRows(view, {0, 2, 3});
  Run(ID_EDIT_CLEAR);
  EXPECT_EQ(Names(view), (Names_{"b", "e"}));
  EXPECT_EQ(g_nDisplayedItems, 2);
  EXPECT_TRUE(view->GetDocument()->IsModified());
  Run(ID_EDIT_SELECT_ALL);
  EXPECT_EQ(view->GetSelectedCount(), 2);
}

TEST_F(ViewsTest, FindNextMatchesWholeNamesForwardWithoutWrapping) {
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("Run", "1"), MakeRow("RunAll", "2"),
                                                                  MakeRow("run", "3"), MakeRow("x", "4")}));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Enabled(ID_EDIT_REPEAT));
  m_app->m_strFind = "RUN";
  m_app->m_bMatchCase = 0;
  m_app->m_bFindStringGiven = 1;
  ASSERT_TRUE(Enabled(ID_EDIT_REPEAT));

  Run(ID_EDIT_REPEAT);  // no current row: from the top
  EXPECT_EQ(view->CurrentRow(), 0);
  Run(ID_EDIT_REPEAT);
  EXPECT_EQ(view->CurrentRow(), 2);
  EXPECT_EQ(view->GetSelectedCount(), 1);
  EXPECT_TRUE(m_messages.empty());

  Run(ID_EDIT_REPEAT);  // nothing after row 2
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].first, FormatString(IDS_TEXT_NOT_FOUND, {"RUN"}));
  EXPECT_EQ(m_messages[0].second, unsigned(MB_OK));
  EXPECT_EQ(view->CurrentRow(), 2);

  m_app->m_bMatchCase = 1;
  m_app->m_strFind = "run";
  SelectRows(view, {0}, 0);
  Run(ID_EDIT_REPEAT);
  EXPECT_EQ(view->CurrentRow(), 2);
}

TEST_F(ViewsTest, FindDialogOpenedAgainKeepsServingFindNext) {
  CSearchListView* view =
      Open(WriteList(QStringLiteral("k.kls"), {MakeRow("a", "1"), MakeRow("b", "2"), MakeRow("c", "3")}));
  ASSERT_NE(view, nullptr);
  m_app->m_strFind = "b";
  Run(ID_EDIT_FIND);
  CFindReplaceDialog* first = m_app->FindDialog();
  ASSERT_NE(first, nullptr);
  // The second request replaces the first dialog, which closes only later.
  Run(ID_EDIT_FIND);
  QPointer<CFindReplaceDialog> second = m_app->FindDialog();
  ASSERT_NE(second.data(), first);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(second);
  EXPECT_EQ(m_app->FindDialog(), second.data());

  Control<QLineEdit>(second, IDC_FIND_WHAT)->setText(QStringLiteral("c"));
  Control<QPushButton>(second, IDC_FIND_NEXT)->click();
  EXPECT_EQ(m_app->m_strFind, "c");
  EXPECT_EQ(view->CurrentRow(), 2);
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(ViewsTest, HeaderClicksSortAndToggleTheDirection) {
  CSearchListView* view =
      Open(WriteList(QStringLiteral("k.kls"), {MakeRow("b", "10"), MakeRow("a", "9"), MakeRow("C", "x")}));
  ASSERT_NE(view, nullptr);
  Frame()->show();
  QHeaderView* header = view->List()->header();
  auto click = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  };
  click(1);  // 行番号
  EXPECT_EQ(Names(view), (Names_{"C", "a", "b"}));  // no digits counts as 0
  EXPECT_TRUE(view->GetDocument()->IsModified());
  click(1);
  EXPECT_EQ(Names(view), (Names_{"b", "a", "C"}));
  click(0);  // ｷｰﾜｰﾄﾞ, ascending, the line key forgotten
  EXPECT_EQ(Names(view), (Names_{"a", "b", "C"}));
  ASSERT_EQ(view->GetDocument()->m_sortKeys.size(), 1u);
  EXPECT_EQ(view->GetDocument()->m_sortKeys[0].nColumn, 0);
  EXPECT_EQ(view->GetDocument()->m_sortKeys[0].strTitle, LoadString(60045));

  // The sorted order is what is saved; the keys are not.
  const std::string saved = QStringToPath(m_dir.filePath(QStringLiteral("sorted.kls")));
  ASSERT_TRUE(view->GetDocument()->OnSaveDocument(saved));
  m_app->CloseAllDocuments();
  CSearchListView* reopened = Open(saved);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Names(reopened), (Names_{"a", "b", "C"}));
  EXPECT_TRUE(reopened->GetDocument()->m_sortKeys.empty());
}

// A list cut at the display limit, or whose search was stopped, still says so
// when it was saved and opened again, as long as the file is the one saved.
TEST_F(ViewsTest, IncompleteListKeepsItsMarksAcrossSaveAndReopen) {
  const std::string cutMark = platform::CodePage::FromUtf8(" (表示制限 100000 行で打ち切り)");
  const std::string stopMark = platform::CodePage::FromUtf8(" (検索を中止したため途中まで)");
  const std::string path = WriteList(QStringLiteral("k.kls"), {MakeRow("a", "1"), MakeRow("b", "2"), MakeRow("c", "3")});
  const std::string other = WriteList(QStringLiteral("other.kls"), {MakeRow("a", "1")});
  g_nDisplayedItems = DisplayedItemLimit() - 2;  // other lists' rows: room for two
  CSearchListView* view = Open(path);
  ASSERT_NE(view, nullptr);
  view->GetDocument()->m_bStopped = true;
  ASSERT_TRUE(view->GetDocument()->OnSaveDocument(path));
  m_app->CloseAllDocuments();
  g_nDisplayedItems = 0;

  const std::string found = FormatString(IDS_KEYWORDS_FOUND, {"2"});
  view = Open(path);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->StatusText(), found + cutMark + stopMark);
  EXPECT_EQ(view->GetDocument()->GetFrameTitle(), "k.kls" + cutMark + stopMark);
  // Saved complete under another name: that file has no marks of its own.
  view->GetDocument()->ForgetIncomplete();
  ASSERT_TRUE(view->GetDocument()->OnSaveDocument(other));
  m_app->CloseAllDocuments();
  view = Open(other);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->StatusText(), found);
  m_app->CloseAllDocuments();

  // The file written again since (by another program): its marks are gone.
  std::ofstream(path, std::ios::app | std::ios::binary) << '\0';
  view = Open(path);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocument()->GetFrameTitle(), "k.kls");
}

TEST_F(ViewsTest, DisplayLimitKeepsTheRowsThatFitAndSaysSoOnce) {
  const std::string path = WriteList(QStringLiteral("k.kls"), {MakeRow("a", "1"), MakeRow("b", "2"), MakeRow("c", "3")});
  g_nDisplayedItems = DisplayedItemLimit() - 2;
  CSearchListView* view = Open(path);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Model()->rowCount(), 2);
  EXPECT_EQ(g_nDisplayedItems, DisplayedItemLimit());
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].first, DisplayLimitMessage(99998));
  EXPECT_EQ(m_messages[0].second, unsigned(MB_ICONEXCLAMATION));

  // At the limit no list opens at all.
  m_messages.clear();
  EXPECT_EQ(m_app->OpenDocumentFile(WriteList(QStringLiteral("l.kls"), {MakeRow("d", "1")})), nullptr);
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].first, FormatString(ids::DisplayLimitDocuments, {"100000"}));

  m_app->CloseAllDocuments();
  EXPECT_EQ(g_nDisplayedItems, DisplayedItemLimit() - 2);
}

// A row from a search knows its match columns (CP932 bytes of the line): the
// jump selects those characters, mapped into the file's own encoding. A row
// read back from a saved list does not know them and lands on the line's start.
TEST_F(ViewsTest, JumpSelectsTheHitOrPutsTheCaretAtTheLineStartWhenItsColumnsAreUnknown) {
  // UTF-8 file; the CP932 form of line 4 is "l4 \x82\xA0hit": "hit" is columns 5-7.
  const std::string text = WriteFile(QStringLiteral("src.c"), "l1\nl2\r\nl3\nl4 \xE3\x81\x82hit\nl5\n");
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("hit", "4", text, "l4 \x82\xA0hit")}));
  ASSERT_NE(view, nullptr);
  SelectRows(view, {0}, 0);
  ASSERT_TRUE(Enabled(ID_JUMP_TO_HIT));
  Run(ID_JUMP_TO_HIT);
  auto* textView = dynamic_cast<CEditTextView*>(Frame()->GetActiveView());
  ASSERT_NE(textView, nullptr);
  QTextCursor caret = textView->Editor()->textCursor();
  EXPECT_EQ(caret.blockNumber(), 3);
  EXPECT_EQ(caret.positionInBlock(), 0);
  EXPECT_FALSE(caret.hasSelection());
  EXPECT_TRUE(m_messages.empty());

  // The same row as a search makes it; a double-click with the file already open.
  CSearchResult* hit = view->GetDocument()->Rows().GetAt(0);
  hit->m_nMatchStart = 5;
  hit->m_nMatchEnd = 7;
  textView->Editor()->moveCursor(QTextCursor::Start);
  Frame()->ActivateFrameOf(view);
  emit view->List()->doubleClicked(view->Model()->index(0, 2));
  caret = textView->Editor()->textCursor();
  EXPECT_EQ(caret.blockNumber(), 3);
  EXPECT_EQ(caret.selectedText(), QStringLiteral("hit"));
  EXPECT_EQ(m_app->AllDocuments().size(), 2u);
}

// A saved list keeps no columns, but its conditions and the reported word
// find the hit again; F10 works at once on the row with the focus.
TEST_F(ViewsTest, JumpFromASavedListSelectsTheHitFoundAgainInItsLine) {
  // UTF-8 file; the CP932 form of line 2 is "x \x82\xA0xdev_err DEV_ERR": the whole
  // word is columns 13-19, not the "dev_err" inside "xdev_err".
  const std::string text = WriteFile(QStringLiteral("src.c"), "l1\nx \xE3\x81\x82xdev_err DEV_ERR\nl3\n");
  CSearchCond condition;
  condition.m_strKeyword = "dev_err";
  condition.m_nWholeWord = 1;
  condition.m_nIgnoreCase = 1;
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("DEV_ERR", "2", text, "x \x82\xA0xdev_err DEV_ERR")},
                                         {condition}));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->List()->currentIndex().row(), 0);
  ASSERT_TRUE(Enabled(ID_JUMP_TO_HIT));  // nothing selected yet
  Run(ID_JUMP_TO_HIT);
  auto* textView = dynamic_cast<CEditTextView*>(Frame()->GetActiveView());
  ASSERT_NE(textView, nullptr);
  const QTextCursor caret = textView->Editor()->textCursor();
  EXPECT_EQ(caret.blockNumber(), 1);
  EXPECT_EQ(caret.selectedText(), QStringLiteral("DEV_ERR"));
  EXPECT_EQ(caret.selectionStart() - caret.block().position(), 12);
  // The status names the column where the hit starts.
  EXPECT_EQ(textView->StatusText(), FormatString(IDS_TEXT_STATUS, {"2", "13", "4"}));
  EXPECT_TRUE(m_messages.empty());
}

// The list takes the keys when it opens: Enter jumps to the first row, and
// Down then F10 to the next, without a click.
TEST_F(ViewsTest, OpenedListTakesTheKeysWithTheFirstRowCurrent) {
  const std::string one = WriteFile(QStringLiteral("one.c"), "a\nhit\n");
  const std::string two = WriteFile(QStringLiteral("two.c"), "hit\n");
  Frame()->show();
  Frame()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("hit", "2", one), MakeRow("hit", "1", two)}));
  ASSERT_NE(view, nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->List()->hasFocus());
  EXPECT_EQ(view->List()->currentIndex().row(), 0);
  // Nothing selected yet: the status still counts every row.
  EXPECT_EQ(view->StatusText(), FormatString(IDS_KEYWORDS_FOUND, {"2"}));

  QTest::keyClick(view->List(), Qt::Key_Return);
  auto* text = dynamic_cast<CEditTextView*>(Frame()->GetActiveView());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(static_cast<CView*>(text)->GetDocument()->GetPathName(), one);
  EXPECT_EQ(text->Editor()->textCursor().blockNumber(), 1);

  Frame()->ActivateFrameOf(view);
  QCoreApplication::processEvents();
  EXPECT_TRUE(view->List()->hasFocus());
  QTest::keyClick(view->List(), Qt::Key_Down);
  EXPECT_EQ(view->CurrentRow(), 1);
  Run(ID_JUMP_TO_HIT);
  text = dynamic_cast<CEditTextView*>(Frame()->GetActiveView());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(static_cast<CView*>(text)->GetDocument()->GetPathName(), two);
}

// A jump by mouse or key brings the text window forward with the keyboard in
// its editor, whether the file is opened or was open behind the list already.
TEST_F(ViewsTest, JumpedToTextWindowComesForwardWithTheFocus) {
  const std::string one = WriteFile(QStringLiteral("one.c"), "a\nhit\n");
  const std::string two = WriteFile(QStringLiteral("two.c"), "hit\n");
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("hit", "2", one), MakeRow("hit", "1", two)}));
  ASSERT_NE(view, nullptr);
  Frame()->show();
  Frame()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
  auto textInFront = [&](const std::string& path) {
    auto* text = dynamic_cast<CEditTextView*>(Frame()->GetActiveView());
    return text && static_cast<CView*>(text)->GetDocument()->GetPathName() == path &&
           text->Editor()->hasFocus() &&
           Frame()->MdiArea()->activeSubWindow() == static_cast<QMdiSubWindow*>(text->GetParentFrame());
  };
  const struct {
    const char* how;
    bool mouse;
    int row;
    const std::string& path;
  } jumps[] = {{"double-click, new window", true, 0, one}, {"F10, new window", false, 1, two},
               {"double-click, open behind", true, 0, one}, {"F10, open behind", false, 1, two}};
  for (const auto& jump : jumps) {
    Frame()->ActivateFrameOf(view);
    view->setFocus();
    SelectRows(view, {jump.row}, jump.row);
    QCoreApplication::processEvents();  // laid out, so the row is where the mouse goes
    const QRect cell = view->List()->visualRect(view->Model()->index(jump.row, 0));
    if (jump.mouse) {
      // A click first, as a real double-click brings; the second press is the double-click.
      QTest::mouseClick(view->List()->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(view->List()->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
      Run(ID_JUMP_TO_HIT);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(textInFront(jump.path)) << jump.how;
  }
  EXPECT_EQ(m_app->AllDocuments().size(), 3u);
}

TEST_F(ViewsTest, CsvExportProposesTheTitleWithoutItsExtension) {
  CSearchListView* view = Open(WriteList(QStringLiteral("hits.kls"), {MakeRow("a,b", "1")}));
  ASSERT_NE(view, nullptr);
  const QString csv = m_dir.filePath(QStringLiteral("out.csv"));
  m_files.push_back(csv);
  Run(ID_WRITE_CSV);
  ASSERT_EQ(m_fileRequests.size(), 1u);
  EXPECT_FALSE(m_fileRequests[0].open);
  EXPECT_EQ(m_fileRequests[0].initialPath, QStringLiteral("hits"));
  EXPECT_EQ(m_fileRequests[0].defaultSuffix, QStringLiteral("csv"));
  EXPECT_EQ(m_fileRequests[0].filter, QString::fromUtf8("ｶﾝﾏｾﾊﾟﾚｰﾀ (*.csv)"));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("\"a,b\",1,,,,,,/none\r\n"));
  EXPECT_FALSE(view->GetDocument()->IsModified());
}

TEST_F(ViewsTest, ListCommandsEnabledWithASelection) {
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("a", "1")}));
  ASSERT_NE(view, nullptr);
  SelectRows(view, {0}, 0);
  for (unsigned id : std::vector<unsigned>{ID_FILE_PRINT, ID_EDIT_PASTE})
    EXPECT_FALSE(Enabled(id)) << id;
  for (unsigned id : std::vector<unsigned>{ID_SORT, ID_WRITE_CSV, ID_EDIT_FIND, ID_EDIT_SELECT_ALL, ID_SEARCH_AGAIN,
                                          ID_SEARCH_SELECTED_WORDS, ID_MULTI_REPLACE})
    EXPECT_TRUE(Enabled(id)) << id;
  SelectRows(view, {});
  EXPECT_FALSE(Enabled(ID_SEARCH_SELECTED_WORDS));
  EXPECT_TRUE(Enabled(ID_SEARCH_AGAIN));
}

TEST(HitContextTest, ReadsTheLinesAroundTheHitInTheFilesEncoding) {
  // UTF-8 file: the preview decodes it, and the stored line is its CP932 form.
  QTemporaryDir dir;
  const std::string path = QStringToPath(dir.filePath(QStringLiteral("u.txt")));
  std::ofstream(path, std::ios::binary) << "1\n2\n3\n4\n\xE8\xA1\xA8 hit\n6\n7\n8\n9\n";
  HitContext shown = ReadHitContext(path, 5, "\x95\x5C hit");
  EXPECT_EQ(shown.status, HitContext::Shown);
  EXPECT_EQ(shown.firstLine, 2);
  EXPECT_EQ(shown.lines, (QStringList{"2", "3", "4", QString::fromUtf8("表 hit"), "6", "7", "8"}));

  EXPECT_EQ(ReadHitContext(path, 5, "other").status, HitContext::Changed);
  EXPECT_EQ(ReadHitContext(path, 50, "x").status, HitContext::NoSuchLine);
  EXPECT_EQ(ReadHitContext(path + ".gone", 1, "x").status, HitContext::Missing);
  HitContext first = ReadHitContext(path, 1, "1");
  EXPECT_EQ(first.firstLine, 1);
  EXPECT_EQ(first.lines.size(), 4);
}

// A search's left-out files show in the status text and, with their reasons,
// in a list the user can copy; names without a CP932 form show as they are.
TEST_F(ViewsTest, SkippedFilesAreCountedInTheStatusAndListedWithTheirReasons) {
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("a", "1")}));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->StatusText(), FormatString(IDS_KEYWORDS_FOUND, {"1"}));
  EXPECT_FALSE(Enabled(ID_SKIPPED_FILES));

  const std::string emoji = "/src/emoji\xF0\x9F\x98\x80.c";
  view->GetDocument()->m_skippedFiles = {{emoji, SkipReason::NameHasNoCp932Form},
                                         {"/src/locked.c", SkipReason::Unreadable},
                                         {"/src/tool.o", SkipReason::NotText}};
  EXPECT_EQ(view->StatusText(), FormatString(IDS_KEYWORDS_FOUND, {"1"}) + FormatString(ids::SkippedCount, {"3"}));
  ASSERT_TRUE(Enabled(ID_SKIPPED_FILES));

  QStringList shown;
  QString copied;
  m_modal.push_back([&](QDialog& dialog) {
    auto* list = dialog.findChild<QTreeWidget*>();
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
      shown << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    if (auto* copy = dialog.findChild<QPushButton*>(QStringLiteral("Copy"))) copy->click();
    copied = QApplication::clipboard()->text();
    return QDialog::Rejected;
  });
  Run(ID_SKIPPED_FILES);
  EXPECT_EQ(shown, (QStringList{QString::fromUtf8("/src/emoji😀.c|名前を Shift_JIS で表せない"),
                                QString::fromUtf8("/src/locked.c|読み込めない"),
                                QString::fromUtf8("/src/tool.o|ﾃｷｽﾄﾌｧｲﾙではない")}));
  EXPECT_EQ(copied, QString::fromUtf8("/src/emoji😀.c\t名前を Shift_JIS で表せない\n/src/locked.c\t読み込めない\n"
                                      "/src/tool.o\tﾃｷｽﾄﾌｧｲﾙではない\n"));
}

// Long paths lose their middle, not the file name, and the whole path is the
// cell's tip.
TEST_F(ViewsTest, FileCellsKeepTheNameAndTipTheWholePath) {
  const std::string path = "/a/very/long/folder/that/goes/on/and/on/and/on/and/on/until/the/name.c";
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("a", "1", path)}));
  ASSERT_NE(view, nullptr);
  const int fileColumn = 5;
  const QModelIndex cell = view->Model()->index(0, fileColumn);
  EXPECT_EQ(view->Model()->data(cell, Qt::ToolTipRole).toString(), QString::fromStdString(path));
  QStyleOptionViewItem option;
  option.initFrom(view->List());
  option.rect = QRect(0, 0, 120, 20);
  option.textElideMode = Qt::ElideRight;
  // What the list's own item painting uses for that column.
  auto* delegate = dynamic_cast<CMiddleElideDelegate*>(view->List()->itemDelegateForColumn(fileColumn));
  ASSERT_NE(delegate, nullptr);
  delegate->initStyleOption(&option, cell);
  EXPECT_EQ(option.textElideMode, Qt::ElideMiddle);
  EXPECT_TRUE(view->Model()->data(view->Model()->index(0, 0), Qt::ToolTipRole).isNull());
}

// The preview pane follows the current row with the lines around its hit,
// the hit highlighted; the row's hit is highlighted in the list too; the
// hand-off commands take the current row's file.
TEST_F(ViewsTest, PreviewHighlightAndHandOffFollowTheCurrentRow) {
  const std::string file = WriteFile(QStringLiteral("p.c"), "l1\nl2\nx = hit;\nl4\nl5\nl6\nl7\n");
  CSearchResult first = MakeRow("hit", "3", file, "x = hit;");
  first.m_nMatchStart = 4;
  first.m_nMatchEnd = 6;
  CSearchResult second = MakeRow("l7", "7", file, "l7");
  CSearchListView* view = Open(WriteList(QStringLiteral("p.kls"), {first, second}));
  ASSERT_NE(view, nullptr);
  // Columns are memory-only: give the loaded row its match again.
  CSearchResult* row = view->GetDocument()->Rows().GetAt(0);
  row->m_nMatchStart = 4;
  row->m_nMatchEnd = 6;
  auto* preview = view->findChild<QTextBrowser*>(QStringLiteral("preview"));
  ASSERT_NE(preview, nullptr);
  SelectRows(view, {1}, 1);
  ASSERT_TRUE(PreviewShows(preview, QStringLiteral("l7")));
  SelectRows(view, {0}, 0);
  ASSERT_TRUE(PreviewShows(preview, QStringLiteral("x = hit;")));
  const QString text = preview->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("l1")));
  EXPECT_TRUE(text.contains(QStringLiteral("l6")));  // three lines either side
  EXPECT_FALSE(text.contains(QStringLiteral("l7")));
  QTextCursor found = preview->document()->find(QStringLiteral("hit"));
  ASSERT_FALSE(found.isNull());
  found.setPosition(found.selectionStart() + 1);  // the format of the hit's own characters
  EXPECT_EQ(found.charFormat().background().color(), QColor(0xFF, 0xD7, 0x00));
  EXPECT_FALSE(preview->document()->find(QStringLiteral("x =")).charFormat().background().style() ==
               Qt::SolidPattern);

  // The line column draws the hit's range of the shown text.
  int start = -1, end = -1;
  for (int c = 0; c < view->Model()->columnCount(); ++c) {
    auto* delegate = dynamic_cast<CHitHighlightDelegate*>(view->List()->itemDelegateForColumn(c));
    if (!delegate) continue;
    EXPECT_TRUE(delegate->HitRange(view->Model()->index(0, c), &start, &end));
    EXPECT_FALSE(delegate->HitRange(view->Model()->index(1, c), &start, &end));
    EXPECT_TRUE(delegate->HitRange(view->Model()->index(0, c), &start, &end));
  }
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 7);

  // Switched off in the View menu.
  ASSERT_TRUE(Enabled(ID_VIEW_PREVIEW));
  Run(ID_VIEW_PREVIEW);
  EXPECT_FALSE(preview->isVisible());
  Run(ID_VIEW_PREVIEW);

  SelectRows(view, {0}, 0);
  ASSERT_TRUE(Enabled(ID_COPY_FULL_PATH));
  Run(ID_COPY_FULL_PATH);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), file);
}

namespace {

// The characters of the preview drawn on the hit's colour.
QString HighlightedText(QTextBrowser* preview) {
  QString hit;
  for (QTextBlock block = preview->document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().background().color() == QColor(0xFF, 0xD7, 0x00)) hit += it.fragment().text();
  return hit;
}

}  // namespace

// A saved list keeps no columns: the row highlight and the preview find the
// hit again in the line from the list's conditions, as the jump does (the
// whole word, not the same letters inside another; a pattern over a
// double-byte character), and show none where the line holds no hit.
TEST_F(ViewsTest, SavedListHighlightsAndPreviewsTheHitFoundAgainInItsLine) {
  // CP932 lines: "x \x82\xA0xdev_err DEV_ERR" and "a \x95\x5C\x8E\xA6 b" (a 表示 b).
  const std::string first = WriteFile(QStringLiteral("one.c"), "l1\nx \xE3\x81\x82xdev_err DEV_ERR\nl3\n");
  const std::string second = WriteFile(QStringLiteral("two.c"), "a \xE8\xA1\xA8\xE7\xA4\xBA b\n");
  CSearchCond word;
  word.m_strKeyword = "dev_err";
  word.m_nWholeWord = 1;
  word.m_nIgnoreCase = 1;
  CSearchCond pattern;
  pattern.m_strKeyword = "\x95\x5C.";  // 表 and any one character
  pattern.m_nRegex = 1;
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"),
                                         {MakeRow("DEV_ERR", "2", first, "x \x82\xA0xdev_err DEV_ERR"),
                                          MakeRow("\x95\x5C\x8E\xA6", "1", second, "a \x95\x5C\x8E\xA6 b"),
                                          MakeRow("zz", "3", first, "l3")},
                                         {word, pattern}));
  ASSERT_NE(view, nullptr);
  CHitHighlightDelegate* delegate = nullptr;
  int lineColumn = -1;
  for (int c = 0; c < view->Model()->columnCount() && !delegate; ++c)
    if ((delegate = dynamic_cast<CHitHighlightDelegate*>(view->List()->itemDelegateForColumn(c)))) lineColumn = c;
  ASSERT_NE(delegate, nullptr);
  auto* preview = view->findChild<QTextBrowser*>(QStringLiteral("preview"));
  ASSERT_NE(preview, nullptr);

  const struct {
    int row;
    bool found;
    int start, end;  // shown characters
    const char* hit;  // UTF-8
    const char* line;
  } cases[] = {
      {0, true, 12, 19, "DEV_ERR", "x \xE3\x81\x82xdev_err DEV_ERR"},
      {1, true, 2, 4, "\xE8\xA1\xA8\xE7\xA4\xBA", "a \xE8\xA1\xA8\xE7\xA4\xBA b"},
      {2, false, -1, -1, "", "l3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    int start = -1, end = -1;
    EXPECT_EQ(delegate->HitRange(view->Model()->index(c.row, lineColumn), &start, &end), c.found);
    if (c.found) {
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(end, c.end);
    }
    SelectRows(view, {c.row}, c.row);
    ASSERT_TRUE(PreviewShows(preview, QString::fromUtf8(c.line)));
    EXPECT_EQ(HighlightedText(preview), QString::fromUtf8(c.hit));
  }
  EXPECT_TRUE(m_messages.empty());
}

// Resting on a list window's title shows what its search was; a list read
// from a file shows what the file holds and names it. Below the title the
// list keeps its own tips.
TEST_F(ViewsTest, TitleTipShowsTheConditionsOfAListReadFromAFile) {
  CSearchCond condition;
  condition.m_strKeyword = "<dev_err>";
  condition.m_nWholeWord = 1;
  const std::string path = WriteList(QStringLiteral("k.kls"), {MakeRow("x", "1", "/none", "x")}, {condition});
  Frame()->show();
  CSearchListView* view = Open(path);
  ASSERT_NE(view, nullptr);
  QWidget* frame = view->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  QCoreApplication::processEvents();
  const int titleBottom = view->mapTo(frame, QPoint(0, 0)).y();
  ASSERT_GT(titleBottom, 4);

  // The tip shown after resting at a point, with another tip up before.
  auto tipAt = [&](QPoint at) {
    QToolTip::showText(frame->mapToGlobal(at), QStringLiteral("before"), frame);
    QHelpEvent event(QEvent::ToolTip, at, frame->mapToGlobal(at));
    QCoreApplication::sendEvent(frame, &event);
    return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
  };
  const QString tip = tipAt(QPoint(frame->width() / 3, titleBottom / 2));
  EXPECT_TRUE(tip.startsWith(QString::fromUtf8("ｷｰﾜｰﾄﾞ:\n    <dev_err>  単\n"))) << tip.toStdString();
  EXPECT_TRUE(tip.endsWith(QString::fromUtf8("一覧ﾌｧｲﾙ: ") + QString::fromStdString(path))) << tip.toStdString();
  EXPECT_EQ(tip, ToQString(view->TitleTip()));
  EXPECT_FALSE(tipAt(QPoint(frame->width() / 3, titleBottom + 5)).contains(QStringLiteral("dev_err")));
  QToolTip::hideText();
}

// The preview's Japanese lines are as high as its ASCII lines, so that the
// lines around a hit do not jump apart where a fallback font draws kana.
TEST_F(ViewsTest, PreviewLinesHaveOneHeight) {
  // UTF-8 file: "abc", "日本語", "d テスト", "xyz".
  const std::string file = WriteFile(QStringLiteral("j.txt"),
                                     "abc\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\nd \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\nxyz\n");
  CSearchListView* view = Open(WriteList(QStringLiteral("j.kls"), {MakeRow("xyz", "4", file, "xyz")}));
  ASSERT_NE(view, nullptr);
  Frame()->show();
  auto* preview = view->findChild<QTextBrowser*>(QStringLiteral("preview"));
  ASSERT_NE(preview, nullptr);
  SelectRows(view, {0}, 0);
  ASSERT_TRUE(PreviewShows(preview, QStringLiteral("xyz")));
  QCoreApplication::processEvents();
  std::vector<qreal> heights;
  for (QTextBlock block = preview->document()->begin(); block.isValid(); block = block.next())
    for (int i = 0; block.layout() && i < block.layout()->lineCount(); ++i)
      heights.push_back(block.layout()->lineAt(i).height());
  ASSERT_EQ(heights.size(), 4u);
  for (qreal height : heights) EXPECT_EQ(height, heights[0]);
}
