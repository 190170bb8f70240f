// The in-place cell editor: which cells open, the keys that move the edit
// box, how an edit ends (exactly once, cancelled ones unreported), widening,
// and keys that must reach the box rather than the dialog's shortcuts.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "views/CCellEdit.h"
#include "views/CCellEditListCtrl.h"

namespace {

// The report the list makes when an edit ends: the cell's row and column and the text that was
// stored. The defaulted == lets a test compare whole vectors of reports in one check.
struct Notice {
  int row;
  int column;
  QString text;
  bool operator==(const Notice&) const = default;
};

// Prints a report as (row,column,"text"), so a gtest failure shows which reports differed.
std::ostream& operator<<(std::ostream& out, const Notice& n) {
  return out << "(" << n.row << "," << n.column << ",\"" << n.text.toStdString() << "\")";
}

// Each test gets a dialog holding a 20-row, 3-column list with 80-pixel columns and a second line
// edit that can take the focus away. The dialog is shown and active before the test body runs,
// since focus changes and key clicks need an active window.
class CellEditListTest : public testing::Test {
 protected:
  static constexpr int kRows = 20;
  static constexpr int kColumns = 3;

  void SetUp() override {
    m_dialog.resize(400, 300);
    m_list = new CCellEditListCtrl(&m_dialog);
    m_list->setGeometry(10, 10, 300, 200);
    m_other = new QLineEdit(&m_dialog);
    m_other->setGeometry(10, 250, 100, 20);
    m_list->setColumnCount(kColumns);
    m_list->setHeaderLabels({"a", "b", "c"});
    // If the last column stretched to fill the list, the cell positions the tests work out from
    // 80-pixel columns would no longer hold.
    m_list->header()->setStretchLastSection(false);
    for (int r = 0; r < kRows; ++r) {
      auto* item = new QTreeWidgetItem;
      for (int c = 0; c < kColumns; ++c) item->setText(c, QStringLiteral("r%1c%2").arg(r).arg(c));
      m_list->addTopLevelItem(item);
    }
    for (int c = 0; c < kColumns; ++c) m_list->setColumnWidth(c, 80);
    // Every end-of-edit report is kept in order; tests clear the vector before the step they
    // check.
    m_list->m_endLabelEdit = [this](int row, int column, const QString& text) {
      m_notices.push_back({row, column, text});
    };
    m_dialog.show();
    m_dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
  }

  QString Cell(int row, int column) const { return m_list->topLevelItem(row)->text(column); }
  CCellEdit* Edit() const { return m_list->CurrentEdit(); }
  // The row's rectangle gives y; the header's section position plus half the column width gives x.
  // With 80-pixel columns, column 1 lands 80 + 40 = 120 pixels right of the row's left edge.
  QPoint CellCentre(int row, int column) const {
    QRect rect = m_list->visualItemRect(m_list->topLevelItem(row));
    const int left = rect.left() + m_list->header()->sectionPosition(column);
    return QPoint(left + m_list->columnWidth(column) / 2, rect.center().y());
  }
  void DoubleClick(const QPoint& at) { QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, at); }

  // Before the dialog: an edit still open tells the list as the dialog goes.
  std::vector<Notice> m_notices;
  QDialog m_dialog;
  CCellEditListCtrl* m_list = nullptr;
  QLineEdit* m_other = nullptr;
};

TEST_F(CellEditListTest, DoubleClickOpensOnlyOverAnEditableCell) {
  // The tester checks that the list's model stays consistent while boxes open and close; a failure
  // only warns.
  QAbstractItemModelTester tester(m_list->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
  while (m_list->topLevelItemCount() > 5) delete m_list->topLevelItem(5);
  // A column only 4 pixels wide is one of the places where a double click must not open a box.
  m_list->setColumnWidth(2, 4);
  // Row 4 is the last row once the list is cut to 5, so a point one row-height below it hits empty
  // viewport.
  const QRect last = m_list->visualItemRect(m_list->topLevelItem(4));
  struct Case {
    const char* name;
    QPoint at;
    bool opens;
  } cases[] = {
      {"first column", CellCentre(1, 0), false},
      {"column 4 pixels wide", CellCentre(1, 2), false},
      {"below the last row", QPoint(CellCentre(4, 1).x(), last.bottom() + last.height()), false},
      {"right of the last column", QPoint(250, last.center().y()), false},
      {"second column", CellCentre(4, 1), true},
  };
  // The cases run in order on one list and only the last opens a box, so the checks after the loop
  // are about the box over row 4, column 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoubleClick(c.at);
    EXPECT_EQ(Edit() != nullptr, c.opens);
  }
  ASSERT_NE(Edit(), nullptr);
  EXPECT_EQ(Edit()->Row(), 4);
  EXPECT_EQ(Edit()->Column(), 1);
  EXPECT_EQ(Edit()->text(), QStringLiteral("r4c1"));
  // The whole text starts selected, so the first key typed replaces it.
  EXPECT_EQ(Edit()->selectedText(), Edit()->text());
  EXPECT_TRUE(Edit()->hasFocus());
  // Over the cell: 3 pixels in from its left edge, as high as the row.
  EXPECT_EQ(Edit()->geometry(), QRect(last.left() + 80 + 3, last.top(), 79, last.height()));
  EXPECT_EQ(m_list->currentItem(), m_list->topLevelItem(4));
  EXPECT_TRUE(m_list->topLevelItem(4)->isSelected());
}

