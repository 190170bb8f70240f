// The mask boxes of both search dialogs: what is typed is searched as typed,
// and the exclude box shows and returns the application's exclude masks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "dialogs/CExcludeMaskBox.h"
#include "dialogs/CFuncSearchDlg.h"
#include "dialogs/CKeywordSearchDlg.h"
#include "framework/MessageBox.h"
#include "framework/QtText.h"
#include "platform/CodePage.h"
#include "ControlLookup.h"

namespace {

// Both dialogs must give their file mask combo box this same id, while the exclude box takes its
// id from CExcludeMaskBox. Either lookup below therefore works for whichever dialog the parameter
// builds.
constexpr unsigned kMaskBox = 1017;
constexpr unsigned kExcludeBox = CExcludeMaskBox::IDC_EXCLUDE_MASK;

// One of the two dialogs, filled as its creators fill it, with the members
// the test reads after OK.
struct Dialog {
  // The window owns the dialog, and the two lambdas capture its raw pointer. They may only be
  // called while the window is still alive.
  std::unique_ptr<QDialog> window;
  std::function<std::string()> mask, exclude;
};

// One condition with keyword "int" is pushed first, so the keyword dialog has a row and OK is not
// refused for an empty condition list.
Dialog KeywordDialog(const std::string& folder, CKeywordSearchDlg::Conditions& conditions,
                     const std::vector<std::string>& history, const std::string& exclude) {
  auto cond = std::make_unique<CSearchCond>();
  cond->m_strKeyword = "int";
  conditions.push_back(std::move(cond));
  auto* d = new CKeywordSearchDlg(nullptr, &conditions);
  d->m_strFolder = folder;
  d->m_strFileMask = "*.*";
  d->m_excludeHistory = history;
  d->m_strExcludeMask = exclude;
  return {std::unique_ptr<QDialog>(d), [d] { return d->m_strFileMask; }, [d] { return d->m_strExcludeMask; }};
}

// The conditions are unused here. The parameter exists so that both builders have the same
// signature and fit the suite's parameter type.
Dialog FunctionDialog(const std::string& folder, CKeywordSearchDlg::Conditions&,
                      const std::vector<std::string>& history, const std::string& exclude) {
  auto* d = new CFuncSearchDlg(CFuncSearchDlg::modeFunctionSearch);
  d->m_strFolder = folder;
  d->m_nFileKind = 1;
  d->m_strFileMask = "*.c;*.cpp;*.h";
  d->m_excludeHistory = history;
  d->m_strExcludeMask = exclude;
  return {std::unique_ptr<QDialog>(d), [d] { return d->m_strFileMask; }, [d] { return d->m_strExcludeMask; }};
}

// Replaces the box's text by typing, then leaves it with Tab, as a user does.
void Type(QComboBox* box, const QString& text) {
  // Selecting all and pressing Delete empties the edit before typing. The final Tab moves focus
  // away, so whatever the box does on leaving runs as it would for a user.
  box->setFocus();
  box->lineEdit()->selectAll();
  QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
  QTest::keyClicks(box->lineEdit(), text);
  QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
}

// The parameter is a builder function pointer, so each TEST_P runs once per dialog.
class MaskBoxesTest : public testing::TestWithParam<Dialog (*)(const std::string&, CKeywordSearchDlg::Conditions&,
                                                                 const std::vector<std::string>&,
                                                                 const std::string&)> {
 protected:
  Dialog Open(const std::vector<std::string>& history, const std::string& exclude) {
    // The temporary folder's UTF-8 path is converted to the code page the dialogs keep in
    // m_strFolder.
    Dialog d = GetParam()(platform::CodePage::FromUtf8(m_dir.path().toStdString()), m_conditions, history, exclude);
    d.window->show();
    // Processing events lets the shown dialog finish filling its boxes before the test reads them.
    QApplication::processEvents();
    return d;
  }

  QTemporaryDir m_dir;
  CKeywordSearchDlg::Conditions m_conditions;
  std::vector<std::string> m_messages;
  // Every message box text is collected as UTF-8 and answered with OK. A refused validation then
  // shows up in m_messages instead of waiting for a click.
  ScopedMessageResponder m_responder{[this](const std::string& text, unsigned) {
    m_messages.push_back(platform::CodePage::ToUtf8(text));
    return IDOK;
  }};
};

TEST_P(MaskBoxesTest, TypedMasksAreTakenAsTypedWithTheHistoryInTheDropDown) {
  Dialog d = Open({"*.min.js;build/", "*.o"}, "");
  auto* mask = Control<QComboBox>(d.window.get(), kMaskBox);
  auto* exclude = Control<QComboBox>(d.window.get(), kExcludeBox);
  ASSERT_TRUE(mask && exclude);
  EXPECT_EQ(exclude->currentText(), "");  // nothing left out unless asked
  ASSERT_EQ(exclude->count(), 2);
  EXPECT_EQ(exclude->itemText(0), "*.min.js;build/");
  // The drop-down's size is kept so the check further down can show that typing added no entry.
  const int masksOffered = mask->count();
  EXPECT_GE(masksOffered, 6);

  // "*.c" is the start of "*.c;*.cpp;*.h" in the drop-down, "*.m" of a remembered exclude.
  Type(mask, "*.c");
  // Both typed texts are prefixes of drop-down entries; the checks below show they are not
  // completed to the whole entry.
  Type(exclude, "*.m");
  EXPECT_EQ(mask->currentText().toStdString(), "*.c");
  EXPECT_EQ(exclude->currentText().toStdString(), "*.m");
  EXPECT_EQ(mask->count(), masksOffered);
  EXPECT_EQ(exclude->count(), 2);

  // Spaces around the inner separator must survive while the trailing spaces go, as the expected
  // "*.m ; gen/" shows.
  Type(exclude, "*.m ; gen/  ");
  d.window->accept();
  EXPECT_EQ(d.window->result(), QDialog::Accepted);
  EXPECT_EQ(d.mask(), "*.c");
  EXPECT_EQ(d.exclude(), "*.m ; gen/");
  EXPECT_TRUE(m_messages.empty());
}

TEST_P(MaskBoxesTest, CurrentExcludeShownAndOneWithoutCp932FormRefused) {
  Dialog d = Open({}, "*.o;out/");
  auto* exclude = Control<QComboBox>(d.window.get(), kExcludeBox);
  ASSERT_TRUE(exclude);
  EXPECT_EQ(exclude->currentText(), "*.o;out/");
  exclude->setEditText(QString::fromUtf8("*.\xF0\x9F\x98\x80"));
  d.window->accept();
  // A result of 0 means accept() was refused and the dialog stayed open.
  EXPECT_EQ(d.window->result(), 0);
  EXPECT_EQ(m_messages, std::vector<std::string>{"Shift_JIS (CP932) で表せない文字が含まれています。"});
}

// Test names get "Keyword" or "Function" by index, in the order of testing::Values.
INSTANTIATE_TEST_SUITE_P(BothDialogs, MaskBoxesTest, testing::Values(&KeywordDialog, &FunctionDialog),
                         [](const auto& info) { return info.index == 0 ? "Keyword" : "Function"; });

}  // namespace
