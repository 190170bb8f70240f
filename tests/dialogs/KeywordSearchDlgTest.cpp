// The keyword search dialog's rules: mixed selections, three-state boxes,
// the text file kind, validation, label editing and condition sets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <fstream>

#include "dialogs/CConditionRow.h"
#include "dialogs/CKeywordSearchDlg.h"
#include "framework/MessageBox.h"
#include "framework/Prompts.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "platform/CodePage.h"
#include "ControlLookup.h"

namespace {

std::unique_ptr<CSearchCond> Cond(const char* keyword, int wholeWord = 0, int ignoreWidth = 0) {
  auto c = std::make_unique<CSearchCond>();
  c->m_strKeyword = keyword;
  c->m_nWholeWord = wholeWord;
  c->m_nIgnoreWidth = ignoreWidth;
  return c;
}

class KeywordSearchDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    m_conditions.push_back(Cond("beta", 0, 1));
    m_conditions.push_back(Cond("alpha", 1, 0));
  }
  // Shows the dialog (which fills it) with the given kind.
  void Open(int fileKind = 1) {
    m_dialog = std::make_unique<CKeywordSearchDlg>(nullptr, &m_conditions);
    m_dialog->m_strFolder = platform::CodePage::FromUtf8(m_dir.path().toStdString());
    m_dialog->m_nFileKind = fileKind;
    m_dialog->m_strFileMask = "*.log";
    m_dialog->m_nMaxFileSize = m_maxFileSize;
    m_dialog->m_bIgnoreFiles = m_ignoreFiles;
    m_dialog->m_bSkipHidden = m_skipHidden;
    m_dialog->show();
    m_list = Control<QTreeWidget>(m_dialog.get(), 1032);
  }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) rows << m_list->topLevelItem(i)->text(0);
    return rows;
  }
  void Select(std::initializer_list<int> rows) {
    m_list->clearSelection();
    for (int r : rows) m_list->topLevelItem(r)->setSelected(true);
  }
  QCheckBox* Box(unsigned id) { return Control<QCheckBox>(m_dialog.get(), id); }

  QTemporaryDir m_dir;
  std::uint64_t m_maxFileSize = 0;
  bool m_ignoreFiles = false;
  bool m_skipHidden = false;
  CKeywordSearchDlg::Conditions m_conditions;
  std::unique_ptr<CKeywordSearchDlg> m_dialog;
  QTreeWidget* m_list = nullptr;
  std::vector<std::string> m_messages;
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned) {
    m_messages.push_back(platform::CodePage::ToUtf8(text));
    return IDOK;
  }};
};

TEST_F(KeywordSearchDlgTest, OpensSortedWithTheCreatorsMaskOnTopAndNothingSelected) {
  Open();
  EXPECT_EQ(Rows(), (QStringList{"alpha", "beta"}));
  EXPECT_EQ(Control<QLabel>(m_dialog.get(), 1045)->text(), "2");
  auto* masks = Control<QComboBox>(m_dialog.get(), 1017);
  EXPECT_EQ(masks->itemText(0), "*.log");
  EXPECT_EQ(masks->count(), 7);
  EXPECT_EQ(Control<QComboBox>(m_dialog.get(), 1018)->count(), 4);
  EXPECT_FALSE(Control<QLineEdit>(m_dialog.get(), 1023)->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(m_dialog.get(), 1003)->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(m_dialog.get(), 1002)->isEnabled());
}

