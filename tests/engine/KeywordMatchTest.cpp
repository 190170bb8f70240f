// Keyword matching: pieces, wildcards, whole words, case and width folding.
#include <gtest/gtest.h>

#include <random>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/match/DelimiterTable.h"
#include "engine/ParallelSearch.h"
#include "engine/ScanLoop.h"
#include "engine/SearchPlan.h"
#include "EngineHarness.h"
#include "platform/LeadByte.h"

using enginetest::Keyword;
using enginetest::RunOptions;
using enginetest::Search;

namespace {

// CP932 characters used below, written as bytes.
#define A_FULL "\x82\x60"
#define B_FULL "\x82\x61"
#define C_FULL "\x82\x62"
#define A_SMALL_FULL "\x82\x81"
#define HIRA_A "\x82\xA0"
#define KATA_BA "\x83\x6F"
#define KATA_HA "\x83\x6E"
#define VOICED_MARK "\x81\x4A"
#define HALF_HA "\xCA"
#define HALF_VOICED "\xDE"
#define KANJI_5C "\x95\x5C" /* trail byte is the backslash */

struct MatchCase {
  const char* name;
  std::string text;
  Keyword keyword;
  std::vector<std::string> expected;  // "line:found word" per hit
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class KeywordMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(KeywordMatch, FindsExactlyTheExpectedHits) {
  const MatchCase& c = GetParam();
  for (bool skipping : {true, false}) {
    auto o = Search(c.text, {c.keyword}, "001", false, RunOptions(skipping));
    EXPECT_EQ(o.rc, 0);
    EXPECT_EQ(o.LineWords(), c.expected) << (skipping ? "skipping" : "exact loop");
    EXPECT_EQ(o.hits, c.expected.size());
  }
}

const MatchCase kCases[] = {
    // A failed partial match must not swallow the real one.
    {"PartialMatchRestarts", "aaab", {"aab", "0"}, {"1:aaab"}},
    {"NoOverlapFourA", "aaaa", {"aa", "0"}, {"1:aaaa", "1:aaaa"}},
    {"NoOverlapThreeA", "aaa", {"aa", "0"}, {"1:aaa"}},
    // Match start stays at the first piece's first occurrence.
    {"WildcardPiecesInOrder", "a x a b", {"a*b", "00000100"}, {"1:a x a b"}},
    {"WildcardNeverCrossesLines", "a x\nb", {"a*b", "00000100"}, {}},
    // "?" takes a character of the text, never the end of the text or of a line.
    {"QuestionNeverMatchesEndOfText", "xab", {"ab?", "00000100"}, {}},
    {"QuestionNeverMatchesEndOfLine", "call foo\n", {"foo?", "00000100"}, {}},
    {"QuestionAloneTakesEachCharacter", "ab\n", {"?", "00000100"}, {"1:ab", "1:ab"}},
    {"QuestionBeforeTheLastCharacter", "call foo;", {"foo?", "00000100"}, {"1:foo;"}},
    {"QuestionNeverMatchesLineBreak", "a\nb", {"a?b", "00000100"}, {}},
    {"QuestionSkipsDoubleByteWithoutWidth", "a" HIRA_A "b", {"a?b", "00000100"}, {}},
    {"QuestionTakesDoubleByteWithWidth", "a" HIRA_A "b", {"a?b", "00100100"}, {"1:a" HIRA_A "b"}},
    {"StarIsPlainWithoutWildcard", "a*b ab", {"a*b", "0"}, {"1:a*b"}},
    {"OnlyStarsNeverMatch", "abc", {"**", "00000100"}, {}},
    // Whole words.
    {"WholeWordAlone", "int x", {"int", "0001"}, {"1:int"}},
    {"WholeWordInParens", "(int)", {"int", "0001"}, {"1:int"}},
    {"WholeWordNotInside", "print", {"int", "0001"}, {}},
    {"WholeWordNotPrefix", "integer", {"int", "0001"}, {}},
    {"LeadingStarNeedsAChar", "print int", {"*int", "00010100"}, {"1:print"}},
    {"TrailingStarNeedsAChar", "int integer", {"int*", "00010100"}, {"1:integer"}},
    {"WholeWordOnlyStars", "int", {"*", "00010100"}, {}},
    {"WholeWordWildcardLastPieceAtWordEnd", "abxb ab", {"a*b", "00010100"}, {"1:abxb", "1:ab"}},
    {"WholeWordPieceWithDelimiter", "f(x) g (x)", {"(x", "0001"}, {"1:(x", "1:(x"}},
    // Case.
    {"IgnoreCaseUpper", "ABC", {"abc", "01"}, {"1:ABC"}},
    {"IgnoreCaseMixed", "aBc", {"abc", "01"}, {"1:aBc"}},
    {"CaseSensitiveByDefault", "ABC", {"abc", "0"}, {}},
    {"CaseAloneKeepsWidth", A_FULL B_FULL C_FULL, {"abc", "01"}, {}},
    {"CaseAndWidth", A_FULL B_FULL C_FULL, {"abc", "011"}, {"1:" A_FULL B_FULL C_FULL}},
    {"FullWidthLetterCase", A_SMALL_FULL, {A_FULL, "01"}, {"1:" A_SMALL_FULL}},
    // Width.
    {"FullKeywordMatchesHalf", "ABC", {A_FULL B_FULL C_FULL, "001"}, {"1:ABC"}},
    {"FullKeywordMatchesFull", A_FULL B_FULL C_FULL, {A_FULL B_FULL C_FULL, "001"}, {"1:" A_FULL B_FULL C_FULL}},
    {"VoicedKanaFull", KATA_BA, {KATA_BA, "001"}, {"1:" KATA_BA}},
    {"VoicedKanaHalf", HALF_HA HALF_VOICED, {KATA_BA, "001"}, {"1:" HALF_HA HALF_VOICED}},
    {"VoicedKanaWithMark", KATA_HA VOICED_MARK, {KATA_BA, "001"}, {"1:" KATA_HA VOICED_MARK}},
    {"VoicedKanaWithoutWidth", HALF_HA HALF_VOICED " " KATA_HA VOICED_MARK " " KATA_BA, {KATA_BA, "0"},
     {"1:" KATA_BA}},
    // The trail byte of a double-byte character is never a character of its own.
    {"TrailBackslashNotMatched", KANJI_5C, {"\\", "0"}, {}},
    {"PlainBackslashMatched", "a\\b", {"\\", "0"}, {"1:\\"}},
    {"TrailAsciiNotMatched", "\x82\x61", {"a", "0"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeywordMatch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordMatch, KeywordsAreIndependentAndReportInTableOrder) {
  // Both complete on "c": the table order decides the order of records.
  auto o = Search("abc", {{"c", "1"}, {"abc", "0"}});
  EXPECT_EQ(o.rows.size(), 2u);
  EXPECT_EQ(o.LineWords(), (std::vector<std::string>{"1:", "1:abc"}));
  // The same keyword twice on a line gives two records.
  auto twice = Search("foo foo", {{"foo", "0"}, {"foo", "0"}});
  EXPECT_EQ(twice.hits, 4u);
}

// The whole-word rule over the decoded characters, apart from the scan's
// counters: the text splits into characters by the matching rule, a
// character is a delimiter when it is a single byte of the set (a line break
// is always one), and a keyword without a delimiter of its own matches a
// word whose characters are exactly its own. The lines of the hits, in order.
std::vector<std::uint32_t> WholeWordLines(const std::string& text, const std::string& keyword) {
  DelimiterTable delims;
  delims.Build(kGeneralDelimiters);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::vector<std::uint32_t> lines;
  std::uint32_t line = 1;
  std::size_t wordStart = 0;
  bool inWord = false;
  for (std::size_t i = 0; i <= n;) {
    const std::size_t len = i < n ? platform::MatchedCharLength(p + i, n - i) : 1;
    const bool isBreak = i < n && len == 1 && (p[i] == '\r' || p[i] == '\n');
    const bool delimiter = i == n || isBreak || (len == 1 && delims.member[p[i]]);
    if (!delimiter && !inWord) {
      inWord = true;
      wordStart = i;
    } else if (delimiter && inWord) {
      inWord = false;
      if (text.compare(wordStart, i - wordStart, keyword) == 0) lines.push_back(line);
    }
    if (isBreak) {
      ++line;
      const unsigned char next = i + 1 < n ? p[i + 1] : 0;
      if ((p[i] == '\r' && next == '\n') || (p[i] == '\n' && next == '\r')) ++i;
    }
    i += len;
  }
  return lines;
}

std::vector<std::uint32_t> LinesOf(const enginetest::Outcome& o) {
  std::vector<std::uint32_t> lines;
  for (const auto& r : o.rows) lines.push_back(static_cast<std::uint32_t>(std::stoul(r.at(0))));
  return lines;
}

TEST(KeywordMatch, WholeWordsFollowTheDecodedCharacters) {
  // A lead byte with a trail byte below 0x40 is one character while the scan
  // steps it: the word it ends must not reach into the next line.
  const struct {
    const char* name;
    std::string text;
  } traps[] = {
      {"three pairs with digits", "\x82\x31\x82\x31\x82\x32\na b\n"},
      {"two pairs with digits", "\x82\x31\x82\x31\na b\n"},
      {"one pair before a space", "\x82\x31 a\n"},
      {"pairs then CR LF", "\x82\x31\x82\x31\x82\x31\r\na\r\n"},
      {"lead with a space as trail", "x\x82 a b\na\n"},
  };
  for (const auto& c : traps) {
    for (bool fast : {true, false}) {
      auto o = Search(c.text, {{"a", "0001"}}, "001", false, RunOptions(fast));
      EXPECT_EQ(LinesOf(o), WholeWordLines(c.text, "a")) << c.name << (fast ? " fast" : " plain");
    }
  }

  const char* atoms[] = {"a", "ab", "b", " ", "(", "_", "\n", "\r\n", "\r", "\x82\x31", "\x82\x32", "\x95\x5C",
                         "\x82\xA0", "\x83\x3F", "\x82 ", "\x82(", "\x82\n", "\x81\x40"};
  const char* keywords[] = {"a", "ab", "\x82\xA0", "a\x82\xA0", "\x82\x31"};
  std::mt19937 rng(3030);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < count; ++i) text += atoms[rng() % std::size(atoms)];
    const std::string keyword = keywords[rng() % std::size(keywords)];
    const auto expected = WholeWordLines(text, keyword);
    for (bool fast : {true, false}) {
      auto o = Search(text, {{keyword, "0001"}}, "001", false, RunOptions(fast));
      ASSERT_EQ(LinesOf(o), expected) << "round " << round << (fast ? " fast" : " plain");
    }
  }
}

// A file read in blocks: each block's end is where the next line starts,
// not the end of the text, so "?" finds there no character either.
TEST(KeywordMatch, QuestionFindsNoCharacterAtABlockEnd) {
  KeywordOptionSet wild;
  wild.wildcard = true;
  CompiledConditions compiled;
  ASSERT_EQ(compiled.Compile(SearchPlan::Keywords('0', {MakeKeywordPlan("?", wild), MakeKeywordPlan("d?", wild)},
                                                  kGeneralDelimiters)),
            0);
  ASSERT_TRUE(ParallelSearch::SearchesInBlocks(compiled));
  enginetest::TempText file("ab\r\ncd\nd\nd");  // "d?" finds nothing
  for (std::size_t blockBytes : {0, 3, 4, 5}) {
    const enginetest::FileRecords found = enginetest::SearchFileRecords(compiled, file.Path(), blockBytes);
    EXPECT_EQ(found.rc, 0);
    std::vector<std::string> rows;
    for (const HitRecord& r : found.records) rows.push_back(std::to_string(r.line) + ":" + r.lineText);
    EXPECT_EQ(rows, (std::vector<std::string>{"1:ab", "1:ab", "2:cd", "2:cd", "3:d", "4:d"}))
        << "blocks of " << blockBytes;
  }
}

}  // namespace
