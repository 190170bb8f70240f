/*
 * Checks reading and writing condition-set CSV files. Each CSearchCond becomes a line of its
 * keyword, quoted when needed, followed by six option columns, and lines end in CRLF. Reading
 * parses numbers leniently and drops lines with fewer than seven fields or an empty keyword.
 * Errors and notes go to the message box, whose calls the ModelTest fixture keeps in m_messages.
 */
#include "ModelTestSupport.h"

#include <cerrno>

#include "framework/FileError.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "model/ConditionSetCsv.h"

class ConditionSetCsvTest : public ModelTest {};

TEST_F(ConditionSetCsvTest, LinesInMemberOrder) {
  CSearchCond c;
  c.m_strKeyword = "a,\"b\"";
  c.m_nWildcard = 1;
  c.m_nIgnoreWidth = 1;
  c.m_nOutputWord = 4;
  // Columns are keyword, wildcard, whole word, ignore case, ignore width, skip comments and output
  // word. The keyword is quoted because it holds a comma, and its own quotes are doubled.
  EXPECT_EQ(FormatConditionSetLine(c), "\"a,\"\"b\"\"\",1,0,0,1,0,4");

  CSearchCond plain;
  plain.m_strKeyword = "\x95\x5C";
  plain.m_nSkipComments = -1;  // formatted as it is
  std::string path = TempFileWith("");
  // The null entry writes no line, so the file has two lines and reads back as two conditions.
  const CSearchCond* list[] = {&c, nullptr, &plain};
  ASSERT_TRUE(WriteConditionSet(path, list));
  EXPECT_EQ(ReadBytes(path), "\"a,\"\"b\"\"\",1,0,0,1,0,4\r\n\x95\x5C,0,0,0,0,-1,0\r\n");

  std::vector<std::unique_ptr<CSearchCond>> read;
  ASSERT_TRUE(ReadConditionSet(path, read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->m_strKeyword, c.m_strKeyword);
  EXPECT_EQ(read[0]->GetOptionString(), c.GetOptionString());
  EXPECT_EQ(read[1]->m_nSkipComments, -1);
}

TEST_F(ConditionSetCsvTest, ReadingTakesAnyNumberAndSkipsShortLinesAndEmptyKeywords) {
  std::string file =
      "key,x1, 1,-2,7,1,3\n"
      ",0,0,0,0,0,0\r\n"
      "\n"
      "short,1,1,1,1,1\n"
      "\"\",1,0,0,0,0,0\n"
      "more,1,0,0,0,0,0,extra\n";
  std::vector<std::unique_ptr<CSearchCond>> read;
  ASSERT_TRUE(ReadConditionSet(TempFileWith(file), read));
  ASSERT_EQ(read.size(), 2u);
  // A field that does not start with a digit or sign gives 0, and a leading space is skipped.
  // Negative and large values are kept as written. The eighth field on the "more" line is ignored.
  const CSearchCond& k = *read[0];
  EXPECT_EQ(k.m_nWildcard, 0);  // "x1"
  EXPECT_EQ(k.m_nWholeWord, 1);  // " 1"
  EXPECT_EQ(k.m_nIgnoreCase, -2);
  EXPECT_EQ(k.m_nIgnoreWidth, 7);
  EXPECT_EQ(k.m_nSkipComments, 1);
  EXPECT_EQ(k.m_nOutputWord, 3);
  EXPECT_EQ(read[1]->m_strKeyword, "more");
  // An empty keyword would match nothing: the two are skipped with one note,
  // which is no error.
  ASSERT_EQ(m_messages.size(), 1u);
  // The count of skipped conditions goes into the note as text. Both the bare empty keyword and
  // the quoted empty keyword count toward it.
  EXPECT_EQ(m_messages[0].text, FormatString(ids::EmptyKeywordsSkipped, {"2"}));
  EXPECT_EQ(m_messages[0].style, unsigned(MB_ICONINFORMATION));
}

TEST_F(ConditionSetCsvTest, FileErrorsAreReported) {
  std::string missing = "/nonexistent-folder/set.csv";
  std::vector<std::unique_ptr<CSearchCond>> read;
  EXPECT_FALSE(ReadConditionSet(missing, read));
  EXPECT_TRUE(read.empty());
  CSearchCond c;
  const CSearchCond* list[] = {&c};
  EXPECT_FALSE(WriteConditionSet(missing, list));
  EXPECT_FALSE(WriteConditionSet("/dev/full", list));
  ASSERT_EQ(m_messages.size(), 3u);
  // Messages come in call order: the failed read, the failed write to the missing folder, then
  // /dev/full, whose write fails with ENOSPC. Each one is the text FileErrorText gives for that
  // errno and path.
  EXPECT_EQ(m_messages[0].text, FileErrorText(ENOENT, missing));
  EXPECT_EQ(m_messages[0].style, unsigned(MB_OK));
  EXPECT_EQ(m_messages[2].text, FileErrorText(ENOSPC, "/dev/full"));
}

TEST_F(ConditionSetCsvTest, RegularExpressionIsAValueOfTheWildcardColumn) {
  CSearchCond c;
  c.m_strKeyword = "mutex_(un)?lock\\(";
  c.m_nRegex = 1;
  c.m_nWildcard = 1;  // no meaning for a pattern, and not stored
  // A regular expression is stored as 3 in the wildcard column in place of the wildcard flag.
  // Reading 3 sets m_nRegex and leaves m_nWildcard at 0, while 1 in that column gives no regex.
  EXPECT_EQ(FormatConditionSetLine(c), "mutex_(un)?lock\\(,3,0,0,0,0,0");
  const auto read = ConditionFromCsvFields({"x", "3", "1", "0", "0", "0", "0"});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->m_nRegex, 1);
  EXPECT_EQ(read->m_nWildcard, 0);
  EXPECT_EQ(read->m_nWholeWord, 1);
  EXPECT_EQ(ConditionFromCsvFields({"x", "1", "0", "0", "0", "0", "0"})->m_nRegex, 0);
}
