#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <memory>

#include "DialogAnswers.h"
#include "ReplaceTestSupport.h"
#include "framework/AfxIds.h"
#include "framework/CDocument.h"
#include "framework/CView.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CReplaceCond.h"
#include "replace/CDiffViewDlg.h"
#include "replace/CSaveReplacedDlg.h"
#include "model/CSearchResult.h"
#include "model/DocKind.h"
#include "replace/CReplaceConfirmDlg.h"
#include "replace/MultiReplace.h"
#include "textview/CEditTextDoc.h"
#include "textview/CEditTextView.h"

namespace {

using Dlg = CReplaceConfirmDlg;

// Three files walked in the order a, c, b: a CP932 file with CR LF line ends
// and a double-byte character (second byte 0x5C) before the first hit, a file
// without any occurrence, and a UTF-8 file with LF line ends.
const char kTextA[] = "表 foo bar\r\nxfoo foo_ foo\r\n\r\n表示 bar\r\n";
const char kTextB[] = "日本 foo\n表示\nbar foo\n";
const char kTextC[] = "nothing here\r\n";

class ReplaceWalkTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    WriteBytes(Path("a.txt"), Cp932(kTextA));
    WriteBytes(Path("b.txt"), kTextB);
    WriteBytes(Path("c.txt"), kTextC);
    // The replacement of foo holds foo as a whole word: it must not be found again.
    AddCondition("foo", "[foo]");
    AddCondition("bar", "BAZ");
    AddCondition(Cp932("表示"), Cp932("表記"));
  }

  std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(QString::fromUtf8(name)).toStdString(); }
  // The paths as a result list holds them (CP932).
  std::vector<std::string> Files(std::initializer_list<const char*> names) const {
    std::vector<std::string> files;
    for (const char* name : names) files.push_back(Cp932(Path(name).c_str()));
    return files;
  }
  void AddCondition(const std::string& find, const std::string& replace) {
    auto cond = std::make_unique<CReplaceCond>();
    cond->m_strFind = find;
    cond->m_strReplace = replace;
    m_conditions.push_back(std::move(cond));
  }
  std::vector<const CReplaceCond*> Conditions() const {
    std::vector<const CReplaceCond*> out;
    for (const auto& cond : m_conditions) out.push_back(cond.get());
    return out;
  }
  CEditTextView* ViewOf(const char* name) const {
    CDocument* doc = m_app.FindOpenDocument(kDocKindEditText, Path(name));
    return doc ? dynamic_cast<CEditTextView*>(doc->GetFirstView()) : nullptr;
  }
  QString Selected(const char* name) const {
    CEditTextView* view = ViewOf(name);
    return view ? view->Editor()->textCursor().selectedText() : QString();
  }
  static std::string Field(QDialog& dialog, unsigned id) { return FromQString(Control<QLineEdit>(&dialog, id)->text()); }
  static void Click(QDialog& dialog, unsigned id) { Control<QAbstractButton>(&dialog, id)->click(); }
  static std::pair<std::string, std::string> Counts(QDialog& dialog) {
    return {Field(dialog, Dlg::IDC_FOUND_COUNT), Field(dialog, Dlg::IDC_REPLACED_COUNT)};
  }
  std::vector<ShownMessage> MessagesWithStyle(unsigned style) const {
    std::vector<ShownMessage> out;
    for (const ShownMessage& m : m_messages.shown)
      if (m.style == style) out.push_back(m);
    return out;
  }

  QTemporaryDir m_dir;
  TextApp m_app;
  MessageRecorder m_messages;
  DialogAnswers m_modal;
  std::vector<std::unique_ptr<CReplaceCond>> m_conditions;
};

using Pair = std::pair<std::string, std::string>;

