/*
 * Tests CResultRows, the ordered row store behind a result list. Inserts and removals keep the
 * global g_nDisplayedItems in step, and the observer hears each change as an about-to and a done
 * call. Inserts that would pass DisplayedItemLimit are refused with one message and leave the list
 * marked cut until it is emptied. Also covers how SetDisplayedItemLimit clamps its value and a
 * stable Sort announced as one reorder.
 */
#include "ModelTestSupport.h"

#include "framework/StringTable.h"
#include "model/CResultRows.h"
#include "model/DisplayedItems.h"
#include "platform/CodePage.h"

namespace {

std::unique_ptr<CSearchResult> Result(const std::string& name) {
  auto r = std::make_unique<CSearchResult>();
  r->m_strName = name;
  return r;
}

std::vector<std::string> Names(const CResultRows& rows) {
  std::vector<std::string> out;
  for (const CSearchResult* r : rows.GetResults()) out.push_back(r->m_strName);
  return out;
}

// Logs each notification as text so a test can compare the whole sequence; spans are written as
// first-last.
struct RecordingObserver : CResultRows::Observer {
  std::vector<std::string> calls;
  void RowsAboutToBeInserted(int f, int l) override { calls.push_back("ins " + Span(f, l)); }
  void RowsInserted() override { calls.push_back("inserted"); }
  void RowsAboutToBeRemoved(int f, int l) override { calls.push_back("rem " + Span(f, l)); }
  void RowsRemoved() override { calls.push_back("removed"); }
  void RowsAboutToBeReordered() override { calls.push_back("reorder"); }
  void RowsReordered() override { calls.push_back("reordered"); }
  static std::string Span(int f, int l) { return std::to_string(f) + "-" + std::to_string(l); }
};

using Names_ = std::vector<std::string>;

}  // namespace

class ResultRowsTest : public ModelTest {};

