/*
 * Drives CEditTextView as a user would: documents open from temporary files through a
 * CDocTemplate, commands go through OnCmdMsg and dialog buttons are clicked. Modal dialogs are
 * answered by lambdas queued in m_modal and taken in order, an empty queue cancels, and every
 * message box must be a plain OK box whose text is recorded. Find and replace, the status and
 * encoding panes, jumps to lines and columns, printing, the line-number gutter and line heights
 * are covered.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <deque>
#include <fstream>

#include "framework/Resource.h"
#include "framework/AfxIds.h"
#include "framework/CDocTemplate.h"
#include "framework/CFindReplaceDialog.h"
#include "framework/CWinApp.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "textview/CCaretEndRule.h"
#include "textview/CEditTextDoc.h"
#include "textview/CEditTextView.h"
#include "textview/CNumberedTextEdit.h"
#include "ControlLookup.h"

namespace {

class TextViewTest : public testing::Test {
 protected:
  // Forget clears what CCaretEndRule remembers of the last selection, so one test's caret end
  // cannot leak into the next; the previous modal responder is kept for TearDown.
  void SetUp() override {
    CCaretEndRule::Forget();
    m_previousModal = SetModalResponder([this](QDialog& dialog) {
      // With nothing queued the dialog is cancelled, which is how the print test declines its
      // first print.
      if (m_modal.empty()) return static_cast<int>(QDialog::Rejected);
      auto answer = std::move(m_modal.front());
      m_modal.pop_front();
      return answer(dialog);
    });
  }
  void TearDown() override {
    // Dialogs and documents are closed and deferred deletions flushed while the test's responders
    // are still installed, before the previous modal responder comes back.
    m_app.CloseFindReplace();
    for (CDocument* doc : m_app.AllDocuments()) m_app.CloseDocument(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetModalResponder(std::move(m_previousModal));
  }

  // Opens bytes as a text document and returns its view.
  CEditTextView* Open(const std::string& bytes) {
    // The counter gives each file its own name (t1.txt, t2.txt, …), so one test can hold several
    // documents.
    std::string path = m_dir.filePath(QStringLiteral("t%1.txt").arg(++m_files)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    CDocument* doc = m_template.OpenDocumentFile(path, true);
    EXPECT_NE(doc, nullptr);
    auto* view = doc ? dynamic_cast<CEditTextView*>(doc->GetFirstView()) : nullptr;
    if (view) view->resize(600, 400);
    return view;
  }
  // The anchor goes to from and the caret to to, so from > to leaves the caret at the selection's
  // start, as after shift+left.
  static void Select(CEditTextView* view, int from, int to) {
    QTextCursor cursor = view->Editor()->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    view->Editor()->setTextCursor(cursor);
  }
  static std::pair<int, int> Selection(CEditTextView* view) {
    QTextCursor cursor = view->Editor()->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
  }
  // The replace field exists only in the replace dialog, so it is filled only when found.
  CFindReplaceDialog* ShowFind(CEditTextView* view, unsigned command, const char* what, const char* with = "") {
    view->OnCmdMsg(command, nullptr);
    CFindReplaceDialog* dialog = m_app.FindDialog();
    Control<QLineEdit>(dialog, IDC_FIND_WHAT)->setText(QString::fromUtf8(what));
    if (auto* replace = FindControl<QLineEdit>(dialog, IDC_REPLACE_WITH)) replace->setText(QString::fromUtf8(with));
    return dialog;
  }

  CWinApp m_app;
  CDocTemplate m_template{IDR_EDITTEXT, [] { return new CEditTextDoc; }, [] { return new CEditTextView; }};
  QTemporaryDir m_dir;
  int m_files = 0;
  std::vector<std::string> m_messages;
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned style) {
    m_messages.push_back(text);
    EXPECT_EQ(style, unsigned{MB_OK});
    return IDOK;
  }};
  std::deque<std::function<int(QDialog&)>> m_modal;
  ModalResponder m_previousModal;
};

// With the caret at 7, a case-insensitive "ONE" finds 8–11 and 16–19, wraps once to 0–3, and the
// fourth click, back at the start point, shows not-found and keeps 0–3.
TEST_F(TextViewTest, FindRunsToTheEndThenOnceFromTheTopToWhereItBegan) {
  CEditTextView* view = Open("one two one two one");
  Select(view, 7, 7);
  CFindReplaceDialog* dialog = ShowFind(view, ID_EDIT_FIND, "ONE");
  Control<QCheckBox>(dialog, IDC_MATCH_CASE)->setChecked(false);
  auto* next = Control<QPushButton>(dialog, IDC_FIND_NEXT);
  const std::pair<int, int> expected[] = {{8, 11}, {16, 19}, {0, 3}};
  for (auto range : expected) {
    next->click();
    EXPECT_EQ(Selection(view), range);
  }
  EXPECT_TRUE(m_messages.empty());
  // The run ends where it began: nothing more, and the next search is fresh.
  next->click();
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0], FormatString(IDS_TEXT_NOT_FOUND, {"ONE"}));
  EXPECT_EQ(Selection(view), std::make_pair(0, 3));
  view->OnCmdMsg(ID_EDIT_REPEAT, nullptr);  // F3 starts a new run from here
  EXPECT_EQ(Selection(view), std::make_pair(8, 11));

  // Match case finds nothing in lower-case text.
  Control<QCheckBox>(dialog, IDC_MATCH_CASE)->setChecked(true);
  next->click();
  EXPECT_EQ(m_messages.size(), 2u);
}

// Every original occurrence must be replaced exactly once though the replacement contains the find
// string, whether the caret starts mid-text or at 0; one closing not-found and a single undo step
// restoring the text are checked too.
TEST_F(TextViewTest, ReplaceAllReplacesEachOccurrenceOnceEvenWhenTheReplacementHoldsIt) {
  struct Case {
    const char* text;
    int caret;
    const char* what;
    const char* with;
    const char* result;
  } cases[] = {
      {"a-a-a", 2, "a", "aa", "aa-aa-aa"},
      {"a-a-a", 0, "a", "aa", "aa-aa-aa"},
      {"x\nab ab\nyab", 4, "ab", "[ab]", "x\n[ab] [ab]\ny[ab]"},
      {"日本語の本", 0, "本", "ほん本", "日ほん本語のほん本"},
  };
  for (const Case& c : cases) {
    m_messages.clear();
    CEditTextView* view = Open(FromQString(QString::fromUtf8(c.text)));
    Select(view, c.caret, c.caret);
    Control<QPushButton>(ShowFind(view, ID_EDIT_REPLACE, c.what, c.with), IDC_REPLACE_ALL)->click();
    EXPECT_EQ(view->Editor()->toPlainText(), QString::fromUtf8(c.result)) << c.text;
    EXPECT_EQ(m_messages.size(), 1u);  // the closing "not found"
    EXPECT_TRUE(view->GetDocument()->IsModified());
    // One undo step takes it all back.
    view->OnCmdMsg(ID_EDIT_UNDO, nullptr);
    EXPECT_EQ(view->Editor()->toPlainText(), QString::fromUtf8(c.text));
  }
}

// Under match case the selected "Cat" is not "cat", so the first Replace only moves to 4–7; the
// second replaces that with "cow" and selects the next match, 12–15.
TEST_F(TextViewTest, ReplaceChangesTheSelectionOnlyWhenItIsTheFindString) {
  CEditTextView* view = Open("Cat cat dog cat");
  Select(view, 0, 3);  // "Cat"
  CFindReplaceDialog* dialog = ShowFind(view, ID_EDIT_REPLACE, "cat", "cow");
  Control<QCheckBox>(dialog, IDC_MATCH_CASE)->setChecked(true);
  auto* replace = Control<QPushButton>(dialog, IDC_REPLACE);
  replace->click();  // "Cat" is not "cat" with match case: only the next one is found
  EXPECT_EQ(view->Editor()->toPlainText(), QStringLiteral("Cat cat dog cat"));
  EXPECT_EQ(Selection(view), std::make_pair(4, 7));
  replace->click();
  EXPECT_EQ(view->Editor()->toPlainText(), QStringLiteral("Cat cow dog cat"));
  EXPECT_EQ(Selection(view), std::make_pair(12, 15));
  EXPECT_TRUE(m_app.m_bFindStringGiven);
  EXPECT_EQ(m_app.m_strReplace, "cow");
}

TEST_F(TextViewTest, StatusPaneShowsTheCaretEndOfTheSelection) {
  CEditTextView* empty = Open("");
  EXPECT_EQ(empty->StatusText(), FormatString(IDS_TEXT_STATUS, {"1", "1", "1"}));
  CEditTextView* view = Open("first\nsecond word\nthird");
  Select(view, 17, 17);  // after "word"
  EXPECT_EQ(view->StatusText(), FormatString(IDS_TEXT_STATUS, {"2", "12", "3"}));
  Select(view, 17, 13);  // shift+left four times: the caret is at the start
  EXPECT_EQ(view->StatusText(), FormatString(IDS_TEXT_STATUS, {"2", "8", "3"}));
  Select(view, 13, 18);  // then extended to the right past the line end
  EXPECT_EQ(view->StatusText(), FormatString(IDS_TEXT_STATUS, {"3", "1", "3"}));
}

TEST_F(TextViewTest, JumpToLineChecksTheNumberAndCanGoToTheLastLine) {
  CEditTextView* view = Open("1\n2\n3\n4\n5");
  Select(view, 4, 5);  // on line 3
  struct Case {
    const char* typed;
    bool last;
    std::vector<std::string> messages;
    int line;  // 0: cancelled after the messages
  } cases[] = {
      {"4", false, {}, 4},
      {"abc", false, {LoadString(ids::ParseInt)}, 0},
      {"0", false, {FormatString(ids::ParseIntRange, {"1", "99999999"})}, 0},
      {"100000000", false, {FormatString(ids::ParseIntRange, {"1", "99999999"})}, 0},
      {"xyz", true, {}, 5},
  };
  for (const Case& c : cases) {
    m_messages.clear();
    QString initial;
    m_modal.push_back([&](QDialog& dialog) {
      EXPECT_EQ(dialog.objectName(), QString::number(IDD_JUMP_LINE));
      auto* number = Control<QLineEdit>(&dialog, IDC_LINE_NUMBER);
      initial = number->text();
      number->setText(QString::fromUtf8(c.typed));
      Control<QCheckBox>(&dialog, IDC_JUMP_LAST)->setChecked(c.last);
      EXPECT_EQ(number->isEnabled(), !c.last);
      Control<QPushButton>(&dialog, IDOK_CONTROL)->click();
      // A dialog still visible after OK means its check refused the input; it is then cancelled
      // instead of returning its result.
      return dialog.isVisible() ? static_cast<int>(QDialog::Rejected) : dialog.result();
    });
    Select(view, 4, 5);
    view->OnCmdMsg(ID_JUMP_TO_LINE, nullptr);
    EXPECT_EQ(initial, QStringLiteral("3")) << c.typed;
    EXPECT_EQ(m_messages, c.messages) << c.typed;
    if (c.line) {
      EXPECT_EQ(view->Editor()->textCursor().blockNumber() + 1, c.line) << c.typed;
      EXPECT_FALSE(view->Editor()->textCursor().hasSelection());
    } else {
      EXPECT_EQ(Selection(view), std::make_pair(4, 5)) << c.typed;
    }
  }
}

TEST_F(TextViewTest, PositioningFromOutsideUsesLinesAndCp932Columns) {
  // CP932 "aあb漢c": columns a 0, あ 1-2, b 3, 漢 4-5, c 6.
  CEditTextView* cp932 = Open("first\r\na\x82\xA0" "b\x8A\xBF" "c\r\nlast");
  EXPECT_TRUE(cp932->GoToLine(2));
  EXPECT_EQ(Selection(cp932), std::make_pair(6, 6));
  cp932->SelectColumns(2, 1, 5);  // あb漢
  EXPECT_EQ(cp932->Editor()->textCursor().selectedText(), QString::fromUtf8("あb漢"));
  EXPECT_FALSE(cp932->GoToLine(9));
  EXPECT_FALSE(cp932->Editor()->textCursor().hasSelection());

  // The same line in UTF-8, with a character that has no CP932 form (one placeholder, two bytes).
  CEditTextView* utf8 = Open("first\na\xE3\x81\x82" "b\xF0\x9F\x98\x80" "c\n");
  // The columns come from the CP932 form: a 0, あ 1–2, b 3, the emoji's placeholder 4–5, c 6;
  // GoToLine(3) on the empty line after the final LF lands at the end.
  utf8->SelectColumns(2, 3, 5);  // b and the emoji
  EXPECT_EQ(utf8->Editor()->textCursor().selectedText(), QString::fromUtf8("b😀"));
  EXPECT_TRUE(utf8->GoToLine(3));
  EXPECT_EQ(utf8->Editor()->textCursor().position(), utf8->Editor()->document()->characterCount() - 1);
}

TEST_F(TextViewTest, AJumpIntoALargeFileDoesNotWaitForTheWholeText) {
  std::string text;
  for (int i = 1; text.size() < 2 * 1024 * 1024; ++i) text += "line " + std::to_string(i) + "\r\n";
  CEditTextView* view = Open(text);
  CEditTextDoc* doc = view->GetDocument();
  ASSERT_TRUE(doc->IsLoading());
  ASSERT_TRUE(view->GoToLine(20));
  EXPECT_TRUE(doc->IsLoading());
  view->SelectColumns(25, 5, 6);
  EXPECT_EQ(view->Editor()->textCursor().selectedText(), QStringLiteral("25"));
  EXPECT_TRUE(view->Editor()->isReadOnly());
  EXPECT_TRUE(view->Editor()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  doc->FinishLoading();
  EXPECT_FALSE(view->Editor()->isReadOnly());
  EXPECT_EQ(view->Editor()->textCursor().selectedText(), QStringLiteral("25"));
  EXPECT_EQ(view->Editor()->textCursor().blockNumber(), 24);
  // A line past the end waits for the whole text, then removes the selection.
  EXPECT_FALSE(view->GoToLine(1000000));
  EXPECT_FALSE(view->Editor()->textCursor().hasSelection());
}

TEST_F(TextViewTest, PrintPreviewLaysOutPagesWithHalfInchMargins) {
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + "\t\x93\xFA\x96\x7B\r\n";
  CEditTextView* view = Open(text);
  int pages = 0;
  // The queued answer updates the preview and counts its pages before cancelling; the margins are
  // read from the application's printer afterwards.
  m_modal.push_back([&](QDialog& dialog) {
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    EXPECT_NE(preview, nullptr);
    if (preview) {
      preview->updatePreview();
      pages = preview->pageCount();
    }
    return static_cast<int>(QDialog::Rejected);
  });
  view->OnCmdMsg(ID_FILE_PRINT_PREVIEW, nullptr);
  EXPECT_GE(pages, 3);  // 300 lines at 14 points do not fit on two pages
  QMarginsF margins = m_app.Printer().pageLayout().margins(QPageLayout::Inch);
  EXPECT_NEAR(margins.left(), 0.5, 0.01);
  EXPECT_NEAR(margins.top(), 0.5, 0.01);
  EXPECT_NEAR(margins.right(), 0.5, 0.01);
  EXPECT_NEAR(margins.bottom(), 0.5, 0.01);
}

TEST_F(TextViewTest, PrintWritesThePagesToThePrinterTheUserChose) {
  CEditTextView* view = Open("first line\r\n\x93\xFA\x96\x7B\x8C\xEA\r\n");
  const QString pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
  // Printing goes to a PDF file; the first command has nothing queued and is cancelled, the second
  // is accepted and must write a file starting with the PDF header.
  m_app.Printer().setOutputFormat(QPrinter::PdfFormat);
  m_app.Printer().setOutputFileName(pdf);
  // Cancelled: nothing is printed.
  view->OnCmdMsg(ID_FILE_PRINT, nullptr);
  EXPECT_FALSE(QFile::exists(pdf));
  m_modal.push_back([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
  view->OnCmdMsg(ID_FILE_PRINT, nullptr);
  QFile printed(pdf);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.read(5) == "%PDF-");
}

TEST_F(TextViewTest, DeactivationClosesTheFindDialogAndEditingCommandsFollowTheSelection) {
  CEditTextView* view = Open("abc");
  view->OnCmdMsg(ID_EDIT_FIND, nullptr);
  QPointer<CFindReplaceDialog> dialog = m_app.FindDialog();
  ASSERT_NE(dialog, nullptr);
  // The application must drop the find dialog on deactivation; events and deferred deletions are
  // then processed so the QPointer is null or the dialog hidden.
  view->OnActivateView(false);
  EXPECT_EQ(m_app.FindDialog(), nullptr);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!dialog || !dialog->isVisible());

  // Cancel closes the dialog; the text it starts with is selected, so typing replaces it.
  m_app.m_strFind = "abc";
  view->OnCmdMsg(ID_EDIT_FIND, nullptr);
  dialog = m_app.FindDialog();
  EXPECT_EQ(Control<QLineEdit>(dialog, IDC_FIND_WHAT)->selectedText(), QStringLiteral("abc"));
  Control<QPushButton>(dialog, IDC_FIND_CANCEL)->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!dialog || !dialog->isVisible());
  EXPECT_EQ(m_app.FindDialog(), nullptr);

  struct Ui : CCmdUI {
    using CCmdUI::CCmdUI;
    // Ui keeps only what Enable was last told, so each lookup returns whether the view enables
    // that command.
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int) override {}
    void SetText(const std::string&) override {}
    bool enabled = false;
  };
  auto enabled = [&](unsigned id) {
    Ui ui(id);
    EXPECT_TRUE(view->OnCmdMsg(id, &ui));
    return ui.enabled;
  };
  // Copy needs a selection and Undo an earlier edit; clearing "ab" of "abc" leaves "c" and enables
  // Undo, which restores "abc".
  EXPECT_FALSE(enabled(ID_EDIT_COPY));
  EXPECT_FALSE(enabled(ID_EDIT_UNDO));
  Select(view, 0, 2);
  EXPECT_TRUE(enabled(ID_EDIT_COPY));
  view->OnCmdMsg(ID_EDIT_CLEAR, nullptr);
  EXPECT_EQ(view->Editor()->toPlainText(), QStringLiteral("c"));
  EXPECT_TRUE(enabled(ID_EDIT_UNDO));
  view->OnCmdMsg(ID_EDIT_UNDO, nullptr);
  EXPECT_EQ(view->Editor()->toPlainText(), QStringLiteral("abc"));
}

}  // namespace

// Line numbers are on at first; the switch turns them off in every text
// window, and a window opened later follows it.
TEST_F(TextViewTest, LineNumberGutterFollowsItsSwitch) {
  // Windows of the application's documents, as the program opens them.
  auto* shared = new CDocTemplate(IDR_EDITTEXT, [] { return new CEditTextDoc; }, [] { return new CEditTextView; });
  m_app.AddDocTemplate(shared);
  auto open = [&](const char* text) {
    std::string path = m_dir.filePath(QStringLiteral("t%1.txt").arg(++m_files)).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    CDocument* doc = shared->OpenDocumentFile(path, true);
    return doc ? dynamic_cast<CEditTextView*>(doc->GetFirstView()) : nullptr;
  };
  CEditTextView* first = open("a\nb\n");
  CEditTextView* second = open("c\n");
  ASSERT_TRUE(first && second);
  first->resize(600, 400);
  // The viewport's left edge is recorded with the gutter shown; hiding the numbers must move it
  // left and make the gutter width 0.
  const int left = first->Editor()->viewport()->geometry().left();
  EXPECT_TRUE(first->NumberedEditor()->LineNumbersShown());
  EXPECT_GT(first->NumberedEditor()->GutterWidth(), 0);
  EXPECT_GE(left, first->NumberedEditor()->GutterWidth());

  struct Ui : CCmdUI {
    using CCmdUI::CCmdUI;
    void Enable(bool) override {}
    void SetCheck(int check) override { checked = check; }
    void SetText(const std::string&) override {}
    int checked = -1;
  };
  // SetCheck gets 1 while numbers show and 0 once they are off; -1 means the view never called it.
  auto checked = [](CEditTextView* view) {
    Ui ui(ID_VIEW_LINE_NUMBERS);
    view->OnCmdMsg(ID_VIEW_LINE_NUMBERS, &ui);
    return ui.checked;
  };
  EXPECT_EQ(checked(first), 1);
  // One toggle in the first window turns numbers off in both, a window opened afterwards starts
  // without them, and a toggle in the second turns them back on in the first.
  first->OnCmdMsg(ID_VIEW_LINE_NUMBERS, nullptr);
  for (CEditTextView* view : {first, second}) {
    EXPECT_FALSE(view->NumberedEditor()->LineNumbersShown());
    EXPECT_EQ(view->NumberedEditor()->GutterWidth(), 0);
    EXPECT_EQ(checked(view), 0);
  }
  EXPECT_LT(first->Editor()->viewport()->geometry().left(), left);
  EXPECT_FALSE(open("d\n")->NumberedEditor()->LineNumbersShown());
  second->OnCmdMsg(ID_VIEW_LINE_NUMBERS, nullptr);
  EXPECT_TRUE(first->NumberedEditor()->LineNumbersShown());
}

TEST_F(TextViewTest, EncodingPaneNamesTheEncodingAndTheLineEnds) {
  // Each expected text names the encoding, noting a byte-order mark, then the line-end style; the
  // mixed file's text also names CR+LF, and a file with no line end has its own wording.
  const struct {
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"a\r\n\x82\xA0\r\n", "Shift_JIS ／ CR+LF"},
      {"\xEF\xBB\xBF" "a\n\xE3\x81\x82\n", "UTF-8 (BOM付き) ／ LF"},
      {"a\xE3\x81\x82\rb\r", "UTF-8 ／ CR"},
      {std::string("\xFF\xFE" "a\0\r\0\n\0", 8), "UTF-16LE (BOM付き) ／ CR+LF"},
      {"a\r\nb\nc", "Shift_JIS ／ 改行混在 (CR+LF で保存)"},
      {"abc", "Shift_JIS ／ 改行なし"},
  };
  for (const auto& c : cases) {
    CEditTextView* view = Open(c.bytes);
    // Loading is finished first so the whole file has been read before the pane text is taken.
    view->GetDocument()->FinishLoading();
    EXPECT_EQ(ToQString(view->EncodingText()), QString::fromUtf8(c.shown)) << c.shown;
  }
}

// The line numbers are drawn at the ASCII font's height, so a Japanese line
// laid out taller by a fallback font would walk them out of line.
TEST_F(TextViewTest, JapaneseAndAsciiLinesHaveOneHeight) {
  CEditTextView* view = Open("abc\r\n\x93\xfa\x96\x7b\x8c\xea\r\nd \x83\x65\x83\x58\x83\x67\r\nxyz\r\n");
  ASSERT_NE(view, nullptr);
  // Showing the view and processing events lets the layout run before heights are read; each
  // Japanese line must equal the first ASCII line's height exactly.
  view->show();
  QCoreApplication::processEvents();
  QTextDocument* text = view->Editor()->document();
  const qreal ascii = text->documentLayout()->blockBoundingRect(text->findBlockByNumber(0)).height();
  EXPECT_GT(ascii, 0);
  for (int line : {1, 2, 3})
    EXPECT_EQ(text->documentLayout()->blockBoundingRect(text->findBlockByNumber(line)).height(), ascii) << line;
}
