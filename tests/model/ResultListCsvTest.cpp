/*
 * Tests CSV export and import of result lists. WriteCsv writes the eight CSearchResult fields of
 * each row as comma-separated values ending in CRLF, quoting only fields that need it. ReadCsv
 * takes rows of eight or more fields and skips shorter and blank lines. Import stops at the shared
 * displayed-item limit, and file errors reach the recorded message box.
 */
#include "ModelTestSupport.h"

#include <cerrno>

#include "framework/FileError.h"
#include "model/CFuncListDoc.h"
#include "model/CKeyListDoc.h"

namespace {

// Fills the members in column order from as many fields as are given, so Result({"a"}) sets only
// the name; at most eight fields may be passed.
std::unique_ptr<CSearchResult> Result(std::initializer_list<const char*> fields) {
  auto r = std::make_unique<CSearchResult>();
  std::string* members[] = {&r->m_strName,      &r->m_strLine,      &r->m_strClass, &r->m_strFunction,
                            &r->m_strLineCount, &r->m_strStepCount, &r->m_strText,  &r->m_strFile};
  int i = 0;
  for (const char* f : fields) *members[i++] = f;
  return r;
}

}  // namespace

class ResultListCsvTest : public ModelTest {};

TEST_F(ResultListCsvTest, WritesEightQuotedColumnsWithCrLf) {
  CKeyListDoc doc;
  doc.Rows().InsertResult(Result({"abc", "3", "", "f", "", "", "a, \"b\"", "/src/\x95\x5C.c"}));
  doc.Rows().InsertResult(Result({"x", "4", "C", "g", "10", "8", "y", "/src/b.c"}));
  std::string path = TempFileWith("");
  ASSERT_TRUE(doc.WriteCsv(path));
  // The field holding a comma and quotes is wrapped in quotes with each inner quote doubled; the
  // paths are written byte for byte without quotes.
  EXPECT_EQ(ReadBytes(path),
            "abc,3,,f,,,\"a, \"\"b\"\"\",/src/\x95\x5C.c\r\n"
            "x,4,C,g,10,8,y,/src/b.c\r\n");
  // A successful write clears the modified flag, while a successful read sets it.
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ResultListCsvTest, ReadsRowsOfEightOrMoreFields) {
  std::string csv =
      "abc,3,,f,,,\"a, \"\"b\"\"\",/src/\x95\x5C.c\r\n"
      "too,few,fields,1,2,3,4\n"
      "\n"
      "x,4,C,g,10,8,y,/src/b.c,ninth\n"
      "last,5,,,,,,/src/c.c";
  CFuncListDoc doc;
  ASSERT_TRUE(doc.ReadCsv(TempFileWith(csv)));
  ASSERT_EQ(doc.Rows().GetCount(), 3);
  const CSearchResult* first = doc.Rows().GetAt(0);
  EXPECT_EQ(first->m_strText, "a, \"b\"");
  EXPECT_EQ(first->m_strFile, "/src/\x95\x5C.c");
  const CSearchResult* second = doc.Rows().GetAt(1);
  EXPECT_EQ(second->m_strLineCount, "10");
  EXPECT_EQ(second->m_strStepCount, "8");
  EXPECT_EQ(second->m_strFile, "/src/b.c");
  EXPECT_EQ(doc.Rows().GetAt(2)->m_strFile, "/src/c.c");
  EXPECT_TRUE(doc.IsModified());

  // What was written reads back unchanged.
  std::string path = TempFileWith(""), path2 = TempFileWith("");
  ASSERT_TRUE(doc.WriteCsv(path));
  CKeyListDoc again;
  ASSERT_TRUE(again.ReadCsv(path));
  ASSERT_TRUE(again.WriteCsv(path2));
  EXPECT_EQ(ReadBytes(path2), ReadBytes(path));
}

TEST_F(ResultListCsvTest, ImportStopsAtTheRowLimit) {
  g_nDisplayedItems = DisplayedItemLimit() - 1;
  CKeyListDoc doc;
  // With one slot left under the limit, only the first of three rows is kept, one message is shown
  // and ReadCsv returns false, yet the document is still marked modified.
  EXPECT_FALSE(doc.ReadCsv(TempFileWith("a,1,,,,,,f\nb,2,,,,,,f\nc,3,,,,,,f\n")));
  EXPECT_EQ(doc.Rows().GetCount(), 1);
  EXPECT_EQ(m_messages.size(), 1u);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ResultListCsvTest, FileErrorsAreReportedInAPlainBox) {
  CKeyListDoc doc;
  std::string missing = "/nonexistent-folder/r.csv";
  EXPECT_FALSE(doc.ReadCsv(missing));
  EXPECT_FALSE(doc.WriteCsv(missing));
  doc.Rows().InsertResult(Result({"a"}));
  // /dev/full accepts the open and fails the write with ENOSPC, so the error has to be caught on
  // the write and not only on the open.
  EXPECT_FALSE(doc.WriteCsv("/dev/full"));  // a lost write is no success
  ASSERT_EQ(m_messages.size(), 3u);
  EXPECT_EQ(m_messages[0].text, FileErrorText(ENOENT, missing));
  EXPECT_EQ(m_messages[0].style, unsigned(MB_OK));
  EXPECT_EQ(m_messages[1].text, FileErrorText(ENOENT, missing));
  EXPECT_EQ(m_messages[2].text, FileErrorText(ENOSPC, "/dev/full"));
  // No failed read or write leaves the document marked modified.
  EXPECT_FALSE(doc.IsModified());
}