TEST_F(ReplaceWalkTest, ReplacesSkipsAndReplacesAllThenSavesInPlaceWithEncodingAndLineEndsKept) {
  m_modal.modal.push_back([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), QString::number(Dlg::IDD));
    // The first hit is behind a double-byte character: byte columns 3-5.
    EXPECT_EQ(Field(d, Dlg::IDC_FILE), Cp932(Path("a.txt").c_str()));
    EXPECT_EQ(Field(d, Dlg::IDC_FOUND_TEXT), "foo");
    EXPECT_EQ(Field(d, Dlg::IDC_REPLACE_TEXT), "[foo]");
    EXPECT_EQ(Counts(d), Pair("1", "0"));
    EXPECT_EQ(Selected("a.txt"), QStringLiteral("foo"));

    // Two conditions in one line, left to right; the search goes on behind "[foo]".
    Click(d, Dlg::IDC_REPLACE_NEXT);
    EXPECT_EQ(Field(d, Dlg::IDC_FOUND_TEXT), "bar");
    EXPECT_EQ(Selected("a.txt"), QStringLiteral("bar"));
    EXPECT_EQ(Counts(d), Pair("2", "1"));
    EXPECT_TRUE(Control<QPushButton>(&d, Dlg::IDC_FIND_NEXT)->isEnabled());

    // Skipped: counted as found, not replaced. Only the last foo of line 2 is a word.
    Click(d, Dlg::IDC_FIND_NEXT);
    EXPECT_EQ(Counts(d), Pair("3", "1"));
    QTextCursor cursor = ViewOf("a.txt")->Editor()->textCursor();
    EXPECT_EQ(cursor.blockNumber(), 1);
    EXPECT_EQ(cursor.selectionStart() - cursor.block().position(), 10);

    // An edited replacement is for this occurrence only.
    Control<QLineEdit>(&d, Dlg::IDC_REPLACE_TEXT)->setText(QStringLiteral("{foo}"));
    Click(d, Dlg::IDC_REPLACE_NEXT);
    EXPECT_EQ(Field(d, Dlg::IDC_FOUND_TEXT), Cp932("表示"));
    EXPECT_EQ(Field(d, Dlg::IDC_REPLACE_TEXT), Cp932("表記"));

    Click(d, Dlg::IDC_REPLACE_ALL);
    EXPECT_EQ(Counts(d), Pair("9", "8"));
    // The file without an occurrence was opened unseen and closed again.
    EXPECT_EQ(m_app.FindOpenDocument(kDocKindEditText, Path("c.txt")), nullptr);
    return d.result();
  });
  m_modal.modal.push_back([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), QStringLiteral("116"));
    Click(d, IDOK_CONTROL);
    return d.result();
  });

  ReplaceInFiles(m_app, Files({"a.txt", "c.txt", "b.txt"}), Conditions(), Cp932(m_dir.path().toUtf8().constData()),
                 m_app.Frame());

  EXPECT_EQ(m_modal.shown, (QStringList{QStringLiteral("115"), QStringLiteral("116")}));
  ASSERT_EQ(m_messages.shown.size(), 1u);
  EXPECT_EQ(m_messages.shown[0].text, Cp932("見つかった 9 箇所中、8 箇所の置換を行いました。"));
  EXPECT_EQ(m_messages.shown[0].style, static_cast<unsigned>(MB_ICONINFORMATION));
  EXPECT_EQ(ReadBytes(Path("a.txt")), Cp932("表 [foo] bar\r\nxfoo foo_ {foo}\r\n\r\n表記 BAZ\r\n"));
  EXPECT_EQ(ReadBytes(Path("b.txt")), "日本 [foo]\n表記\nBAZ [foo]\n");
  EXPECT_EQ(ReadBytes(Path("c.txt")), kTextC);
  for (const char* name : {"a.txt", "b.txt"}) {
    CDocument* doc = m_app.FindOpenDocument(kDocKindEditText, Path(name));
    ASSERT_NE(doc, nullptr) << name;
    EXPECT_FALSE(doc->IsModified()) << name;
  }
}

