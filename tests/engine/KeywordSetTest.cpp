// The keyword set (word lookup, start-byte candidates, stepping only the due
// keywords) against the plain loop that steps every condition at every
// character: the same output bytes for a table of CP932 traps and for random
// texts, conditions, file kinds and delimiter sets. Each comparison stops at
// the first difference and prints the case.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/match/KeywordSet.h"
#include "engine/SearchPlan.h"
#include "EngineHarness.h"
#include "fuzz/ParserCheck.h"

using enginetest::Keyword;
using enginetest::Search;
using parsercheck::Hex;

namespace {

std::string Joined(const std::vector<Keyword>& keywords, bool text) {
  std::string out;
  for (const Keyword& k : keywords) out += (out.empty() ? "" : "\n") + (text ? k.text : k.options);
  return out;
}

// How many keywords of the search the word lookup takes, or -1 when the
// search does not use the keyword set at all.
int WordLookups(const std::vector<Keyword>& keywords, const std::string& mode, bool paths = false) {
  SearchPlan plan;
  CompiledConditions compiled;
  if (ParseSearchStrings(mode.c_str(), Joined(keywords, true).c_str(), Joined(keywords, false).c_str(),
                         paths ? kPathDelimiters : kGeneralDelimiters, plan) != 0 ||
      compiled.Compile(plan) != 0 || !compiled.Keywords())
    return -1;
  return static_cast<int>(compiled.Keywords()->WordLiteralCount());
}

std::string Rows(const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    for (const std::string& field : row) out += "\"" + Hex(field) + "\",";
    out += "\n";
  }
  return out;
}

// Empty when the fast paths give the plain loop's rows, else the case.
std::string Difference(const std::string& text, const std::vector<Keyword>& keywords, const std::string& mode,
                       bool paths) {
  const auto fast = Search(text, keywords, mode, paths, enginetest::RunOptions(true));
  const auto plain = Search(text, keywords, mode, paths, enginetest::RunOptions(false));
  if (fast.rc == plain.rc && fast.hits == plain.hits && fast.rows == plain.rows) return {};
  return "mode " + mode + (paths ? " path delimiters" : "") + "\ntext [" + Hex(text) + "]\nkeywords [" +
         Hex(Joined(keywords, true)) + "]\noptions [" + Joined(keywords, false) + "]\nfast rc " +
         std::to_string(fast.rc) + "\n" + Rows(fast.rows) + "plain rc " + std::to_string(plain.rc) + "\n" +
         Rows(plain.rows);
}

// Whole words, then whole words with comments skipped (the call structure).
const char kWord[] = "00010000";
const char kWordNoComments[] = "00011000";

