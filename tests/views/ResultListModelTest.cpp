/*
 * Drives the Qt model over a CResultRows store and checks that it follows the store's batches,
 * sorts and removals. QAbstractItemModelTester checks the model's consistency after each change
 * and stops the test at the first break. A spy counts insert signals, and a persistent index shows
 * that the model tells Qt where each row moves.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "framework/QtText.h"
#include "model/CResultRows.h"
#include "model/DisplayedItems.h"
#include "views/CResultListModel.h"

namespace {

std::unique_ptr<CSearchResult> Result(const std::string& name, const std::string& text = "") {
  auto r = std::make_unique<CSearchResult>();
  r->m_strName = name;
  r->m_strLine = "1";
  r->m_strText = text;
  return r;
}

}  // namespace

TEST(ResultListModelTest, FollowsTheRowsThroughBatchesRemovalsAndSorting) {
  // The displayed-item count is a global, so it is set to zero before any rows are added.
  g_nDisplayedItems = 0;
  CResultRows rows;
  rows.InsertResult(Result("b"));
  CResultListModel model(false);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.SetRows(&rows);
  ASSERT_EQ(model.rowCount(), 1);
  // Passing false gives the keyword list, with six columns.
  ASSERT_EQ(model.columnCount(), 6);

  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  std::vector<std::unique_ptr<CSearchResult>> batch;
  batch.push_back(Result("d", std::string(300, 'x')));
  batch.push_back(Result("a", "p\tq"));
  batch.push_back(Result("c"));
  rows.InsertResults(std::move(batch));
  ASSERT_EQ(inserted.size(), 1);  // one notification for the batch
  // The batch lands after the one row "b", so the signal names rows 1 to 3 in one go.
  EXPECT_EQ(inserted[0][1].toInt(), 1);
  EXPECT_EQ(inserted[0][2].toInt(), 3);
  EXPECT_EQ(model.index(2, 4).data().toString(), QStringLiteral("p    q"));
  // Row 1 is "d": its 300 x's show as 256 plus "...".
  EXPECT_EQ(model.index(1, 4).data().toString().size(), 259);
  EXPECT_EQ(rows.GetAt(1)->m_strText.size(), 300u);  // the row keeps its text

  // The current row follows its result through a sort.
  QPersistentModelIndex persistentC = model.index(3, 0);
  // Before the sort the order is b, d, a, c, so the index at row 3 is "c"; after it the order is
  // a, b, c, d.
  rows.Sort([](const CSearchResult& x, const CSearchResult& y) { return x.m_strName < y.m_strName; });
  EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("a"));
  EXPECT_EQ(persistentC.row(), 2);
  EXPECT_EQ(persistentC.data().toString(), QStringLiteral("c"));

  // Two rows go from row 1, b and c, so the persistent index on "c" turns invalid.
  rows.RemoveResults(1, 2);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_FALSE(persistentC.isValid());
  model.SetRows(nullptr);
  EXPECT_EQ(model.rowCount(), 0);
  // Once the model is detached, changes to the rows no longer reach it, and the tester stays
  // silent.
  rows.RemoveAllResults();  // no longer observed
}

TEST(ResultListModelTest, FunctionListHasEightColumnsWithTheirTitles) {
  // Passing true gives the function list, with two more columns than the keyword list.
  CResultListModel model(true);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(model.columnCount(), 8);
  EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), QString::fromUtf8("ｽﾃｯﾌﾟ数"));
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("関数名"));
}
