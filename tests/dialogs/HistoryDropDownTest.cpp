// The drop-downs of what was searched before: the folder edit and the mask
// box of both search dialogs, and the keyword dialog's keyword edit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "dialogs/CFuncSearchDlg.h"
#include "dialogs/CKeywordSearchDlg.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "platform/CodePage.h"
#include "ControlLookup.h"

// Named, as the dialog tests are compiled as one unit.
namespace history_drop_down {
namespace {

using Entries = std::vector<std::string>;

constexpr unsigned kFolderEdit = 1022, kMaskBox = 1017, kKeywordEdit = 1023;

// The arrow at the edit's right end; null when the edit has none shown.
QAction* Arrow(QLineEdit* edit) {
  for (QAction* action : edit->actions())
    if (action->isVisible()) return action;
  return nullptr;
}

// The entries the edit's drop-down shows once opened, as shown.
QStringList Shown(QLineEdit* edit) {
  QStringList texts;
  auto* menu = edit->findChild<QMenu*>();
  if (!menu || !menu->isVisible()) return texts;
  for (QAction* action : menu->actions()) texts << action->text();
  return texts;
}

void Choose(QLineEdit* edit, int entry) {
  auto* menu = edit->findChild<QMenu*>();
  ASSERT_TRUE(menu && menu->isVisible());
  menu->actions().at(entry)->trigger();
  menu->close();
}

QStringList Items(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

struct Histories {
  Entries folders, masks, keywords;
};

std::unique_ptr<QDialog> KeywordDialog(const std::string& folder, CKeywordSearchDlg::Conditions& conditions,
                                       const Histories& h) {
  auto* d = new CKeywordSearchDlg(nullptr, &conditions);
  d->m_strFolder = folder;
  d->m_strFileMask = "*.*";
  d->m_folderHistory = h.folders;
  d->m_maskHistory = h.masks;
  d->m_keywordHistory = h.keywords;
  return std::unique_ptr<QDialog>(d);
}

std::unique_ptr<QDialog> FunctionDialog(const std::string& folder, CKeywordSearchDlg::Conditions&,
                                        const Histories& h) {
  auto* d = new CFuncSearchDlg(CFuncSearchDlg::modeFunctionSearch);
  d->m_strFolder = folder;
  d->m_nFileKind = 1;
  d->m_strFileMask = "*.c;*.cpp;*.h";
  d->m_folderHistory = h.folders;
  d->m_maskHistory = h.masks;
  return std::unique_ptr<QDialog>(d);
}

using Factory = std::unique_ptr<QDialog> (*)(const std::string&, CKeywordSearchDlg::Conditions&, const Histories&);

class HistoryDropDownTest : public testing::TestWithParam<Factory> {
 protected:
  std::unique_ptr<QDialog> Open(const Histories& h) {
    auto d = GetParam()(platform::CodePage::FromUtf8(m_dir.path().toStdString()), m_conditions, h);
    d->show();
    QApplication::processEvents();
    return d;
  }

  QTemporaryDir m_dir;
  CKeywordSearchDlg::Conditions m_conditions;
  std::vector<std::string> m_messages;
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned) {
    m_messages.push_back(platform::CodePage::ToUtf8(text));
    return IDOK;
  }};
};

// Folders come back as chosen ('&' included, which a menu would take for an
// access key); masks used before come first, the standard ones after them
// without one that is already there in another case.
TEST_P(HistoryDropDownTest, FolderAndMaskOfferWhatWasSearchedBefore) {
  const std::string second = platform::CodePage::FromUtf8(m_dir.filePath("t&wo \xE8\xA1\xA8").toStdString());
  auto d = Open({{"/no/such/one", second}, {"*.log", "*.C;*.CPP;*.H"}, {}});
  auto* folder = Control<QLineEdit>(d.get(), kFolderEdit);
  auto* mask = Control<QComboBox>(d.get(), kMaskBox);
  ASSERT_TRUE(folder && mask);
  EXPECT_EQ(Items(mask), (QStringList{"*.log", "*.C;*.CPP;*.H", "*.frm;*.bas", "*.java;*.h", "*.txt", "*.csv", "*.*"}));

  QAction* arrow = Arrow(folder);
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(Shown(folder).isEmpty());
  arrow->trigger();
  EXPECT_EQ(Shown(folder), (QStringList{"/no/such/one", ToQString(second).replace("&", "&&")}));
  Choose(folder, 1);
  EXPECT_EQ(folder->text(), ToQString(second));

  // The keyboard opens it too, and the edit keeps its text until a choice.
  QTest::keyClick(folder, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(Shown(folder).size(), 2);
  EXPECT_EQ(folder->text(), ToQString(second));
  folder->findChild<QMenu*>()->close();
}

TEST_P(HistoryDropDownTest, NothingSearchedBeforeShowsNoArrowAndTheStandardMasks) {
  auto d = Open({});
  auto* folder = Control<QLineEdit>(d.get(), kFolderEdit);
  ASSERT_TRUE(folder);
  EXPECT_EQ(Arrow(folder), nullptr);
  QTest::keyClick(folder, Qt::Key_F4);
  EXPECT_TRUE(Shown(folder).isEmpty());
  EXPECT_EQ(Items(Control<QComboBox>(d.get(), kMaskBox)).size(), 6);
}

INSTANTIATE_TEST_SUITE_P(BothDialogs, HistoryDropDownTest, testing::Values(&KeywordDialog, &FunctionDialog),
                         [](const auto& info) { return info.index == 0 ? "Keyword" : "Function"; });

// A keyword chosen from the drop-down is the selected row's new keyword, as
// if typed; with no row selected the edit and its drop-down stay shut.
TEST(KeywordHistoryDropDown, ChosenKeywordReplacesTheSelectedRowsKeyword) {
  QTemporaryDir dir;
  CKeywordSearchDlg::Conditions conditions;
  conditions.push_back(std::make_unique<CSearchCond>());
  conditions.back()->m_strKeyword = "alpha";
  CKeywordSearchDlg d(nullptr, &conditions);
  d.m_strFolder = platform::CodePage::FromUtf8(dir.path().toStdString());
  d.m_keywordHistory = {"\x95\x5C\x8E\xA6", "gamma"};  // 表示
  d.show();
  auto* keyword = Control<QLineEdit>(&d, kKeywordEdit);
  auto* list = Control<QTreeWidget>(&d, 1032);
  ASSERT_TRUE(keyword && list);
  ASSERT_NE(Arrow(keyword), nullptr);
  Arrow(keyword)->trigger();
  EXPECT_TRUE(Shown(keyword).isEmpty());  // disabled: nothing selected

  list->topLevelItem(0)->setSelected(true);
  Arrow(keyword)->trigger();
  EXPECT_EQ(Shown(keyword), (QStringList{QString::fromUtf8("表示"), "gamma"}));
  Choose(keyword, 0);
  EXPECT_EQ(keyword->text(), QString::fromUtf8("表示"));
  d.accept();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(conditions.size(), 1u);
  EXPECT_EQ(conditions[0]->m_strKeyword, "\x95\x5C\x8E\xA6");
}

}  // namespace
}  // namespace history_drop_down