TEST_F(KeywordSearchDlgTest, MixedSelectionShowsIndeterminateBoxesAndUpdateKeepsThem) {
  Open();
  Select({0, 1});
  auto* keyword = Control<QLineEdit>(m_dialog.get(), 1023);
  EXPECT_FALSE(keyword->isEnabled());  // the keywords differ
  EXPECT_EQ(Box(1016)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(Box(1013)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(Box(1010)->checkState(), Qt::Unchecked);
  // Clicks cycle checked, mixed, unchecked: from mixed, two reach checked.
  Box(1013)->click();
  EXPECT_EQ(Box(1013)->checkState(), Qt::Unchecked);
  Box(1013)->click();
  EXPECT_EQ(Box(1013)->checkState(), Qt::Checked);
  Box(1010)->click();
  Control<QPushButton>(m_dialog.get(), 1002)->click();
  EXPECT_EQ(m_conditions.size(), 2u);  // the creator's list is untouched before OK
  m_dialog->accept();
  ASSERT_EQ(m_conditions.size(), 2u);
  EXPECT_EQ(m_conditions[0]->m_strKeyword, "alpha");
  EXPECT_EQ(m_conditions[0]->m_nWholeWord, 1);
  EXPECT_EQ(m_conditions[1]->m_nWholeWord, 0);
  for (const auto& c : m_conditions) {
    EXPECT_EQ(c->m_nIgnoreWidth, 1);
    EXPECT_EQ(c->m_nIgnoreCase, 1);
  }
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(KeywordSearchDlgTest, TextFilesNeverSkipComments) {
  m_conditions[1]->m_nSkipComments = 1;
  Open(1);
  Select({0});
  EXPECT_EQ(Box(1009)->checkState(), Qt::Checked);
  EXPECT_TRUE(Box(1009)->isEnabled());
  auto* kind = Control<QComboBox>(m_dialog.get(), 1018);
  kind->setCurrentIndex(0);
  emit kind->activated(0);
  EXPECT_EQ(Control<QComboBox>(m_dialog.get(), 1017)->currentText(), "*.*");
  EXPECT_EQ(Box(1009)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(Box(1009)->isEnabled());
}

TEST_F(KeywordSearchDlgTest, ValidationKeepsTheDialogOpen) {
  Open();
  struct Case {
    QString folder, mask;
    bool clearRows;
    const char* message;
  } cases[] = {
      {"  ", "*.*", false, "検索するフォルダを指定して下さい。"},
      {m_dir.path() + "/missing", "*.*", false, "指定されたフォルダが存在しません。"},
      {m_dir.path(), " ", false, "検索するファイルを指定して下さい。"},
      {m_dir.path(), "*.*", true, "検索条件を指定して下さい。"},
  };
  for (const Case& c : cases) {
    m_messages.clear();
    Control<QLineEdit>(m_dialog.get(), 1022)->setText(c.folder);
    Control<QComboBox>(m_dialog.get(), 1017)->setEditText(c.mask);
    if (c.clearRows) m_list->clear();
    m_dialog->accept();
    EXPECT_EQ(m_messages, std::vector<std::string>{c.message}) << c.message;
    EXPECT_EQ(m_dialog->result(), 0);
    EXPECT_EQ(m_conditions.size(), 2u);
  }
}

// A typed character without a CP932 form would become '?' (a wildcard in
// masks): refused where it is typed, and no search starts.
TEST_F(KeywordSearchDlgTest, TextWithoutCp932FormIsRefused) {
  const char* const kRefused = "Shift_JIS (CP932) で表せない文字が含まれています。";
  const QString emoji = QString::fromUtf8("key\xF0\x9F\x98\x80");
  Open();
  // A new row typed with it goes; an existing row keeps its keyword.
  m_dialog->OnAdd();
  m_dialog->OnLabelEdited(2, emoji);
  m_dialog->OnLabelEdited(0, emoji);
  EXPECT_EQ(Rows(), (QStringList{"alpha", "beta"}));
  EXPECT_EQ(Control<QLabel>(m_dialog.get(), 1045)->text(), "2");
  // Update with it changes nothing.
  Select({0});
  Control<QLineEdit>(m_dialog.get(), 1023)->setText(emoji);
  m_dialog->OnUpdate();
  EXPECT_EQ(Rows(), (QStringList{"alpha", "beta"}));
  // A mask with it keeps the dialog open.
  Control<QComboBox>(m_dialog.get(), 1017)->setEditText(QString::fromUtf8("*.\xF0\x9F\x98\x80"));
  m_dialog->accept();
  EXPECT_EQ(m_dialog->result(), 0);
  EXPECT_EQ(m_messages, (std::vector<std::string>(4, kRefused)));
  ASSERT_EQ(m_conditions.size(), 2u);
  EXPECT_EQ(m_conditions[0]->m_strKeyword, "beta");  // what was passed in, untouched

  // Full-width and half-width Japanese have CP932 forms and are taken (the
  // refused keyword, still in the edit, is typed back first: it would be
  // refused again when the selection moves).
  Control<QLineEdit>(m_dialog.get(), 1023)->setText("alpha");
  m_messages.clear();
  m_dialog->OnLabelEdited(0, QString::fromUtf8("表ｶﾅ"));
  EXPECT_TRUE(m_messages.empty());
  EXPECT_EQ(Rows().front(), QString::fromUtf8("表ｶﾅ"));
}

TEST_F(KeywordSearchDlgTest, RelativeFolderBecomesAbsolute) {
  Open();
  QString old = QDir::currentPath();
  QDir::setCurrent(m_dir.path());
  QDir(m_dir.path()).mkdir("sub");
  Control<QLineEdit>(m_dialog.get(), 1022)->setText("sub");
  m_dialog->accept();
  QDir::setCurrent(old);
  EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
  EXPECT_EQ(platform::CodePage::ToUtf8(m_dialog->m_strFolder), (m_dir.path() + "/sub").toStdString());
}

TEST_F(KeywordSearchDlgTest, AddedRowLeftEmptyGoesAndTypedRowGetsACondition) {
  Open();
  m_dialog->OnAdd();
  m_dialog->OnLabelEdited(2, QString());
  EXPECT_EQ(Rows(), (QStringList{"alpha", "beta"}));
  m_dialog->OnAdd();
  m_dialog->OnLabelEdited(2, "gamma");
  EXPECT_EQ(Rows(), (QStringList{"alpha", "beta", "gamma"}));
  EXPECT_EQ(Control<QLabel>(m_dialog.get(), 1045)->text(), "3");
  m_dialog->accept();
  ASSERT_EQ(m_conditions.size(), 3u);
  EXPECT_EQ(m_conditions[2]->GetOptionString(), "00000000");
}

TEST_F(KeywordSearchDlgTest, ConditionSetRoundTripSortsAndDropsDuplicates) {
  const std::string path = (m_dir.path() + "/set.csv").toStdString();
  std::ofstream(path) << "\"b\",0,0,0,0,0,0\r\n\"a\",0,1,0,0,0,2\r\n\"a\",0,0,0,0,0,0\r\n\"B\",0,0,0,0,0,0\r\nshort,1\r\n";
  SetFileDialogResponder([&](const FileDialogRequest&, QString& chosen) {
    chosen = QString::fromStdString(path);
    return true;
  });
  Open();
  m_dialog->OnLoad();
  QStringList rows = Rows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], "a");
  EXPECT_EQ(QStringList({rows[1], rows[2]}).contains("b") && QStringList({rows[1], rows[2]}).contains("B"), true);
  m_dialog->OnSave();
  m_dialog->OnLoad();
  EXPECT_EQ(Rows().size(), 3);
  SetFileDialogResponder(nullptr);
  m_dialog->accept();
  ASSERT_EQ(m_conditions.size(), 3u);
  EXPECT_EQ(m_conditions[0]->m_nWholeWord, 1);
  EXPECT_EQ(m_conditions[0]->m_nOutputWord, 2);
}

// A box ticked for the selected rows is theirs as soon as the user moves on:
// to another row, to a new row, to OK or to saving the set.
TEST_F(KeywordSearchDlgTest, TickedOptionIsNotDroppedWithoutUpdate) {
  const std::string path = (m_dir.path() + "/set.csv").toStdString();
  SetFileDialogResponder([&](const FileDialogRequest&, QString& chosen) {
    chosen = QString::fromStdString(path);
    return true;
  });
  Open();
  EXPECT_EQ(m_list->topLevelItem(0)->text(1), QString::fromUtf8("単"));  // alpha: whole word
  EXPECT_EQ(m_list->topLevelItem(1)->text(1), QString::fromUtf8("全"));  // beta: ignore width

  Select({0});
  Box(1010)->click();  // alpha ignores case
  Select({1});
  EXPECT_EQ(m_list->topLevelItem(0)->text(1), QString::fromUtf8("単 大"));
  Box(1015)->click();  // beta is a wildcard, then a new row is added
  m_dialog->OnAdd();
  m_dialog->OnLabelEdited(2, "gamma");
  Select({0});
  EXPECT_EQ(Box(1010)->checkState(), Qt::Checked);
  Control<QComboBox>(m_dialog.get(), 1020)->setCurrentIndex(kOutputNextWord);
  m_dialog->OnSave();
  std::ifstream saved(path);
  std::string first;
  std::getline(saved, first);
  EXPECT_EQ(first, "alpha,0,1,1,0,0,1\r");

  Select({2});
  Box(1013)->click();  // gamma ignores width, and OK is pressed at once
  m_dialog->accept();
  SetFileDialogResponder(nullptr);
  ASSERT_EQ(m_conditions.size(), 3u);
  EXPECT_EQ(m_conditions[0]->GetOptionString(), "11010000");
  EXPECT_EQ(m_conditions[1]->GetOptionString(), "00100100");
  EXPECT_EQ(m_conditions[2]->GetOptionString(), "00100000");
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(KeywordSearchDlgTest, CancelLeavesTheConditionsUntouched) {
  CSearchCond* first = m_conditions[0].get();
  Open();
  Select({0});
  Control<QPushButton>(m_dialog.get(), 1003)->click();
  m_dialog->reject();
  ASSERT_EQ(m_conditions.size(), 2u);
  EXPECT_EQ(m_conditions[0].get(), first);
}

}  // namespace

namespace {

TEST_F(KeywordSearchDlgTest, RegularExpressionRowsDisableWidthAndRefuseBadPatterns) {
  Open();
  Select({1});  // beta, width folding on
  auto* regex = Box(1020);
  ASSERT_TRUE(regex->isEnabled());
  EXPECT_EQ(regex->checkState(), Qt::Unchecked);
  EXPECT_TRUE(Box(1013)->isEnabled());
  regex->click();
  EXPECT_EQ(regex->checkState(), Qt::Checked);
  EXPECT_FALSE(Box(1013)->isEnabled());
  EXPECT_FALSE(Box(1015)->isEnabled());
  EXPECT_EQ(Box(1013)->toolTip().toStdString(), "正規表現には全角／半角の同一視は使えません。");
  // A pattern that does not compile is refused where it is given, naming the place.
  auto* keyword = Control<QLineEdit>(m_dialog.get(), 1023);
  keyword->setText("be(ta");
  Control<QPushButton>(m_dialog.get(), 1002)->click();
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0], "正規表現 be(ta に誤りがあります。\nmissing closing parenthesis（位置 5）");
  EXPECT_EQ(Rows(), (QStringList{"alpha", "beta"}));
  m_messages.clear();
  keyword->setText("be.a");
  Control<QPushButton>(m_dialog.get(), 1002)->click();
  EXPECT_TRUE(m_messages.empty());
  m_dialog->accept();
  ASSERT_EQ(m_conditions.size(), 2u);
  EXPECT_EQ(m_conditions[1]->m_strKeyword, "be.a");
  EXPECT_EQ(m_conditions[1]->m_nRegex, 1);
  EXPECT_EQ(m_conditions[1]->m_nIgnoreWidth, 0);  // the width box is off for a pattern
  EXPECT_EQ(CConditionRow::OptionMarks(*m_conditions[1]), QString::fromUtf8("正"));
  // A row of another kind enables the boxes again.
  Open();
  Select({0});
  EXPECT_TRUE(Box(1013)->isEnabled());
  EXPECT_TRUE(Box(1013)->toolTip().isEmpty());
}

}  // namespace

