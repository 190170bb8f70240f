/*
 * Tests CKeyListDoc::LoadEngineOutput, which reads an engine output file into result rows and
 * stamps each row with the searched path. The cases cover the field-count rule, quoted fields with
 * doubled quotes, blank lines and CRLF endings, an empty file, a missing file, a stop flag raised
 * partway through the load, and the displayed-item limit. The fixture creates the named stop flag
 * before each test. StopAfter watches the rows through the observer interface and sets that flag
 * when the row count reaches its target. Message boxes are collected in m_messages for the checks.
 */
#include "ModelTestSupport.h"

#include "engine/ZorbSearch.h"
#include "framework/StringTable.h"
#include "model/CKeyListDoc.h"
#include "platform/NamedFlag.h"

namespace {

// Path passed as the searched file; every loaded row should carry it in m_strFile. The name part
// is two bytes, and the second byte is 0x5C.
const char kSearched[] = "/src/\x95\x5C.c";

// Sets the stop flag once the given number of rows is there.
struct StopAfter : CResultRows::Observer {
  // Rows being watched; their count is read after each insert.
  CResultRows* rows;
  // Exact row count at which the flag is set.
  int count;
  StopAfter(CResultRows* r, int n) : rows(r), count(n) {}
  void RowsAboutToBeInserted(int, int) override {}
  void RowsInserted() override {
    // The == test sets the flag only when the count lands exactly on the target, so a batch that
    // jumps past it would never trigger the stop.
    if (rows->GetCount() == count) platform::NamedFlag::OpenOrCreate(kZorbStopEventName).Set();
  }
  void RowsAboutToBeRemoved(int, int) override {}
  void RowsRemoved() override {}
  void RowsAboutToBeReordered() override {}
  void RowsReordered() override {}
};

}  // namespace

class EngineOutputTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The flag must exist before the load starts; StopAfter then opens this same flag by name.
    platform::NamedFlag::Create(kZorbStopEventName);
  }
  // A fresh document for each test, so rows, the modified flag and the observer never carry over
  // between tests.
  CKeyListDoc m_doc;
};

TEST_F(EngineOutputTest, EachLineOfSevenOrMoreFieldsBecomesARow) {
  // Five input lines: the second has only six fields and is dropped, the third has eight and its
  // doubled quotes collapse, the blank line is skipped, and the last ends in CRLF. That leaves
  // three rows, numbered 12, 14 and 15.
  std::string output =
      "\"12\",\"fooabcbar\",\"CCls\",\"Run\",\"7\",\"20\",\"x = fooabcbar(1);\"\n"
      "\"13\",\"short\",\"\",\"\",\"0\",\"0\"\n"                                 // six fields: skipped
      "\"14\",\"\x95\x5C\",\"\",\"\",\"0\",\"0\",\"s = \"\"a,b\"\";\",\"extra\"\n"  // eighth ignored
      "\n"
      "\"15\",\"w\",\"\",\"\",\"0\",\"0\",\"t\"\r\n";
  ASSERT_TRUE(m_doc.LoadEngineOutput(TempFileWith(output), kSearched));
  ASSERT_EQ(m_doc.Rows().GetCount(), 3);
  const CSearchResult* r = m_doc.Rows().GetAt(0);
  EXPECT_EQ(r->m_strLine, "12");
  EXPECT_EQ(r->m_strName, "fooabcbar");
  EXPECT_EQ(r->m_strClass, "CCls");
  EXPECT_EQ(r->m_strFunction, "Run");
  EXPECT_EQ(r->m_strStepCount, "7");  // step count comes before line count
  EXPECT_EQ(r->m_strLineCount, "20");
  EXPECT_EQ(r->m_strText, "x = fooabcbar(1);");
  EXPECT_EQ(r->m_strFile, kSearched);
  // Rows loaded from engine output are never marked as another module's.
  EXPECT_EQ(r->m_bOtherModule, 0);
  EXPECT_EQ(m_doc.Rows().GetAt(1)->m_strName, "\x95\x5C");
  EXPECT_EQ(m_doc.Rows().GetAt(1)->m_strText, "s = \"a,b\";");
  EXPECT_EQ(m_doc.Rows().GetAt(2)->m_strText, "t");
  // A load marks the document modified and adds its rows to the global displayed count, 3 here.
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(g_nDisplayedItems, 3);
  EXPECT_TRUE(m_messages.empty());
}

// A zero-byte file is still a successful load: no rows, but the document is marked modified.
TEST_F(EngineOutputTest, EmptyOutputStillMarksTheDocument) {
  EXPECT_TRUE(m_doc.LoadEngineOutput(TempFileWith(""), kSearched));
  EXPECT_EQ(m_doc.Rows().GetCount(), 0);
  EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(EngineOutputTest, UnreadableOutputStopsTheSearch) {
  // An unreadable file makes the load fail with exactly one stop-icon box and leaves the document
  // unmodified.
  EXPECT_FALSE(m_doc.LoadEngineOutput("/nonexistent-folder/BMS000", kSearched));
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text, LoadString(ids::UnexpectedSearchError));
  EXPECT_EQ(m_messages[0].style, unsigned(MB_ICONSTOP));
  EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(EngineOutputTest, StopKeepsTheRowsAddedSoFar) {
  // Rows arrive in batches of 1024; the stop comes after the first batch.
  std::string line = "\"1\",\"w\",\"\",\"\",\"0\",\"0\",\"t\"\n";
  std::string output;
  // 3000 identical lines, so a load that ran to the end would hold 3000 rows.
  for (int i = 0; i < 3000; ++i) output += line;
  StopAfter stop(&m_doc.Rows(), 1024);
  m_doc.Rows().SetObserver(&stop);
  // After a stop the load returns false, keeps the 1024 rows already inserted and shows no
  // message.
  EXPECT_FALSE(m_doc.LoadEngineOutput(TempFileWith(output), kSearched));
  // Detached before StopAfter goes out of scope, so the rows keep no pointer to it.
  m_doc.Rows().SetObserver(nullptr);
  EXPECT_EQ(m_doc.Rows().GetCount(), 1024);
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(EngineOutputTest, RowLimitStopsTheSearch) {
  std::string line = "\"1\",\"w\",\"\",\"\",\"0\",\"0\",\"t\"\n";
  // One below the limit leaves room for one row. The second row reaches the limit, so the load
  // stops with one row and one message whose text carries 100000.
  g_nDisplayedItems = DisplayedItemLimit() - 1;
  EXPECT_FALSE(m_doc.LoadEngineOutput(TempFileWith(line + line + line), kSearched));
  EXPECT_EQ(m_doc.Rows().GetCount(), 1);
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text, FormatString(ids::DisplayLimitRows, {"100000"}));
}