TEST_F(ReplaceWalkTest, CancelAfterAReplacementLeavesTheUndoableEditUnsaved) {
  m_modal.modal.push_back([&](QDialog& d) {
    Click(d, Dlg::IDC_REPLACE_NEXT);
    Click(d, IDCANCEL_CONTROL);
    return d.result();
  });
  ReplaceInFiles(m_app, Files({"a.txt", "b.txt"}), Conditions(), "", m_app.Frame());

  // No summary and no save dialog.
  EXPECT_EQ(m_modal.shown, QStringList{QStringLiteral("115")});
  EXPECT_TRUE(m_messages.shown.empty());
  EXPECT_EQ(ReadBytes(Path("a.txt")), Cp932(kTextA));
  CEditTextView* view = ViewOf("a.txt");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetDocument()->IsModified());
  QTextDocument* text = view->Editor()->document();
  EXPECT_EQ(text->firstBlock().text(), QString::fromUtf8("表 [foo] bar"));
  text->undo();
  EXPECT_EQ(text->firstBlock().text(), QString::fromUtf8("表 foo bar"));
}

TEST_F(ReplaceWalkTest, CancelDuringReplaceAllStopsAtTheNextStep) {
  m_modal.modal.push_back([&](QDialog& d) {
    // The click waits in the queue until the walk lets events through.
    QMetaObject::invokeMethod(Control<QPushButton>(&d, IDCANCEL_CONTROL), "click", Qt::QueuedConnection);
    Click(d, Dlg::IDC_REPLACE_ALL);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(Counts(d), Pair("1", "1"));
    return d.result();
  });
  ReplaceInFiles(m_app, Files({"a.txt", "b.txt"}), Conditions(), "", m_app.Frame());
  EXPECT_EQ(m_modal.shown.size(), 1);
  EXPECT_TRUE(m_messages.shown.empty());
}

TEST_F(ReplaceWalkTest, FileThatCannotBeOpenedIsOfferedForRetryAndSkippedOnCancel) {
  m_modal.modal.push_back([&](QDialog& d) {
    EXPECT_EQ(Field(d, Dlg::IDC_FILE), Cp932(Path("a.txt").c_str()));
    Click(d, IDCANCEL_CONTROL);
    return d.result();
  });
  // The framework's own file message comes first each time; the walk's
  // question is the Retry/Cancel one.
  m_messages.answers = {IDOK, IDRETRY, IDOK, IDCANCEL};
  ReplaceInFiles(m_app, Files({"gone.txt", "a.txt"}), Conditions(), "", m_app.Frame());
  const std::vector<ShownMessage> asked = MessagesWithStyle(MB_RETRYCANCEL | MB_ICONEXCLAMATION);
  ASSERT_EQ(asked.size(), 2u);
  for (const ShownMessage& m : asked)
    EXPECT_EQ(m.text, FormatString(ids::ReplaceCannotOpen, {"gone.txt"}));
}

TEST_F(ReplaceWalkTest, OpenDocumentIsSearchedAsEditedAndNeverClosed) {
  // The file holds foo; its open document no longer does.
  CDocument* doc = m_app.OpenDocumentOfKind(kDocKindEditText, Path("b.txt"), true);
  ASSERT_NE(doc, nullptr);
  auto* text = dynamic_cast<CEditTextDoc*>(doc);
  ASSERT_NE(text, nullptr);
  text->TextDocument()->setPlainText(QStringLiteral("nothing\nleft"));
  ASSERT_TRUE(doc->IsModified());

  ReplaceInFiles(m_app, Files({"c.txt", "b.txt"}), Conditions(), "", m_app.Frame());

  // Nothing found: ended before it was seen, the message and no save dialog.
  EXPECT_TRUE(m_modal.shown.empty());
  ASSERT_EQ(m_messages.shown.size(), 1u);
  EXPECT_EQ(m_messages.shown[0].text, LoadString(ids::NothingToReplace));
  EXPECT_EQ(m_app.FindOpenDocument(kDocKindEditText, Path("b.txt")), doc);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(m_app.FindOpenDocument(kDocKindEditText, Path("c.txt")), nullptr);
}