// For each case a box is opened, "typed" is entered and a key is pressed. A move ends the old edit
// with exactly one report and stores the text. A key that cannot move leaves the box, the cell and
// the reports alone.
TEST_F(CellEditListTest, KeysMoveTheBoxAndStoreTheCellItLeaves) {
  const int perPage = m_list->CountPerPage();
  ASSERT_GE(perPage, 4);
  const int last = kRows - 1;
  // Column 0 never opens, so Tab from the last column and Backtab from column 1 have nowhere to
  // go. The page cases expect steps of perPage - 1 rows, stopped at the ends: with 8 per page,
  // PageUp from 11 gives 4, PageDown from 0 gives 7, and PageUp from 3 stops at 0.
  struct Case {
    int row, column;
    int key;
    Qt::KeyboardModifiers modifiers;
    int toRow, toColumn;  // -1: the box stays where it is
  } cases[] = {
      {2, 1, Qt::Key_Tab, {}, 2, 2},
      {2, 2, Qt::Key_Tab, {}, -1, -1},  // next is column 0 of the next row
      {2, 2, Qt::Key_Backtab, Qt::ShiftModifier, 2, 1},
      {2, 1, Qt::Key_Backtab, Qt::ShiftModifier, -1, -1},
      {last, 2, Qt::Key_Tab, {}, -1, -1},
      {2, 1, Qt::Key_Up, {}, 1, 1},
      {0, 1, Qt::Key_Up, {}, -1, -1},
      {2, 1, Qt::Key_Down, {}, 3, 1},
      {last, 1, Qt::Key_Down, {}, -1, -1},
      {5, 2, Qt::Key_Home, Qt::ControlModifier, 0, 2},
      {5, 2, Qt::Key_End, Qt::ControlModifier, last, 2},
      {3, 1, Qt::Key_PageUp, {}, 0, 1},
      {perPage + 3, 1, Qt::Key_PageUp, {}, 4, 1},
      {0, 1, Qt::Key_PageDown, {}, perPage - 1, 1},
      {last - 1, 1, Qt::Key_PageDown, {}, last, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.row << "," << c.column << " key " << c.key);
    m_notices.clear();
    const QString before = Cell(c.row, c.column);
    CCellEdit* edit = m_list->BeginCellEdit(c.row, c.column);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "typed");
    QTest::keyClick(edit, Qt::Key(c.key), c.modifiers);
    // The box still holds "typed", but the cell keeps its text because the edit never ended.
    if (c.toRow < 0) {
      EXPECT_EQ(Edit(), edit);
      EXPECT_TRUE(m_notices.empty());
      EXPECT_EQ(Cell(c.row, c.column), before);
    } else {
      ASSERT_NE(Edit(), nullptr);
      EXPECT_NE(Edit(), edit);
      EXPECT_EQ(Edit()->Row(), c.toRow);
      EXPECT_EQ(Edit()->Column(), c.toColumn);
      EXPECT_EQ(m_notices, (std::vector<Notice>{{c.row, c.column, "typed"}}));
      EXPECT_EQ(Cell(c.row, c.column), QStringLiteral("typed"));
    }
    // Esc closes whichever box is open without a report. The cell is reset so the next case starts
    // from the fixture's text.
    QTest::keyClick(Edit(), Qt::Key_Escape);
    m_list->topLevelItem(c.row)->setText(c.column, before);
  }
}

TEST_F(CellEditListTest, EnterAndFocusLossStoreAndTellOnceEscTellsNothing) {
  // Enter: stored and told.
  QTest::keyClicks(m_list->BeginCellEdit(4, 1), "new");
  QTest::keyClick(Edit(), Qt::Key_Return);
  // The box is gone as soon as Return is handled, not on some later event.
  EXPECT_EQ(Edit(), nullptr);
  EXPECT_EQ(Cell(4, 1), QStringLiteral("new"));
  EXPECT_EQ(m_notices, (std::vector<Notice>{{4, 1, "new"}}));
  EXPECT_TRUE(m_dialog.isVisible());  // Enter did not reach the dialog

  // A click elsewhere: told once, also when the focus moves on again.
  m_notices.clear();
  QTest::keyClicks(m_list->BeginCellEdit(5, 2), "x");
  // The focus leaves, comes back to the list and leaves again; a second report here would show up
  // as a second entry in the vector.
  m_other->setFocus();
  m_list->setFocus();
  m_other->setFocus();
  // Lets queued focus events run before the check.
  QApplication::processEvents();
  EXPECT_EQ(m_notices, (std::vector<Notice>{{5, 2, "x"}}));
  EXPECT_EQ(Cell(5, 2), QStringLiteral("x"));

  // Esc: the cell keeps its text, nobody is told, and the dialog stays.
  m_notices.clear();
  QTest::keyClicks(m_list->BeginCellEdit(6, 1), "gone");
  QTest::keyClick(Edit(), Qt::Key_Escape);
  // The box is already closed, so this focus change must not turn the cancelled edit into a stored
  // one.
  m_other->setFocus();
  EXPECT_EQ(Edit(), nullptr);
  EXPECT_EQ(Cell(6, 1), QStringLiteral("r6c1"));
  EXPECT_TRUE(m_notices.empty());
  EXPECT_TRUE(m_dialog.isVisible());
}