// The size limit takes the command line's syntax; anything else keeps the
// dialog open with one message and the limit it had.
TEST_F(KeywordSearchDlgTest, SizeLimitTakesTheCommandLinesSizesAndRefusesOthers) {
  const std::string refused = platform::CodePage::ToUtf8(LoadString(ids::BadSizeLimit));
  struct Case {
    const char* typed;
    bool taken;
    std::uint64_t bytes;
  } cases[] = {
      {"", true, 0},
      {"4096", true, 4096},
      {" 64k ", true, 64u << 10},
      {"10M", true, 10u << 20},
      {"2G", true, std::uint64_t{2} << 30},
      {"0", false, 0},
      {"12Q", false, 0},
      {"-1", false, 0},
      {"1.5M", false, 0},
      {"M", false, 0},
      {"\xEF\xBC\x91\xEF\xBC\x90M", false, 0},  // full-width digits
  };
  m_maxFileSize = 3u << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    auto* field = Control<QLineEdit>(m_dialog.get(), 1062);
    EXPECT_EQ(field->text(), "3M");
    field->setText(QString::fromUtf8(c.typed));
    m_messages.clear();
    m_dialog->accept();
    if (c.taken) {
      EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
      EXPECT_TRUE(m_messages.empty());
      EXPECT_EQ(m_dialog->m_nMaxFileSize, c.bytes);
    } else {
      EXPECT_EQ(m_dialog->result(), 0);
      EXPECT_EQ(m_messages, std::vector<std::string>{refused});
      EXPECT_EQ(m_dialog->m_nMaxFileSize, 3u << 20);
    }
  }
}

// The line beside it states the View menu's exclusions and cannot be edited.
TEST_F(KeywordSearchDlgTest, ViewExclusionsLineStatesTheViewMenusSwitches) {
  const struct {
    bool ignoreFiles, skipHidden;
    const char* text;
  } cases[] = {
      {false, false, "表示ﾒﾆｭｰの除外: なし"},
      {true, false, "表示ﾒﾆｭｰの除外: .gitignore に従う"},
      {false, true, "表示ﾒﾆｭｰの除外: 隠しﾌｧｲﾙを除く"},
      {true, true, "表示ﾒﾆｭｰの除外: .gitignore に従う, 隠しﾌｧｲﾙを除く"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    m_ignoreFiles = c.ignoreFiles;
    m_skipHidden = c.skipHidden;
    Open();
    auto* line = Control<QLineEdit>(m_dialog.get(), 1063);
    EXPECT_EQ(line->text(), QString::fromUtf8(c.text));
    EXPECT_TRUE(line->isReadOnly());
  }
}