TEST_F(ReplaceWalkTest, ReplacedFilesGoIntoANewFolderAndTheOriginalsStay) {
  m_modal.modal.push_back([&](QDialog& d) {
    Click(d, Dlg::IDC_REPLACE_ALL);
    return d.result();
  });
  const std::string out = QDir(m_dir.path()).filePath(QStringLiteral("out/sub")).toStdString();
  m_modal.modal.push_back([&](QDialog& d) {
    Click(d, 1063);
    Control<QLineEdit>(&d, 1022)->setText(QString::fromStdString(out));
    Click(d, IDOK_CONTROL);
    return d.result();
  });
  m_messages.answers = {IDOK, IDOK};  // the summary, then: create the folder
  ReplaceInFiles(m_app, Files({"a.txt", "b.txt"}), Conditions(), "", m_app.Frame());

  EXPECT_EQ(ReadBytes(out + "/a.txt"), Cp932("表 [foo] BAZ\r\nxfoo foo_ [foo]\r\n\r\n表記 BAZ\r\n"));
  EXPECT_EQ(ReadBytes(out + "/b.txt"), "日本 [foo]\n表記\nBAZ [foo]\n");
  EXPECT_EQ(ReadBytes(Path("a.txt")), Cp932(kTextA));
  EXPECT_EQ(ReadBytes(Path("b.txt")), kTextB);
  // The documents now stand for the saved copies.
  EXPECT_NE(m_app.FindOpenDocument(kDocKindEditText, out + "/a.txt"), nullptr);
  EXPECT_EQ(m_app.FindOpenDocument(kDocKindEditText, Path("a.txt")), nullptr);
}

TEST_F(ReplaceWalkTest, EngineThatCannotBePreparedLeavesOnlyCancel) {
  m_conditions.clear();
  m_modal.modal.push_back([&](QDialog& d) {
    for (unsigned id : {Dlg::IDC_FIND_NEXT, Dlg::IDC_REPLACE_NEXT, Dlg::IDC_REPLACE_ALL})
      EXPECT_FALSE(Control<QPushButton>(&d, id)->isEnabled()) << id;
    EXPECT_FALSE(Control<QLineEdit>(&d, Dlg::IDC_REPLACE_TEXT)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(&d, IDCANCEL_CONTROL)->isEnabled());
    Click(d, IDCANCEL_CONTROL);
    return d.result();
  });
  ReplaceInFiles(m_app, Files({"a.txt"}), Conditions(), "", m_app.Frame());
  ASSERT_EQ(m_messages.shown.size(), 1u);
  EXPECT_EQ(m_messages.shown[0].text, LoadString(ids::ReplaceSearchError));
  EXPECT_EQ(m_messages.shown[0].style, static_cast<unsigned>(MB_ICONSTOP));
  EXPECT_EQ(m_modal.shown.size(), 1);
}

