/*
 * Drives the sort dialog through the view fixture. Each handler queued in m_modal receives the
 * dialog that Run(ID_SORT) opens, reads and clicks its controls by id, and returns the dialog's
 * result as the modal answer. Afterwards the tests check the view's row order and the document's
 * sort keys and modified flag.
 */
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "ViewsTestFixture.h"
#include "framework/Resource.h"
#include "framework/QtText.h"
#include "framework/StringTable.h"
#include "model/CSearchListDoc.h"
#include "views/CResultListModel.h"
#include "views/CSearchListView.h"
#include "views/CSortDlg.h"
#include "ControlLookup.h"

namespace {

// Collects the item texts of the list widget with this id, top to bottom.
QStringList Entries(QDialog& dialog, unsigned id) {
  QStringList out;
  auto* list = Control<QListWidget>(&dialog, id);
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

QString Title(unsigned id) { return ToQString(LoadString(id)); }

void Click(QDialog& dialog, unsigned id) { Control<QAbstractButton>(&dialog, id)->click(); }

using Names_ = std::vector<std::string>;

}  // namespace

TEST_F(ViewsTest, SortDialogMovesColumnsAndSortsByTwoKeys) {
  CSearchListView* view = Open(WriteList(
      QStringLiteral("k.kls"),
      {MakeRow("b", "1", "/1"), MakeRow("a", "2", "/1"), MakeRow("a", "3", "/2"), MakeRow("B", "4", "/3")}));
  ASSERT_NE(view, nullptr);
  m_modal.push_back([](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), QStringLiteral("111"));
    EXPECT_EQ(Entries(dialog, 1031).size(), 6);
    EXPECT_TRUE(Entries(dialog, 1034).isEmpty());
    EXPECT_FALSE(Control<QPushButton>(&dialog, 1)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(&dialog, 1003)->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(&dialog, 1038)->isEnabled());
    // Keyword ascending, then the file descending.
    Click(dialog, 1001);
    // The first click moved one of the six entries out, so row 4 is now the last of the five left,
    // the one titled 60050; it becomes the second key, column 5.
    Control<QListWidget>(&dialog, 1031)->setCurrentRow(4);  // 検索したﾌｧｲﾙ
    Click(dialog, 1001);
    EXPECT_EQ(Entries(dialog, 1034), (QStringList{Title(60045), Title(60050)}));
    // A newly added key starts in the 1038 direction; the click on 1040 below is what gives
    // keys[1] bDescending 1.
    EXPECT_TRUE(Control<QRadioButton>(&dialog, 1038)->isChecked());
    Click(dialog, 1040);
    EXPECT_TRUE(Control<QPushButton>(&dialog, 1)->isEnabled());
    Click(dialog, 1);
    // Returning the dialog's result stands in for what exec would have returned.
    return dialog.result();
  });
  Run(ID_SORT);
  // "B" and "b" tie on the first key, so the descending file decides: "/3" comes before "/1". The
  // two "a" rows likewise put "/2" first.
  EXPECT_EQ(Names(view), (Names_{"a", "a", "B", "b"}));
  EXPECT_EQ(view->Model()->ResultAt(0)->m_strFile, "/2");
  EXPECT_EQ(view->Model()->ResultAt(2)->m_strFile, "/3");
  ASSERT_EQ(view->GetDocument()->m_sortKeys.size(), 2u);
  EXPECT_EQ(view->GetDocument()->m_sortKeys[1].nColumn, 5);
  EXPECT_EQ(view->GetDocument()->m_sortKeys[1].bDescending, 1);
  EXPECT_TRUE(view->GetDocument()->IsModified());
}

TEST_F(ViewsTest, SortDialogStartsFromTheKeysAndKeepsThemOnCancel) {
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("a", "2"), MakeRow("b", "1")}));
  ASSERT_NE(view, nullptr);
  view->SortByColumn(1);
  view->SortByColumn(1);  // line number descending
  // Clearing the flag here means the IsModified checks below only see what the dialog does.
  view->GetDocument()->SetModifiedFlag(false);

  m_modal.push_back([](QDialog& dialog) {
    // After the two clicks, column 1's single key, titled 60046, is already on the right and set
    // to 1040.
    EXPECT_EQ(Entries(dialog, 1034), QStringList{Title(60046)});
    EXPECT_EQ(Entries(dialog, 1031),
              (QStringList{Title(60045), Title(60047), Title(60048), Title(60049), Title(60050)}));
    EXPECT_TRUE(Control<QRadioButton>(&dialog, 1040)->isChecked());
    // Back to the left: it goes to its place in column order, and with no key
    // left OK and the direction are off.
    Click(dialog, 1003);
    // Index 1 is its place among the titles 60045…60050, not the end of the list.
    EXPECT_EQ(Entries(dialog, 1031).indexOf(Title(60046)), 1);
    EXPECT_FALSE(Control<QPushButton>(&dialog, 1)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(&dialog, 1003)->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(&dialog, 1038)->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(&dialog, 1040)->isChecked());
    // Moved right again it keeps the direction last chosen for it.
    Click(dialog, 1001);
    EXPECT_EQ(Entries(dialog, 1034), QStringList{Title(60046)});
    EXPECT_TRUE(Control<QRadioButton>(&dialog, 1040)->isChecked());
    // Rejecting must leave the single descending key and the cleared modified flag untouched.
    dialog.reject();
    return dialog.result();
  });
  Run(ID_SORT);
  ASSERT_EQ(view->GetDocument()->m_sortKeys.size(), 1u);
  EXPECT_EQ(view->GetDocument()->m_sortKeys[0].bDescending, 1);
  EXPECT_FALSE(view->GetDocument()->IsModified());

  // OK with the same keys still sorts and marks the document.
  m_modal.push_back([](QDialog& dialog) {
    Click(dialog, 1);
    return dialog.result();
  });
  Run(ID_SORT);
  EXPECT_TRUE(view->GetDocument()->IsModified());
  EXPECT_EQ(Names(view), (Names_{"a", "b"}));
}

// Each direction's label fits its button, and each button the dialog.
TEST_F(ViewsTest, SortDialogLabelsAreNotCut) {
  CSearchListView* view = Open(WriteList(QStringLiteral("k.kls"), {MakeRow("a", "1")}));
  ASSERT_NE(view, nullptr);
  // Built directly and never shown, with no starting keys, so only its layout is measured.
  CSortDlg dialog(*view, {}, view);
  for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    EXPECT_LE(button->geometry().right(), dialog.width()) << button->text().toStdString();
  }
}