namespace history_drop_down {
namespace {

// A new row's keyword, typed in the list, is completed from the keywords
// searched before (any case, in the history's order); what is typed without
// choosing stays as typed.
TEST(KeywordHistoryDropDown, NewRowsKeywordIsCompletedFromTheHistory) {
  QTemporaryDir dir;
  CKeywordSearchDlg::Conditions conditions;
  CKeywordSearchDlg d(nullptr, &conditions);
  d.m_strFolder = platform::CodePage::FromUtf8(dir.path().toStdString());
  d.m_keywordHistory = {"Gamma_ray", "\x95\x5C\x8E\xA6", "gamma", "beta"};  // 表示
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));  // the completion list goes with the focus
  auto* list = Control<QTreeWidget>(&d, 1032);
  ASSERT_TRUE(list);
  const struct {
    const char* typed;  // UTF-8
    QStringList offered;
    bool chooseFirst;  // Down and Return in the completion list
    const char* row;
  } cases[] = {
      {"gam", {"Gamma_ray", "gamma"}, true, "Gamma_ray"},
      {"GAMMA", {"Gamma_ray", "gamma"}, false, "GAMMA"},
      {"\xE8\xA1\xA8", {QString::fromUtf8("\xE8\xA1\xA8\xE7\xA4\xBA")}, false, "\xE8\xA1\xA8"},
      {"zeta", {}, false, "zeta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    d.OnAdd();
    const int row = list->topLevelItemCount() - 1;
    auto* editor = qobject_cast<QLineEdit*>(list->itemWidget(list->topLevelItem(row), 0));
    ASSERT_NE(editor, nullptr);
    // Typed as an input method hands over text, which QTest's ASCII keys cannot.
    for (QChar ch : QString::fromUtf8(c.typed)) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(editor, &key);
    }
    QCompleter* completer = editor->completer();
    ASSERT_NE(completer, nullptr);
    QStringList offered;
    for (int i = 0; completer->popup()->isVisible() && i < completer->completionCount(); ++i) {
      completer->setCurrentRow(i);
      offered << completer->currentCompletion();
    }
    EXPECT_EQ(offered, c.offered);
    if (c.chooseFirst) {
      QTest::keyClick(completer->popup(), Qt::Key_Down);
      QTest::keyClick(completer->popup(), Qt::Key_Return);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    // The dialog is told of the edit once the list has let go of the editor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->topLevelItem(row)->text(0).isEmpty(); }, 5000));
    EXPECT_EQ(list->topLevelItem(row)->text(0), QString::fromUtf8(c.row));
  }
}

}  // namespace
}  // namespace history_drop_down