// In UTF-8 and UTF-16 files a search for "〓" finds only a real one, not a
// character without a Shift-JIS form; a replacement holding a byte that is no
// character there (0x80) goes in only as "?", and only when the user agrees,
// asked once per file.
TEST_F(ReplaceWalkTest, UnicodeFilesGetOnlyWhatTheyHoldAndCanHold) {
  const std::string utf8 = "\xF0\x9F\x98\x80 \xE3\x80\x93 \xE2\x80\x94 x\nx\n";  // 😀 〓 — x / x
  WriteBytes(Path("u8.txt"), utf8);
  WriteBytes(Path("u16.txt"), std::string("\xFF\xFE" "x\0 \0\x13\x30\n\0", 10));  // x 〓
  m_conditions.clear();
  AddCondition(Cp932("〓"), "G");
  AddCondition("x", "y\x80");
  m_messages.answers = {IDCANCEL, IDOK};
  m_modal.modal.push_back([&](QDialog& d) {
    Click(d, Dlg::IDC_REPLACE_ALL);
    return d.result();
  });
  m_modal.modal.push_back([&](QDialog& d) {
    Click(d, IDOK_CONTROL);
    return d.result();
  });
  ReplaceInFiles(m_app, Files({"u8.txt", "u16.txt"}), Conditions(), "", m_app.Frame());

  const std::vector<ShownMessage> asked = MessagesWithStyle(MB_OKCANCEL | MB_ICONEXCLAMATION);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[0].text.find(Cp932(Path("u8.txt").c_str())), std::string::npos);
  EXPECT_NE(asked[1].text.find(Cp932(Path("u16.txt").c_str())), std::string::npos);
  EXPECT_EQ(ReadBytes(Path("u8.txt")), "\xF0\x9F\x98\x80 G \xE2\x80\x94 x\nx\n");
  EXPECT_EQ(ReadBytes(Path("u16.txt")), std::string("\xFF\xFE" "y\0?\0 \0G\0\n\0", 12));
  const std::vector<ShownMessage> summary = MessagesWithStyle(MB_ICONINFORMATION);
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0].text, Cp932("見つかった 5 箇所中、3 箇所の置換を行いました。"));
}

TEST_F(ReplaceWalkTest, DialogMovesOffTheSelectedOccurrence) {
  m_modal.modal.push_back([&](QDialog& d) -> int {
    QPlainTextEdit* edit = ViewOf("a.txt")->Editor();
    auto selection = [edit] {
      QRect r = edit->cursorRect();
      r.moveTopLeft(edit->viewport()->mapToGlobal(r.topLeft()));
      return r;
    };
    // Put the dialog right over the line; the next occurrence is in it too.
    d.move(selection().topLeft() - QPoint(40, 4));
    EXPECT_TRUE(d.frameGeometry().intersects(selection()));
    Click(d, Dlg::IDC_FIND_NEXT);
    EXPECT_EQ(Selected("a.txt"), QStringLiteral("bar"));
    EXPECT_FALSE(d.frameGeometry().intersects(selection()));
    Click(d, IDCANCEL_CONTROL);
    return d.result();
  });
  ReplaceInFiles(m_app, Files({"a.txt"}), Conditions(), "", m_app.Frame());
}

// In a long file the text scrolls to clear the next occurrence and the
// dialog stays under the user's pointer, so a second click on the same
// button lands on it again.
TEST_F(ReplaceWalkTest, DialogKeepsItsPlaceWhenTheTextCanScrollInstead) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += i == 200 || i == 201 ? "x foo\n" : "line\n";
  WriteBytes(Path("long.txt"), text);
  m_modal.modal.push_back([&](QDialog& d) -> int {
    QPlainTextEdit* edit = ViewOf("long.txt")->Editor();
    auto selection = [edit] {
      QRect r = edit->cursorRect();
      r.moveTopLeft(edit->viewport()->mapToGlobal(r.topLeft()));
      return r;
    };
    d.move(selection().topLeft() - QPoint(40, 4));
    const QPoint placed = d.pos();
    Click(d, Dlg::IDC_FIND_NEXT);
    EXPECT_EQ(edit->textCursor().blockNumber(), 201);
    EXPECT_FALSE(d.frameGeometry().intersects(selection()));
    EXPECT_TRUE(edit->viewport()->rect().contains(edit->cursorRect()));
    EXPECT_EQ(d.pos(), placed);
    Click(d, IDCANCEL_CONTROL);
    return d.result();
  });
  ReplaceInFiles(m_app, Files({"long.txt"}), Conditions(), "", m_app.Frame());
}