// A scroll-bar step and a wheel notch must each end the open edit and report it; the box would
// otherwise no longer sit over its cell.
TEST_F(CellEditListTest, ScrollingOrTheWheelEndsTheEdit) {
  const std::function<void()> scrolls[] = {
      [&] { m_list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
      [&] {
        // One notch down (-120 in y) at viewport point (20,20), sent straight to the viewport.
        QWheelEvent wheel(QPointF(20, 20), m_list->viewport()->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_list->viewport(), &wheel);
      },
  };
  for (const auto& scroll : scrolls) {
    // Each round starts from the top, so row 1 is in view and the step really scrolls.
    m_list->scrollToTop();
    m_notices.clear();
    QTest::keyClicks(m_list->BeginCellEdit(1, 1), "s");
    scroll();
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_EQ(m_notices, (std::vector<Notice>{{1, 1, "s"}}));
  }
}

TEST_F(CellEditListTest, TypingWidensTheBoxUpToTheListsRightEdge) {
  CCellEdit* edit = m_list->BeginCellEdit(0, 1);
  const int start = edit->width();
  // Text wider than the cell grows the box to the right, while its left edge stays 3 pixels into
  // column 1 (80 + 3).
  QTest::keyClicks(edit, "wider than eighty pixels");
  EXPECT_GT(edit->width(), start);
  EXPECT_LE(edit->geometry().right(), m_list->viewport()->rect().right());
  EXPECT_EQ(edit->x(), 80 + 3);
  // Once the text needs more room than is left, the right edge stays at the viewport's right edge
  // instead of growing past it.
  QTest::keyClicks(edit, " and then far wider than the whole list can ever show in one line");
  EXPECT_EQ(edit->geometry().right(), m_list->viewport()->rect().right());
}

// Window shortcuts on the dialog for the same keys count in fired. Each key must be handled by the
// box, so the count stays at 0.
TEST_F(CellEditListTest, ClipboardAndDeleteKeysEditTheBoxNotTheDialog) {
  int fired = 0;
  for (QKeySequence keys : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_C),
                            QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::Key_A)}) {
    auto* action = new QAction(&m_dialog);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, [&] { ++fired; });
    m_dialog.addAction(action);
  }
  CCellEdit* edit = m_list->BeginCellEdit(2, 1);  // "r2c1", all selected
  // Ctrl+C copies the selected "r2c1" and Delete clears it. Two pastes give the text twice, and
  // Home then Delete removes the first character.
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->text(), QString());
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QStringLiteral("r2c1r2c1"));
  QTest::keyClick(edit, Qt::Key_Home);
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->text(), QStringLiteral("2c1r2c1"));
  EXPECT_EQ(fired, 0);
}

TEST_F(CellEditListTest, TheBoxTakesTheColumnsAlignment) {
  // Column 1's header is right-aligned, so its box right-aligns; column 2 keeps the default left
  // alignment.
  m_list->headerItem()->setTextAlignment(1, Qt::AlignRight);
  EXPECT_TRUE(m_list->BeginCellEdit(0, 1)->alignment() & Qt::AlignRight);
  EXPECT_TRUE(m_list->BeginCellEdit(0, 2)->alignment() & Qt::AlignLeft);
}

TEST_F(CellEditListTest, OpeningACellScrolledOutOfViewBringsItIn) {
  // Three 250-pixel columns are wider than the 300-pixel list, so the last row's last cell starts
  // out of view both down and across.
  for (int c = 0; c < kColumns; ++c) m_list->setColumnWidth(c, 250);
  CCellEdit* edit = m_list->BeginCellEdit(kRows - 1, 2);
  ASSERT_NE(edit, nullptr);
  const QRect client = m_list->viewport()->rect();
  EXPECT_TRUE(client.contains(edit->geometry().topLeft())) << edit->geometry().x();
  EXPECT_LE(edit->geometry().right(), client.right());
  // HitTestCell at the box's centre must find the last row, so after scrolling the box sits over
  // its own cell.
  EXPECT_EQ(m_list->HitTestCell(edit->geometry().center(), nullptr), kRows - 1);
}

}  // namespace