TEST(KeywordSet, TrapsGiveThePlainLoopsRows) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Keyword> keywords;
    const char* mode;
  } cases[] = {
      // A double-byte character whose trail byte is a word byte or a delimiter.
      {"TrailByteLooksLikeALetter", "x \x82\x61" "bc abc \x83\x61" "bc\n", {{"abc", kWord}, {"bc", kWord}}, "001"},
      {"TrailByteIsABackslash", "\x95\x5C" "abc \\abc \x95\x5C abc\n", {{"abc", kWord}, {"\\", "0"}}, "001"},
      {"LeadBeforeASpace", "\x82 abc \x82\x31" "abc\n", {{"abc", kWord}}, "001"},
      {"LoneLeadBeforeBreak", "abc\x82\nabc \x82\r\nabc", {{"abc", kWord}}, "001"},
      {"StaleCountersAfterLowTrails", "\x82\x31\x82\x31\x82\x31 a b\n", {{"a", kWord}, {"b", kWord}}, "001"},
      // Full-width letters and half-width katakana.
      {"FullWidthWordIsNoAsciiWord", "\x82\x60\x82\x61\x82\x62 ABC abc\n", {{"ABC", kWord}, {"abc", "0101"}}, "001"},
      {"WidthFoldingNextToWordLookups", "\x82\x60\x82\x61\x82\x62 ABC \xCA\xDE \x83\x6F\n",
       {{"ABC", kWord}, {"abc", "00110000"}, {"\x83\x6F", "001"}}, "001"},
      {"FullWidthWordsWithWidthFolding",
       "\x82\x60\x82\x61\x82\x62 \x82\x81\x82\x82\x82\x83 \x82\x60" "Bc \x82\x60\x82\x61\x82\x62\x8A\xBF abc\x82\x60 "
       "\x82\x60\x82\x61\x82\x62\x81\x69 \x81\x51" "abc\n",
       {{"abc", "01110000"}, {"ABC", "00110000"}, {"abc", kWord}, {"_abc", "00110000"}}, "001"},
      // Case, and a delimiter set where only one case of a letter ends words.
      {"IgnoreCaseWords", "Foo foo FOO fOo food\n", {{"foo", "01010000"}, {"FOO", kWord}}, "001"},
      // Which word the row reports.
      {"ReportedWords", "a foo b c\nfoo\n", {{"foo", "10010000"}, {"foo", "20010000"}, {"foo", "30010000"},
                                           {"foo", "40010000"}}, "001"},
      // Overlapping and repeated keywords: rows in condition order at one character.
      {"SameWordTwiceAndPrefixes", "foo foobar bar foo_bar\n",
       {{"foo", kWord}, {"foobar", kWord}, {"foo", kWord}, {"bar", "0"}, {"oob", "0"}}, "001"},
      {"ShorterKeywordEndsFirst", "abcd abc ab\n", {{"abcd", "0"}, {"ab", "0"}, {"abc", kWord}, {"b", "0"}}, "001"},
      {"AabInAaab", "aaab aab\n", {{"aab", "0"}, {"aab", kWord}}, "001"},
      // Wildcards next to word lookups.
      {"WildcardsAndWords", "int print integer (int) i?t\n",
       {{"int", kWord}, {"*int", "00010100"}, {"int*", "00010100"}, {"i?t", "00010100"}, {"int", "00010100"}},
       "001"},
      {"QuestionMarkAtTheEnd", "ab", {{"ab?", "000001"}, {"ab", kWord}}, "001"},
      {"OnlyStars", "a * b\n", {{"*", "00010100"}, {"a", kWord}}, "001"},
      // Comments, with each parser: the call structure's conditions.
      {"CComments", "int f() { g(); // g\n /* g */ g(); }\nvoid g() { f(); }\n",
       {{"f", kWordNoComments}, {"g", kWordNoComments}, {"h", kWordNoComments}}, "101"},
      {"KeywordEndsOnTheCommentSlash", "a/ b/ c//x\n", {{"a/", kWordNoComments}, {"c/", "00001"}}, "101"},
      {"JavaComments", "class A { void m() { n(); /* n */ } void n() { m(); } }\n",
       {{"m", kWordNoComments}, {"n", kWordNoComments}}, "301"},
      {"VbComments", "Sub A()\r\n  B ' B\r\n  Rem B\r\n  B\r\nEnd Sub\r\nSub B()\r\nEnd Sub\r\n",
       {{"A", kWordNoComments}, {"B", kWordNoComments}}, "201"},
      {"CCommentsAndDoubleByte", "void f() { \x82\xA0g(); g\x82\xA0(); /* \x95\x5C*/ g(); }\n",
       {{"g", kWordNoComments}, {"\x82\xA0", "0"}}, "101"},
      // Line breaks of every kind, the last line without one, the text's end.
      {"LineBreaks", "foo\rfoo\r\nfoo\n\rfoo\r\r\nfoo", {{"foo", kWord}}, "001"},
      {"WordAtTheVeryEnd", "x foo", {{"foo", kWord}, {"fo", kWord}}, "101"},
  };
  for (const auto& c : cases) {
    for (bool paths : {false, true}) {
      const std::string diff = Difference(c.text, c.keywords, c.mode, paths);
      ASSERT_TRUE(diff.empty()) << c.name << "\n" << diff;
    }
  }
}

