// A source read in blocks, its parser state carried from block to block,
// gives every row of the source read whole, field by field: hits with their
// functions and function lists, in C/C++, Java and Visual Basic, for every
// small block size, so that some block ends inside each construct the
// parsers follow over lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/CompiledConditions.h"
#include "engine/match/PieceStarts.h"
#include "engine/ParallelSearch.h"
#include "engine/SearchPlan.h"

namespace {

// A kanji whose trail byte is the backslash, and a hiragana.
#define KANJI_5C "\x95\x5C"
#define HIRA_A "\x82\xA0"

const std::string kC =
    "#include <stdio.h>\r\n"
    "#define TWICE(x) \\\r\n"
    "  ((x) + \\\r\n"
    "   (x)) { f(x); }\r\n"
    "/* a comment over lines: { f(\r\n"
    "   int g(void) { */\r\n"
    "static int\r\n"
    "first(int a,\r\n"
    "      int b)\r\n"
    "{\r\n"
    "  const char* s = \"{ f(\\\" \" KANJI_5C \"\";  // { f(\r\n"
    "  if (a) {\r\n"
    "    return f(a);\r\n"
    "  }\r\n"
    "  return b; /* " HIRA_A " } */\r\n"
    "}\r\n"
    "\r\n"
    "void unclosed(void) {\r\n"
    "  f(1);\r\n"
    "int\r\n"
    "second(int f)\r\n"
    "{ f(2); }\r\n"
    "int last(int c) { return f(c); }";  // no final line break

const std::string kJava =
    "package p;\n"
    "/** { f( */\n"
    "public class Outer<K,\n"
    "    V> {\n"
    "  void first(int a)\n"
    "      throws java.io.IOException {\n"
    "    String s = \"} f(\\\"\";\n"
    "    f(a); // }\n"
    "  }\n"
    "class\n"
    "Inner {\n"
    "    int second() { return f(Outer.class); }\n"
    "  }\n"
    "  void third() {\n"
    "    f('}');\n"
    "  }\n"
    "}\n";

const std::string kVb =
    "Attribute VB_Name = \"Module1\"\r\n"
    "Private Sub First(a As Integer, _\r\n"
    "                  b As Integer)\r\n"
    "  ' f( End Sub\r\n"
    "  s = \"End Sub f(\" & _\r\n"
    "      f(a)\r\n"
    "End Sub\r\n"
    "Public Function Second() As Long\r\n"
    "  Second = f(2) ' " HIRA_A "\r\n"
    "End Function\r\n"
    "Sub Unclosed()\r\n"
    "  f 3\r\n"
    "Property Get Third() As Long\r\n"
    "  Third = f(3)\r\n"
    "End Property\r\n";

struct BlockCase {
  const char* name;
  const std::string& text;
  const char* mode;
  const char* options;
  const char* keyword = "f";
  bool pieceTables = false;  // every lookahead through the piece tables
};

std::vector<std::string> Rows(const CompiledConditions& compiled, const std::string& path, std::size_t blockBytes) {
  const enginetest::FileRecords found =
      enginetest::SearchFileRecords(compiled, path, blockBytes, platform::EncodingChoice::Cp932);
  EXPECT_EQ(found.rc, 0);
  std::vector<std::string> rows;
  for (const HitRecord& r : found.records)
    rows.push_back(std::to_string(r.line) + "|" + r.word + "|" + r.className + "|" + r.function + "|" +
                   std::to_string(r.stepCount) + "|" + std::to_string(r.lineCount) + "|" + r.lineText + "|" +
                   std::to_string(r.matchStart - r.lineStart) + "|" + std::to_string(r.condition));
  return rows;
}

TEST(ParserBlocks, BlocksGiveTheRowsOfTheWholeSource) {
  const BlockCase cases[] = {
      {"CHits", kC, "101", "00000000"},
      {"CHitsSkippingComments", kC, "101", "00001000"},
      {"CWholeWordsSkippingComments", kC, "101", "10011000"},
      {"CWildcardsThroughPieceTables", kC, "101", "00000100", "f*(?", true},
      {"CFunctions", kC, "111", "00000000"},
      {"JavaHits", kJava, "301", "00000000"},
      {"JavaHitsSkippingComments", kJava, "301", "00001000"},
      {"JavaFunctions", kJava, "311", "00000000"},
      {"VbHits", kVb, "201", "00001000"},
      {"VbFunctions", kVb, "211", "00000000"},
  };
  for (const BlockCase& c : cases) {
    SearchPlan plan;
    ASSERT_EQ(ParseSearchStrings(c.mode, c.keyword, c.options, kGeneralDelimiters, plan), 0) << c.name;
    CompiledConditions compiled;
    ASSERT_EQ(compiled.Compile(plan), 0) << c.name;
    ASSERT_TRUE(ParallelSearch::CarriesState(compiled)) << c.name;
    enginetest::TempText file(c.text);
    PieceStarts::SetTablesAlways(c.pieceTables);
    const std::vector<std::string> whole = Rows(compiled, file.Path(), 0);
    EXPECT_GE(whole.size(), 3u) << c.name;
    for (std::size_t blockBytes = 1; blockBytes <= c.text.size(); ++blockBytes)
      EXPECT_EQ(Rows(compiled, file.Path(), blockBytes), whole) << c.name << ", blocks of " << blockBytes;
    PieceStarts::SetTablesAlways(false);
  }
}

// Regular expressions match a whole text: a parser search with one reads
// its files whole, and still gives its rows.
TEST(ParserBlocks, RegularExpressionsKeepTheWholeText) {
  SearchPlan plan;
  ASSERT_EQ(ParseSearchStrings("101", "f\\(", "00000010", kGeneralDelimiters, plan), 0);
  CompiledConditions compiled;
  ASSERT_EQ(compiled.Compile(plan), 0);
  EXPECT_FALSE(ParallelSearch::SearchesInBlocks(compiled));
  enginetest::TempText file(kC);
  const std::vector<std::string> whole = Rows(compiled, file.Path(), 0);
  EXPECT_FALSE(whole.empty());
  EXPECT_EQ(Rows(compiled, file.Path(), 16), whole);
}

}  // namespace
