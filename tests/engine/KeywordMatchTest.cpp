// Keyword matching: pieces, wildcards, whole words, case and width folding.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/ScanLoop.h"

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
    {"QuestionMatchesEndOfText", "xab", {"ab?", "00000100"}, {"1:xab"}},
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

}  // namespace