TEST(KeywordSet, RandomSearchesGiveThePlainLoopsRows) {
  // Words that are prefixes of each other, in both cases, with "_" and "@",
  // and words about as long as a sixteen-byte step.
  const char* words[] = {"foo", "fo", "foobar", "Foo", "FOO", "bar", "x", "_a", "a1", "int", "rem", "ab", "aab",
                         "@x", "g", "f", "Sub", "End", "abcdefghijklmno", "abcdefghijklmnoP", "Abcdefghijklmnopq"};
  const char* glue[] = {" ", " ", "(", ")", ";", ".", ",", "\t", "\n", "\r\n", "\n\r", "\r", "//", "/*", "*/",
                        "'", "\"", "{", "}", "*", "?", "-", "\\",
                        // CP932: trail bytes that are letters, "\", "@" or below 0x40; a lone
                        // lead byte; full-width letters; half-width katakana with a voiced mark.
                        "\x82\xA0", "\x95\x5C", "\x83\x41", "\x82\x60", "\x82\x81", "\x81\x40", "\x82\x31", "\x82 ",
                        "\x82\n", "\xB6\xDE", "\x83\x4B", "\xA6", "\x82\x86\x82\x8F\x82\x8F", "\x81\x97"};
  const char* odd[] = {"*", "?", "f*o", "*oo", "fo*", "f?o", "\\", "\x95\x5C", "\x82\xA0", "\x82\x60",
                       "\xCA\xDE", "o b", "@"};
  std::mt19937 rng(2211);
  auto pick = [&](auto& arr) { return std::string(arr[rng() % (sizeof(arr) / sizeof(arr[0]))]); };
  int lookups = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int i = 1 + static_cast<int>(rng() % 120); i > 0; --i) text += rng() % 2 ? pick(words) : pick(glue);
    std::vector<Keyword> keywords;
    const int count = rng() % 8 == 0 ? 20 + static_cast<int>(rng() % 40) : 1 + static_cast<int>(rng() % 5);
    for (int k = 0; k < count; ++k) {
      std::string options = "00000000";
      options[0] = static_cast<char>('0' + rng() % 5);
      // Mostly the call structure's whole words without comments, else any mix.
      if (rng() % 3 != 0) {
        options[3] = '1';
        if (rng() % 2) options[4] = '1';
        if (rng() % 6 == 0) options[1] = '1';
      } else {
        for (int o = 1; o <= 5; ++o)
          if (rng() % 3 == 0) options[o] = '1';
      }
      keywords.push_back({rng() % 5 == 0 ? pick(odd) : pick(words), options});
    }
    const std::string mode = std::string(1, static_cast<char>('0' + rng() % 4)) + "01";
    const bool paths = rng() % 5 == 0;
    if (WordLookups(keywords, mode, paths) > 0) ++lookups;
    const std::string diff = Difference(text, keywords, mode, paths);
    ASSERT_TRUE(diff.empty()) << "round " << round << "\n" << diff;
  }
  EXPECT_GT(lookups, 1000);  // most rounds really looked words up
}

TEST(KeywordSet, WhichKeywordsAreLookedUpAsWords) {
  const struct {
    const char* name;
    std::vector<Keyword> keywords;
    const char* mode;
    int lookups;  // -1: the keyword set is not used
  } cases[] = {
      {"CallStructure", {{"f", kWordNoComments}, {"g_h", kWordNoComments}, {"x1", kWordNoComments}}, "101", 3},
      {"WholeWordsInPlainText", {{"mutex_lock", kWord}, {"kzalloc", kWord}}, "001", 2},
      {"IgnoreCase", {{"abc", "01010000"}}, "001", 1},
      {"WildcardWithoutStars", {{"abc", "00010100"}}, "001", 1},
      {"NextToOtherKeywords", {{"abc", kWord}, {"ab", "0"}, {"\x82\xA0", "0"}}, "001", 1},
      {"IgnoreWidth", {{"abc", "00110000"}, {"x", kWord}}, "001", 2},
      {"IgnoreWidthFullWidthKeyword", {{"\x82\x81\x82\x82", "00110000"}}, "001", 1},
      {"WithADelimiter", {{"a b", kWord}, {"x", kWord}}, "001", 1},
      {"TrailingStar", {{"ab*", "00010100"}}, "001", -1},
      {"NoWholeWords", {{"abc", "0"}}, "101", -1},
      {"DoubleByteWord", {{"\x82\xA0", kWord}}, "001", -1},
      {"TwoPieces", {{"a*b", "00010100"}, {"x", kWord}}, "001", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(WordLookups(c.keywords, c.mode), c.lookups) << c.name;
}

}  // namespace
