// The multi-replace condition dialog: candidate rows and the file list taken
// from a result list, the check box following the replacement, sorting, and
// OK with and without checked rows.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CSearchResult.h"
#include "platform/CodePage.h"
#include "replace/CMultiReplaceDlg.h"
#include "replace/MultiReplaceInput.h"
#include "views/CCellEdit.h"
#include "views/CCellEditListCtrl.h"
#include "ControlLookup.h"

namespace {

// A result list as rows of (found text, file).
class ResultRows {
 public:
  ResultRows(std::initializer_list<std::pair<std::string, std::string>> rows) {
    for (const auto& [name, file] : rows) {
      auto result = std::make_unique<CSearchResult>();
      result->m_strName = name;
      result->m_strFile = file;
      m_pointers.push_back(result.get());
      m_rows.push_back(std::move(result));
    }
  }
  const std::vector<CSearchResult*>& Pointers() const { return m_pointers; }

 private:
  std::vector<std::unique_ptr<CSearchResult>> m_rows;
  std::vector<CSearchResult*> m_pointers;
};

class MultiReplaceDlgTest : public testing::Test {
 protected:
  void Open(const ResultRows& rows) {
    m_dialog = std::make_unique<CMultiReplaceDlg>(nullptr, rows.Pointers());
    m_list = Control<CCellEditListCtrl>(m_dialog.get(), 1032);
    m_tester = std::make_unique<QAbstractItemModelTester>(m_list->model());
    m_dialog->show();
    m_dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
  }
  // Each row as "find>replacement" with "[x]" when checked.
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = m_list->topLevelItem(i);
      rows << item->text(0) + ">" + item->text(1) + (item->checkState(0) == Qt::Checked ? "[x]" : "");
    }
    return rows;
  }
  void Select(int row) { m_list->setCurrentItem(m_list->topLevelItem(row)); }
  QLineEdit* Field(unsigned id) { return Control<QLineEdit>(m_dialog.get(), id); }
  void Update(const QString& replacement) {
    Field(1058)->setText(replacement);
    QTest::mouseClick(Control<QPushButton>(m_dialog.get(), 1002), Qt::LeftButton);
  }

  std::unique_ptr<CMultiReplaceDlg> m_dialog;
  CCellEditListCtrl* m_list = nullptr;
  std::unique_ptr<QAbstractItemModelTester> m_tester;
  std::vector<std::string> m_messages;
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned style) {
    EXPECT_EQ(style, unsigned(MB_OK));
    m_messages.push_back(text);
    return IDOK;
  }};
};

TEST_F(MultiReplaceDlgTest, OneRowPerSpellingAndEachFileOnce) {
  // Not existing files: paths that differ in case stay apart unless the file
  // system shows them as one file (see the next test).
  ResultRows rows{{"name", "/src/a.c"}, {"name", "/src/b.c"}, {"", "/src/skipped.c"}, {"NAME", "/src/c.c"},
                  {"name", "/src/a.c"}, {"name", "/src/c.c"}, {"\x83\x41", "/src/b.c"}};
  Open(rows);
  EXPECT_EQ(Rows(), (QStringList{"name>name", "NAME>NAME", QString::fromUtf8("ア>ア")}));
  EXPECT_EQ(m_dialog->Files(), (std::vector<std::string>{"/src/a.c", "/src/b.c", "/src/c.c"}));
  EXPECT_EQ(Control<QLabel>(m_dialog.get(), 1045)->text(), QStringLiteral("3"));
  EXPECT_EQ(m_dialog->windowTitle(), QString::fromUtf8("ﾏﾙﾁ置換"));
  EXPECT_EQ(m_list->headerItem()->text(0), QString::fromUtf8("検索する文字列"));
  EXPECT_EQ(m_list->headerItem()->text(1), QString::fromUtf8("置換する文字列"));
  // Nothing selected yet: empty fields, no update.
  EXPECT_TRUE(Field(1057)->text().isEmpty());
  EXPECT_TRUE(Field(1057)->isReadOnly());
  EXPECT_FALSE(Field(1058)->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(m_dialog.get(), 1002)->isEnabled());
}