TEST_F(ReplaceWalkTest, CommandWalksTheCheckedStringsOverTheResultFiles) {
  // Rows as a keyword list holds them: a repeated file, and a row without a
  // found text whose file is not walked.
  std::vector<std::unique_ptr<CSearchResult>> rows;
  for (auto [name, file] : std::initializer_list<std::pair<const char*, const char*>>{
           {"foo", "a.txt"}, {"bar", "b.txt"}, {"foo", "a.txt"}, {"", "c.txt"}}) {
    rows.push_back(std::make_unique<CSearchResult>());
    rows.back()->m_strName = name;
    rows.back()->m_strFile = Cp932(Path(file).c_str());
  }
  std::vector<CSearchResult*> results;
  for (const auto& row : rows) results.push_back(row.get());

  m_modal.modal.push_back([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), QStringLiteral("107"));
    auto* list = Control<QTreeWidget>(&d, 1032);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == QStringLiteral("foo")) list->setCurrentItem(list->topLevelItem(i));
    Control<QLineEdit>(&d, 1058)->setText(QStringLiteral("[foo]"));
    Click(d, 1002);
    Click(d, IDOK_CONTROL);
    return d.result();
  });
  m_modal.modal.push_back([&](QDialog& d) {
    // Only foo is checked: bar is neither shown nor replaced.
    Click(d, Dlg::IDC_REPLACE_ALL);
    return d.result();
  });
  RunMultiReplace(m_app, results, "", m_app.Frame());

  EXPECT_EQ(m_modal.shown, (QStringList{QStringLiteral("107"), QStringLiteral("115"), QStringLiteral("116")}));
  ASSERT_EQ(m_messages.shown.size(), 1u);
  EXPECT_EQ(m_messages.shown[0].text, Cp932("見つかった 4 箇所中、4 箇所の置換を行いました。"));
  // The save dialog was cancelled: the documents stay open and modified.
  for (const char* name : {"a.txt", "b.txt"}) {
    CEditTextView* view = ViewOf(name);
    ASSERT_NE(view, nullptr) << name;
    EXPECT_TRUE(view->GetDocument()->IsModified()) << name;
  }
  EXPECT_EQ(ViewOf("b.txt")->Editor()->document()->toPlainText(), QString::fromUtf8("日本 [foo]\n表示\nbar [foo]\n"));
}

}  // namespace

namespace {

// 差分を表示 in the save dialog shows every changed file's unified diff, as
// the command line's dry run prints it, and writes nothing.
TEST_F(ReplaceWalkTest, SaveDialogShowsTheDiffBeforeWritingAnything) {
  m_conditions.clear();
  AddCondition("bar", "BAZ");
  m_modal.modal.push_back([&](QDialog& d) {
    Click(d, Dlg::IDC_REPLACE_ALL);
    return d.result();
  });
  QString diff;
  m_modal.modal.push_back([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), QStringLiteral("116"));
    // The diff opens over the save dialog, before anything is saved.
    m_modal.modal.push_back([&](QDialog& view) {
      EXPECT_EQ(view.objectName(), QString::number(CDiffViewDlg::IDD));
      diff = static_cast<CDiffViewDlg&>(view).Text();
      EXPECT_EQ(ReadBytes(Path("a.txt")), Cp932(kTextA));
      view.reject();
      return view.result();
    });
    Control<QPushButton>(&d, CSaveReplacedDlg::IDC_SHOW_DIFF)->click();
    Click(d, IDCANCEL_CONTROL);
    return d.result();
  });
  ReplaceInFiles(m_app, Files({"a.txt", "b.txt"}), Conditions(), "", m_app.Frame());
  const QString a = QString::fromStdString(Path("a.txt")), b = QString::fromStdString(Path("b.txt"));
  EXPECT_EQ(diff, "--- " + a + "\n+++ " + a + "\n@@ -1,4 +1,4 @@\n-表 foo bar\n+表 foo BAZ\n xfoo foo_ foo\n \n-表示 bar\n+表示 BAZ\n" +
                      "--- " + b + "\n+++ " + b + "\n@@ -1,3 +1,3 @@\n 日本 foo\n 表示\n-bar foo\n+BAZ foo\n");
  EXPECT_EQ(ReadBytes(Path("a.txt")), Cp932(kTextA));
  EXPECT_EQ(ReadBytes(Path("b.txt")), kTextB);
}

}  // namespace