TEST_F(ResultRowsTest, RowsKeepDisplayOrderAndTheCount) {
  {
    CResultRows rows;
    RecordingObserver observer;
    rows.SetObserver(&observer);
    EXPECT_EQ(rows.InsertResult(Result("b")), 0);
    // Index 0 puts "a" before "b"; an index past the end, 99, appends and returns the real
    // position 2.
    EXPECT_EQ(rows.InsertResult(Result("a"), 0), 0);
    EXPECT_EQ(rows.InsertResult(Result("c"), 99), 2);
    EXPECT_EQ(Names(rows), (Names_{"a", "b", "c"}));
    EXPECT_EQ(g_nDisplayedItems, 3);

    rows.RemoveResult(1);
    EXPECT_EQ(Names(rows), (Names_{"a", "c"}));
    EXPECT_EQ(g_nDisplayedItems, 2);
    rows.RemoveAllResults();
    EXPECT_EQ(rows.GetCount(), 0);
    EXPECT_EQ(g_nDisplayedItems, 0);
    // Each change is bracketed by its pair with inclusive spans, so removing the two remaining
    // rows reports 0-1.
    EXPECT_EQ(observer.calls, (Names_{"ins 0-0", "inserted", "ins 0-0", "inserted", "ins 2-2", "inserted",
                                      "rem 1-1", "removed", "rem 0-1", "removed"}));

    rows.InsertResult(Result("left"));
    EXPECT_EQ(g_nDisplayedItems, 1);
  }
  EXPECT_EQ(g_nDisplayedItems, 0);  // rows still held at destruction are counted off
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(ResultRowsTest, LimitRefusesTheRowWithOneMessage) {
  g_nDisplayedItems = DisplayedItemLimit() - 1;
  CResultRows rows;
  EXPECT_EQ(rows.InsertResult(Result("fits")), 0);
  // A refused row returns -1 and is not counted, so the global count stays at the limit.
  EXPECT_EQ(rows.InsertResult(Result("refused")), -1);
  EXPECT_EQ(rows.GetCount(), 1);
  EXPECT_EQ(g_nDisplayedItems, DisplayedItemLimit());
  ASSERT_EQ(m_messages.size(), 1u);
  // It says how many rows the other documents show.
  EXPECT_EQ(m_messages[0].text, FormatString(ids::DisplayLimitRows, {"100000"}) + "\n" +
                                    platform::CodePage::FromUtf8("(ほかに開いているドキュメントが 99999 行を表示しています。)"));
  // The count held by the other documents when the cut happened: the limit 100000 reached after
  // this list's one row, minus that row, gives 99999.
  EXPECT_EQ(rows.OthersAtCut(), 99999);
  EXPECT_EQ(m_messages[0].style, unsigned(MB_ICONEXCLAMATION));
}

TEST_F(ResultRowsTest, InsertResultsKeepsWhatFitsAndSkipsNulls) {
  g_nDisplayedItems = DisplayedItemLimit() - 2;
  CResultRows rows;
  RecordingObserver observer;
  rows.SetObserver(&observer);
  std::vector<std::unique_ptr<CSearchResult>> batch;
  batch.push_back(Result("1"));
  batch.push_back(nullptr);
  batch.push_back(Result("2"));
  batch.push_back(Result("3"));
  batch.push_back(Result("4"));
  // With room for two, the null entry is skipped without taking a slot, "1" and "2" fit, and the
  // rest is refused under one message; false says not all were taken.
  EXPECT_FALSE(rows.InsertResults(std::move(batch)));
  EXPECT_EQ(Names(rows), (Names_{"1", "2"}));
  EXPECT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(observer.calls, (Names_{"ins 0-1", "inserted"}));  // the batch is one insertion

  g_nDisplayedItems -= 2;  // another view closed
  std::vector<std::unique_ptr<CSearchResult>> small;
  small.push_back(Result("5"));
  // After two slots free up, a batch that fits returns true and is appended.
  EXPECT_TRUE(rows.InsertResults(std::move(small)));
  EXPECT_EQ(Names(rows), (Names_{"1", "2", "5"}));
}

// A list that was refused rows says so until it is emptied for a new fill;
// the limit it names is the one that refused, whatever the setting is later.
TEST_F(ResultRowsTest, RefusedRowsMarkTheListCutUntilItIsEmptied) {
  // The setter returns the value it took, here inside the allowed range.
  ASSERT_EQ(SetDisplayedItemLimit(20000), 20000);
  g_nDisplayedItems = 20000 - 1;
  CResultRows rows;
  rows.InsertResult(Result("fits"));
  EXPECT_FALSE(rows.IsCut());
  std::vector<std::unique_ptr<CSearchResult>> batch;
  batch.push_back(Result("refused"));
  EXPECT_FALSE(rows.InsertResults(std::move(batch)));
  EXPECT_TRUE(rows.IsCut());
  EXPECT_EQ(rows.CutAt(), 20000);
  // DisplayLimitMessage is given the other documents' count, 19999, as in the single-insert case.
  EXPECT_EQ(m_messages.back().text, DisplayLimitMessage(19999));

  SetDisplayedItemLimit(kDefaultDisplayedItemLimit);
  EXPECT_EQ(rows.CutAt(), 20000);
  rows.InsertResult(Result("more"));  // room again: still not all that was given
  EXPECT_TRUE(rows.IsCut());
  rows.RemoveAllResults();  // search again
  EXPECT_FALSE(rows.IsCut());
  // Emptying the list clears the cut state and CutAt returns 0 again.
  EXPECT_EQ(rows.CutAt(), 0);
}

TEST_F(ResultRowsTest, LimitSettingStaysWithinItsRange) {
  const struct {
    int asked, taken;
  } cases[] = {{0, kMinDisplayedItemLimit},
               {kMinDisplayedItemLimit, kMinDisplayedItemLimit},
               {250000, 250000},
               {kMaxDisplayedItemLimit, kMaxDisplayedItemLimit},
               {kMaxDisplayedItemLimit + 1, kMaxDisplayedItemLimit}};
  // Each asked value is clamped into the range from kMinDisplayedItemLimit to
  // kMaxDisplayedItemLimit: 0 becomes the minimum, one past the maximum becomes the maximum,
  // 250000 is kept.
  for (const auto& c : cases) {
    EXPECT_EQ(SetDisplayedItemLimit(c.asked), c.taken) << c.asked;
    EXPECT_EQ(DisplayedItemLimit(), c.taken);
  }
  // The limit is a global setting, so it is put back for the tests that follow.
  SetDisplayedItemLimit(kDefaultDisplayedItemLimit);
}

TEST_F(ResultRowsTest, SortIsStableAndAnnouncedOnce) {
  CResultRows rows;
  RecordingObserver observer;
  for (const char* name : {"b2", "a1", "b1", "a2"}) rows.InsertResult(Result(name));
  // The observer is attached after filling, so only the sort's notifications are recorded.
  rows.SetObserver(&observer);
  // Comparing only the first letter makes "b2" and "b1" equal, so a stable sort keeps them in
  // insertion order.
  rows.Sort([](const CSearchResult& x, const CSearchResult& y) { return x.m_strName[0] < y.m_strName[0]; });
  EXPECT_EQ(Names(rows), (Names_{"a1", "a2", "b2", "b1"}));
  EXPECT_EQ(observer.calls, (Names_{"reorder", "reordered"}));
}
