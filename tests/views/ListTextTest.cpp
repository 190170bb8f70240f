/*
 * Checks the pure text helpers behind the result list: clipboard rows, drag text, whole-name find,
 * the CSV export's proposed name and the shortened line text shown in a cell. Each test feeds
 * hand-built rows or strings straight into one helper and compares the exact bytes it returns, so
 * the tests need no window or document.
 */
#include <gtest/gtest.h>

#include "model/CSearchResult.h"
#include "views/ListColumns.h"
#include "views/ListText.h"

namespace {

// Fills all eight fields a copied row carries, so a test shows each field's place; only the name
// and the text vary.
CSearchResult Row(const std::string& name, const std::string& text) {
  CSearchResult r;
  r.m_strName = name;
  r.m_strLine = "12";
  r.m_strClass = "C";
  r.m_strFunction = "f";
  r.m_strLineCount = "3";
  r.m_strStepCount = "2";
  r.m_strText = text;
  r.m_strFile = "/src/a.c";
  return r;
}

}  // namespace

// Fields go out as name, line, class, function, line count, step count, text, file, joined by
// tabs. Rows are joined by CR LF. A field holding a tab or a quote is put in quotes with its
// quotes doubled, while the second row's text stays bare. No rows give an empty string.
TEST(ListTextTest, CopyGivesAllEightFieldsQuotedWhereNeededWithoutTrailingLineEnd) {
  CSearchResult a = Row("x", "a\tb");
  CSearchResult b = Row("say \"hi\"", "\x95\x5C");  // a trail byte that looks like a backslash
  EXPECT_EQ(RowsCopyText({&a, &b}),
            "x\t12\tC\tf\t3\t2\t\"a\tb\"\t/src/a.c\r\n"
            "\"say \"\"hi\"\"\"\t12\tC\tf\t3\t2\t\x95\x5C\t/src/a.c");
  EXPECT_EQ(RowsCopyText({}), "");
}

TEST(ListTextTest, DragGivesTheNamesOnePerLine) {
  CSearchResult a = Row("alpha", "");
  CSearchResult b = Row("be\"ta", "");
  // Unlike copying, dragging takes the name alone and leaves its quote as it is.
  EXPECT_EQ(RowsDragText({&a, &b}), "alpha\r\nbe\"ta");
  EXPECT_EQ(RowsDragText({&a}), "alpha");
}

TEST(ListTextTest, FindMatchesWholeNamesFoldingOnlyAscii) {
  struct Case {
    const char* name;
    const char* find;
    bool matchCase;
    bool matches;
  } cases[] = {
      {"Run", "Run", true, true},
      {"Run", "run", true, false},
      {"Run", "rUN", false, true},
      {"RunAll", "Run", false, false},                  // the beginning is not enough
      {"\x82\x60", "\x82\x81", false, false},           // full-width A and a do not fold
      {"_a", "_A", false, true},
      {"\x95\x5C", "\x95\x7C", false, false},           // second bytes are never folded
  };
  // A hit needs the whole name to be equal; without matchCase only ASCII letters fold.
  for (const Case& c : cases) EXPECT_EQ(NameMatches(c.name, c.find, c.matchCase), c.matches) << c.name << "/" << c.find;
}

TEST(ListTextTest, CsvExportNameDropsTheExtension) {
  EXPECT_EQ(CsvExportName("hits.kls"), "hits");
  EXPECT_EQ(CsvExportName("a.b.fls"), "a.b");
  // A name that is only an extension keeps it, and a name with no dot comes back unchanged.
  EXPECT_EQ(CsvExportName(".kls"), ".kls");
  EXPECT_EQ(CsvExportName("ｷｰﾜｰﾄﾞ検索1"), "ｷｰﾜｰﾄﾞ検索1");
}

TEST(ListTextTest, LineTextIsCutForDisplayOnly) {
  // Up to 259 bytes pass unchanged; longer text keeps 256 bytes and gets "...", again 259.
  EXPECT_EQ(PrepareLineText(std::string(259, 'x')), std::string(259, 'x'));
  EXPECT_EQ(PrepareLineText(std::string(300, 'x')), std::string(256, 'x') + "...");
  // A tab counts four after expansion: 257 + 4 = 261 bytes.
  EXPECT_EQ(PrepareLineText("\t" + std::string(257, 'y')), "    " + std::string(252, 'y') + "...");
  EXPECT_EQ(PrepareLineText("a\tb"), "a    b");
}
