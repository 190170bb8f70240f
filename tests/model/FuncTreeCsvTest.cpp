/*
 * Tests CFuncTreeDoc's CSV export and import of its call map. WriteCsv replaces the file's
 * contents with one CRLF-ended line per call row, in map iteration order, and clears the modified
 * flag. Each line has nine fields, and a field holding a comma or a quote is quoted with its
 * quotes doubled. ReadCsv files each line of at least nine fields into m_callMap under its class,
 * caller and callee, keeping the first row of a repeated triple. It leaves m_funcMap empty, marks
 * the document modified and calls the observer's FuncTreeReset. A failed read or write shows one
 * plain box with the system error text.
 */
#include "ModelTestSupport.h"

#include <algorithm>
#include <cerrno>

#include "framework/FileError.h"
#include "model/CFuncTreeDoc.h"

namespace {

// Fields are taken in CSV column order: name, line, class, function, line count, step count, text,
// file. Members with no field left for them stay empty.
std::unique_ptr<CSearchResult> Result(std::initializer_list<const char*> fields, int otherModule = 0) {
  auto r = std::make_unique<CSearchResult>();
  std::string* members[] = {&r->m_strName,      &r->m_strLine,      &r->m_strClass, &r->m_strFunction,
                            &r->m_strLineCount, &r->m_strStepCount, &r->m_strText,  &r->m_strFile};
  int i = 0;
  for (const char* f : fields) *members[i++] = f;
  r->m_bOtherModule = otherModule;
  return r;
}

// Only CRLF-ended pieces are kept, and sorting makes two files with the same lines in a different
// order compare equal.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Counts FuncTreeReset calls so a test can check that a read notifies the observer once.
struct CountingObserver : CFuncTreeDoc::Observer {
  int resets = 0;
  void FuncTreeReset() override { ++resets; }
};

}  // namespace

class FuncTreeCsvTest : public ModelTest {};

TEST_F(FuncTreeCsvTest, WritesNineColumnsInMapOrder) {
  CFuncTreeDoc doc;
  // Filed under class "A", caller "f", callee "g"; the file path's second byte is 0x5C.
  doc.m_callMap.Add(Result({"g", "2", "A", "f", "", "", "x = g(\"a,b\");", "/src/\x95\x5C.c"}));
  // The trailing 1 marks this call as another module's and becomes the ninth column.
  doc.m_callMap.Add(Result({"k", "3", "A", "f", "", "", "k();", "/src/a.c"}, 1));
  // An empty caller makes this the top entry for "f", with line count 3 and step count 2.
  doc.m_callMap.Add(Result({"f", "1", "A", "", "3", "2", "void f() {", "/src/a.c"}));
  std::string path = TempFileWith("old contents that must go");
  // The old contents must be replaced, not appended to.
  ASSERT_TRUE(doc.WriteCsv(path));
  // Callers "" and "f" share bucket 0 and "" came last; callees "g" (1) before "k" (5).
  EXPECT_EQ(ReadBytes(path),
            "f,1,A,,3,2,void f() {,/src/a.c,0\r\n"
            "g,2,A,f,,,\"x = g(\"\"a,b\"\");\",/src/\x95\x5C.c,0\r\n"
            "k,3,A,f,,,k();,/src/a.c,1\r\n");
  // A successful write clears the modified flag.
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(FuncTreeCsvTest, ReadsLinesOfNineOrMoreFieldsIntoTheCallMap) {
  // Line one is quoted and ends in CRLF; line two's ninth field is " 1"; line three has only eight
  // fields and is dropped; the blank line is skipped. Line five's "x1" has no leading digits and
  // its tenth field is ignored. Line six repeats A, f, g and loses to line one.
  std::string csv =
      "g,2,A,f,,,\"x = g(\"\"a,b\"\");\",/src/\x95\x5C.c,0\r\n"
      "f,1,A,,3,2,void f() {,/src/a.c, 1\n"
      "eight,1,A,f,,,t,/src/a.c\n"
      "\n"
      "k,3,A,f,,,k();,/src/a.c,x1,tenth\n"
      "g,9,A,f,,,again,/src/a.c,1\n";
  std::string path = TempFileWith(csv);
  CFuncTreeDoc doc;
  CountingObserver observer;
  doc.SetObserver(&observer);
  ASSERT_TRUE(doc.ReadCsv(path));
  // Of the six lines, four have nine or more fields, and one of those repeats a triple, so three
  // calls remain.
  EXPECT_EQ(doc.m_callMap.GetCount(), 3u);
  const CSearchResult* call = doc.m_callMap.Lookup("A", "f", "g");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->m_strText, "x = g(\"a,b\");");  // the first line of a triple stays
  EXPECT_EQ(call->m_strFile, "/src/\x95\x5C.c");
  EXPECT_EQ(call->m_bOtherModule, 0);
  const CSearchResult* top = doc.m_callMap.Lookup("A", "", "f");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->m_strLineCount, "3");
  EXPECT_EQ(top->m_bOtherModule, 1);  // leading blank allowed
  EXPECT_EQ(doc.m_callMap.Lookup("A", "f", "k")->m_bOtherModule, 0);  // no digits
  // A CSV carries no function list, so m_funcMap stays empty.
  EXPECT_TRUE(doc.m_funcMap.IsEmpty());
  EXPECT_TRUE(doc.IsModified());
  // One FuncTreeReset for one read.
  EXPECT_EQ(observer.resets, 1);

  // A second read finds every triple present.
  ASSERT_TRUE(doc.ReadCsv(path));
  // The count stays at three because an existing triple is refused and the first read's rows stay.
  EXPECT_EQ(doc.m_callMap.GetCount(), 3u);

  // What is written reads back to the same lines; reading enters a bucket's
  // keys in file order, so they may come out in another order.
  std::string out = TempFileWith(""), out2 = TempFileWith("");
  ASSERT_TRUE(doc.WriteCsv(out));
  CFuncTreeDoc again;
  ASSERT_TRUE(again.ReadCsv(out));
  ASSERT_TRUE(again.WriteCsv(out2));
  EXPECT_EQ(SortedLines(ReadBytes(out2)), SortedLines(ReadBytes(out)));
  // Three lines confirm that no row was lost or doubled on the way.
  EXPECT_EQ(SortedLines(ReadBytes(out)).size(), 3u);
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(FuncTreeCsvTest, FileErrorsAreReportedInAPlainBox) {
  CFuncTreeDoc doc;
  // A path in a missing folder fails both the read and the write with ENOENT.
  std::string missing = "/nonexistent-folder/t.csv";
  EXPECT_FALSE(doc.ReadCsv(missing));
  EXPECT_FALSE(doc.WriteCsv(missing));
  // A row gives the write something to send to /dev/full; ENOSPC then shows up as a write failure.
  doc.m_callMap.Add(Result({"g", "2", "A", "f"}));
  EXPECT_FALSE(doc.WriteCsv("/dev/full"));  // a lost write is no success
  ASSERT_EQ(m_messages.size(), 3u);
  EXPECT_EQ(m_messages[0].text, FileErrorText(ENOENT, missing));
  // File errors use a plain MB_OK box, not a stop icon.
  EXPECT_EQ(m_messages[0].style, unsigned(MB_OK));
  EXPECT_EQ(m_messages[1].text, FileErrorText(ENOENT, missing));
  EXPECT_EQ(m_messages[2].text, FileErrorText(ENOSPC, "/dev/full"));
  // A failed write does not leave the document marked as modified.
  EXPECT_FALSE(doc.IsModified());
}