TEST(MultiReplaceInputTest, PathsDifferingInCaseAreOneFileOnlyWhenTheFileSystemSaysSo) {
  QTemporaryDir dir;
  for (const char* name : {"Upper.c", "upper.c", "only.c"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A second name for only.c that differs in case: a link, as a
  // case-insensitive file system would show it.
  ASSERT_TRUE(QFile::link(dir.filePath("only.c"), dir.filePath("ONLY.c")));
  const std::string base = platform::CodePage::FromUtf8(dir.path().toStdString()) + "/";
  ResultRows rows{{"x", base + "Upper.c"}, {"x", base + "upper.c"}, {"x", base + "only.c"},
                  {"x", base + "ONLY.c"}, {"x", base + "ONLY.c"}, {"x", base + "Upper.c"}};
  MultiReplaceInput input = CollectMultiReplaceInput(rows.Pointers());
  EXPECT_EQ(input.m_files, (std::vector<std::string>{base + "Upper.c", base + "upper.c", base + "only.c"}));
  EXPECT_EQ(input.m_finds, (std::vector<std::string>{"x"}));
  // The trail byte of a double-byte character is not a letter: ア (83 41)
  // and ツ (83 61) never fold together.
  EXPECT_FALSE(IsSameReplaceFile("\x83\x41.c", "\x83\x61.c"));
}

TEST_F(MultiReplaceDlgTest, TheCheckBoxFollowsWhetherTheReplacementChangesAnything) {
  ResultRows rows{{"alpha", "/f"}, {"beta", "/f"}};
  Open(rows);
  Select(1);
  EXPECT_EQ(Field(1057)->text(), QStringLiteral("beta"));
  EXPECT_EQ(Field(1058)->text(), QStringLiteral("beta"));
  EXPECT_TRUE(Field(1058)->isEnabled());

  Update("gamma");
  EXPECT_EQ(Rows(), (QStringList{"alpha>alpha", "beta>gamma[x]"}));
  Update("beta");
  EXPECT_EQ(Rows(), (QStringList{"alpha>alpha", "beta>beta"}));

  // An unchanged replacement leaves a box ticked by hand alone.
  m_list->topLevelItem(1)->setCheckState(0, Qt::Checked);
  Update("beta");
  EXPECT_EQ(Rows(), (QStringList{"alpha>alpha", "beta>beta[x]"}));

  // The same through the cell: the list holds the text, the row follows.
  CCellEdit* edit = m_list->BeginCellEdit(0, 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "omega");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Rows(), (QStringList{"alpha>omega[x]", "beta>beta[x]"}));
  EXPECT_EQ(Field(1058)->text(), QStringLiteral("omega"));  // the edited row is selected

  // A cancelled edit changes nothing.
  edit = m_list->BeginCellEdit(0, 1);
  QTest::keyClicks(edit, "alpha");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(Rows(), (QStringList{"alpha>omega[x]", "beta>beta[x]"}));

  // Set back in the cell: unticked.
  edit = m_list->BeginCellEdit(0, 1);
  QTest::keyClicks(edit, "alpha");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Rows(), (QStringList{"alpha>alpha", "beta>beta[x]"}));
}

TEST_F(MultiReplaceDlgTest, EachColumnSortsWithItsOwnDirection) {
  ResultRows rows{{"b", "/f"}, {"C", "/f"}, {"a", "/f"}};
  Open(rows);
  Select(0);
  Update("z");  // b>z
  Select(2);
  Update("Y");  // a>Y
  auto click = [&](int column) {
    QHeaderView* header = m_list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  };
  click(0);
  EXPECT_EQ(Rows(), (QStringList{"a>Y[x]", "b>z[x]", "C>C"}));
  click(1);  // the second column's first click: ascending too
  EXPECT_EQ(Rows(), (QStringList{"C>C", "a>Y[x]", "b>z[x]"}));
  click(0);
  EXPECT_EQ(Rows(), (QStringList{"C>C", "b>z[x]", "a>Y[x]"}));
  click(1);
  EXPECT_EQ(Rows(), (QStringList{"b>z[x]", "a>Y[x]", "C>C"}));

  // A header click while a cell is edited ends the edit on its own row first.
  QTest::keyClicks(m_list->BeginCellEdit(0, 1), "x");
  click(0);
  EXPECT_EQ(Rows(), (QStringList{"a>Y[x]", "b>x[x]", "C>C"}));
}

TEST_F(MultiReplaceDlgTest, OkNeedsACheckedRowAndHandsOverCopiesInListOrder) {
  ResultRows rows{{"one", "/f"}, {"two", "/g"}, {"three", "/f"}};
  Open(rows);
  auto* ok = Control<QPushButton>(m_dialog.get(), 1);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(m_messages, (std::vector<std::string>{LoadString(ids::NoReplaceChecked)}));
  EXPECT_EQ(platform::CodePage::ToUtf8(m_messages.front()), "置換する文字列が１つも選択されていません。");
  EXPECT_TRUE(m_dialog->isVisible());
  EXPECT_EQ(m_dialog->result(), QDialog::Rejected);

  // Checked by hand with the replacement equal to the search string counts.
  m_list->topLevelItem(2)->setCheckState(0, Qt::Checked);
  Select(0);
  Update("1");
  m_messages.clear();
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_TRUE(m_messages.empty());
  EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
  const auto& chosen = m_dialog->CheckedConditions();
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0]->m_strFind, "one");
  EXPECT_EQ(chosen[0]->m_strReplace, "1");
  EXPECT_EQ(chosen[1]->m_strFind, "three");
  EXPECT_EQ(chosen[1]->m_strReplace, "three");
  EXPECT_EQ(m_dialog->Files(), (std::vector<std::string>{"/f", "/g"}));
}

}  // namespace
