// Hit records as written to the output file: word window, fields, cutting, quoting.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/api/ZorbSearch.h"
#include "engine/ResultOutput.h"
#include "EngineHarness.h"

using enginetest::Search;

namespace {

// Option 0 and the out-of-range 9 both give the word holding the hit, 1 the word after it ("1")
// and 2 the word before it ("x"); 3 and 4 give empty fields because the line has no second word on
// either side.
TEST(Output, OutputWordSelectsFromTheWordWindow) {
  const std::string line = "x = fooabcbar(1);";
  const struct {
    const char* option;
    const char* word;
  } cases[] = {{"0", "fooabcbar"}, {"1", "1"}, {"2", "x"}, {"3", ""}, {"4", ""}, {"9", "fooabcbar"}};
  for (const auto& c : cases) {
    auto o = Search(line, {{"abc", c.option}});
    ASSERT_EQ(o.rows.size(), 1u) << c.option;
    EXPECT_EQ(o.rows[0][1], c.word) << "output word " << c.option;
  }
}

TEST(Output, NeighboursNeverLeaveTheLine) {
  auto o = Search("alpha\nfoo bar baz qux\nomega", {{"foo", "2"}, {"foo", "4"}, {"baz", "3"}, {"baz", "1"}});
  EXPECT_EQ(o.LineWords(), (std::vector<std::string>{"2:", "2:", "2:", "2:qux"}));
}

TEST(Output, MatchAcrossDelimitersReportsTheWordsItSpans) {
  auto o = Search("call foo(bar) now", {{"o(b", "0"}, {"(", "0"}, {"(", "1"}});
  // A match across a delimiter reports all the words it covers joined ("foo(bar"), a match that is
  // just the delimiter reports "(", and option 1 on it gives the next word "bar"; both "(" rows
  // come first although "o(b" starts one byte earlier.
  EXPECT_EQ(o.LineWords(), (std::vector<std::string>{"1:(", "1:bar", "1:foo(bar"}));
}

TEST(Output, LineFieldsAndTheirOrder) {
  auto o = Search("first\r\nsay \"hi\" there\r\n", {{"hi", "0"}});
  ASSERT_EQ(o.rows.size(), 1u);
  // line, word, class, function, step count, line count, line text
  EXPECT_EQ(o.rows[0], (std::vector<std::string>{"2", "hi", "", "", "0", "0", "say \"hi\" there"}));
  // The output file of the entry point: every field quoted, quotes doubled.
  auto file = enginetest::SearchToOutputFile("first\r\nsay \"hi\" there\r\n", {{"hi", "0"}});
  EXPECT_EQ(file.rc, 0);
  // The record ends in a bare line feed although the source lines end in CRLF, and the line text
  // field holds no break.
  EXPECT_EQ(file.bytes, "\"2\",\"hi\",\"\",\"\",\"0\",\"0\",\"say \"\"hi\"\" there\"\n");
  // Dropping that final line feed and splitting the line back gives the same fields as the
  // in-memory row.
  EXPECT_EQ(enginetest::SplitOutputLine(file.bytes.substr(0, file.bytes.size() - 1)), o.rows[0]);
}

TEST(Output, LongLineTextAndWordAreCutTo256Bytes) {
  std::string word(300, 'w');
  auto o = Search(std::string(20, ' ') + word + " tail", {{"www", "0"}});
  ASSERT_FALSE(o.rows.empty());
  // The line text keeps its leading spaces and is cut at 256 bytes of the line, so it holds the 20
  // spaces and the first 236 bytes of the word.
  EXPECT_EQ(o.rows[0][6], (std::string(20, ' ') + word).substr(0, 256));
  EXPECT_EQ(o.rows[0][1], word.substr(0, 256));
}

TEST(Output, LastLineWithoutBreak) {
  auto o = Search("one\ntwo\nthe end", {{"end", "0"}});
  ASSERT_EQ(o.rows.size(), 1u);
  EXPECT_EQ(o.rows[0][0], "3");
  EXPECT_EQ(o.rows[0][6], "the end");
}

TEST(Output, WithoutWriteFlagOnlyCounts) {
  auto o = enginetest::SearchToOutputFile("a a a", {{"a", "0"}}, "000");
  // With mode "000" the three hits of "a" are still counted, but nothing is written to the file.
  EXPECT_EQ(o.rc, 0);
  EXPECT_EQ(o.hits, 3u);
  EXPECT_TRUE(o.bytes.empty());
}

TEST(Output, QuoteFieldDoublesQuotes) {
  // Only inner quotes are doubled; the quotes around each field in the output file are not added
  // here.
  EXPECT_EQ(QuoteField("a\"b\"\""), "a\"\"b\"\"\"\"");
  EXPECT_EQ(QuoteField(""), "");
}

TEST(Output, WindowIndexOfEachOutputWord) {
  // Output word 0, the hit's own word, maps to the middle slot 2 of the five-slot window, and the
  // other options map to the slots around it.
  EXPECT_EQ(WindowIndexForOutputWord(0), 2u);
  EXPECT_EQ(WindowIndexForOutputWord(1), 1u);
  EXPECT_EQ(WindowIndexForOutputWord(2), 3u);
  EXPECT_EQ(WindowIndexForOutputWord(3), 0u);
  EXPECT_EQ(WindowIndexForOutputWord(4), 4u);
}

}  // namespace

namespace {

TEST(Output, EarlierLongerOutputIsReplacedWhole) {
  // The file starts with 5000 bytes, longer than any record here, and the 6000-byte buffer would
  // show any that were left over, so the search must shorten the file rather than write over its
  // start.
  enginetest::TempText out(std::string(5000, 'x'));
  std::uint32_t hits = 0;
  ASSERT_EQ(ZorbSearchText("a b", "001", "b", "0", out.Path().c_str(), kGeneralDelimiters, &hits), 0);
  std::FILE* f = std::fopen(out.Path().c_str(), "rb");
  char buf[6000];
  std::size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "\"1\",\"b\",\"\",\"\",\"0\",\"0\",\"a b\"\n");
  // No hits: the file is emptied.
  ASSERT_EQ(ZorbSearchText("a b", "001", "z", "0", out.Path().c_str(), kGeneralDelimiters, &hits), 0);
  f = std::fopen(out.Path().c_str(), "rb");
  n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  EXPECT_EQ(n, 0u);
}

}  // namespace
