// Regular-expression keywords: matched on the UTF-8 form of the CP932 text
// and mapped back to whole CP932 characters, with the options every keyword
// has, mixed with plain keywords and the parsers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/match/RegexPattern.h"
#include "engine/Searcher.h"
#include "engine/SearchPlan.h"

namespace {

struct Hit {
  std::uint32_t line, start, end, keyword;
  std::string word, function;
  bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Hit& h) {
  return out << "{line " << h.line << " bytes " << h.start << "-" << h.end << " keyword " << h.keyword << " word '"
             << h.word << "' function '" << h.function << "'}";
}

class Collect : public ResultSink {
 public:
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char*) override {
    for (std::uint32_t i = 0; i < count; ++i) {
      const HitRecord& r = records[i];
      hits.push_back({r.line, r.matchStart, r.matchEnd, r.condition, r.word, r.function});
    }
    return kZorbOk;
  }
  std::vector<Hit> hits;
};

KeywordPlan Regex(std::string text, KeywordOptionSet options = {}) {
  options.regex = true;
  return MakeKeywordPlan(std::move(text), options);
}

std::vector<Hit> Find(const std::string& text, std::vector<KeywordPlan> keywords, char language = '0',
                     bool fast = true, bool firstOnly = false, int* rc = nullptr) {
  CompiledConditions compiled;
  const int compileRc = compiled.Compile(SearchPlan::Keywords(language, std::move(keywords), kGeneralDelimiters));
  if (rc) *rc = compileRc;
  if (compileRc != 0) return {};
  Searcher searcher(compiled);
  searcher.SetFastPaths(fast);
  searcher.SetFirstHitOnly(firstOnly);
  Collect sink;
  const int searchRc = searcher.Search(reinterpret_cast<const unsigned char*>(text.c_str()),
                                       static_cast<std::uint32_t>(text.size()), platform::StopToken{}, sink);
  if (rc) *rc = searchRc;
  return sink.hits;
}

// "表" is 95 5C (its trail byte is '\'), "ポ" 83 7C (trail '|'), "ソ" 83 5C.
const std::string kHyo = "\x95\x5C", kPo = "\x83\x7C", kSo = "\x83\x5C";

TEST(RegexKeyword, DotTakesOneWholeCp932Character) {
  const std::string text = "a" + kHyo + "b " + kPo + "c\r\n" + kSo + "x";
  // a.b: the '.' is the whole of 表, never one of its bytes.
  EXPECT_EQ(Find(text, {Regex("a.b")}), (std::vector<Hit>{{1, 0, 3, 0, "a" + kHyo + "b", ""}}));
  // A pattern holding a character whose trail byte is '\' or '|' means that character.
  EXPECT_EQ(Find(text, {Regex(kHyo + "b")}), (std::vector<Hit>{{1, 1, 3, 0, "a" + kHyo + "b", ""}}));
  EXPECT_EQ(Find(text, {Regex(kPo + "|q")}), (std::vector<Hit>{{1, 5, 6, 0, kPo + "c", ""}}));
  EXPECT_EQ(Find(text, {Regex(kSo)}), (std::vector<Hit>{{2, 10, 11, 0, kSo + "x", ""}}));
  // Two dots before 'c' take " ポ"; a double-byte character ends the match on its trail byte.
  EXPECT_EQ(Find(text, {Regex("..c")}), (std::vector<Hit>{{1, 4, 7, 0, " " + kPo + "c", ""}}));
  EXPECT_EQ(Find(text, {Regex("b..")}), (std::vector<Hit>{{1, 3, 6, 0, "a" + kHyo + "b " + kPo + "c", ""}}));
}

TEST(RegexKeyword, MatchesStayWithinALine) {
  // \s could take the line break; the hit is looked for again within the line.
  const std::string text = "ab\r\ncd ab\ncd\n\rab x";
  EXPECT_EQ(Find(text, {Regex("b\\s*c?")}),
            (std::vector<Hit>{{1, 1, 1, 0, "ab", ""}, {2, 8, 8, 0, "ab", ""}, {4, 15, 16, 0, "ab ", ""}}));
  EXPECT_EQ(Find(text, {Regex("^cd")}), (std::vector<Hit>{{2, 4, 5, 0, "cd", ""}, {3, 10, 11, 0, "cd", ""}}));
  EXPECT_EQ(Find(text, {Regex("x$")}), (std::vector<Hit>{{4, 17, 17, 0, "x", ""}}));
  // Empty matches are no hits.
  EXPECT_EQ(Find("aaa", {Regex("b*")}), std::vector<Hit>{});
}

TEST(RegexKeyword, CaseAndWholeWords) {
  const std::string text = "Lock lock_x xlock LOCK(";
  EXPECT_EQ(Find(text, {Regex("lock")}).size(), 2u);
  KeywordOptionSet caseless;
  caseless.ignoreCase = true;
  EXPECT_EQ(Find(text, {Regex("lock", caseless)}).size(), 4u);
  // Full-width letters fold too: Ｌ (82 6B) against ｌ (82 8C).
  EXPECT_EQ(Find("\x82\x6B", {Regex("\x82\x8C", caseless)}).size(), 1u);
  KeywordOptionSet whole = caseless;
  whole.wholeWord = true;
  // '_' belongs to words; '(' and ' ' are delimiters.
  const auto hits = Find(text, {Regex("l[a-z]+", whole)});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].start, 0u);
  EXPECT_EQ(hits[1].start, 18u);
  // A failed whole-word match does not hide a later one in the same place.
  EXPECT_EQ(Find("ab abc", {Regex("ab\\w*", whole)}).size(), 2u);
  // Whole words next to double-byte text: 表 is no delimiter.
  EXPECT_EQ(Find(kHyo + "ab ab", {Regex("ab", whole)}), (std::vector<Hit>{{1, 5, 6, 0, "ab", ""}}));
}

TEST(RegexKeyword, InvalidPatternGivesMessageAndCharacterOffset) {
  RegexPattern pattern;
  std::string message;
  std::uint32_t offset = 0;
  EXPECT_FALSE(pattern.Compile(kHyo + kPo + "(a", false, &message, &offset));
  EXPECT_NE(message.find("parenthesis"), std::string::npos) << message;
  EXPECT_EQ(offset, 4u);  // characters, not bytes
  int rc = 0;
  Find("x", {Regex("a[")}, '0', true, false, &rc);
  EXPECT_EQ(rc, -1002);
}

TEST(RegexKeyword, OrderAndKeywordIndexesWithPlainKeywords) {
  // Plain keywords around a pattern keep their own index; hits come in the
  // order of one scan: by the match's end, then by keyword.
  const std::string text = "foo bar\nbar baz foo\n";
  std::vector<KeywordPlan> keywords = {MakeKeywordPlan("foo", {}), Regex("ba."), MakeKeywordPlan("baz", {})};
  const std::vector<Hit> expected = {{1, 0, 2, 0, "foo", ""},  {1, 4, 6, 1, "bar", ""},  {2, 8, 10, 1, "bar", ""},
                                     {2, 12, 14, 1, "baz", ""}, {2, 12, 14, 2, "baz", ""}, {2, 16, 18, 0, "foo", ""}};
  EXPECT_EQ(Find(text, keywords), expected);
  EXPECT_EQ(Find(text, keywords, '0', false), expected);
  // Only the pattern.
  EXPECT_EQ(Find(text, {Regex("ba.")}).size(), 3u);
  // The first hit only (the step-wise find): the earliest, whichever keyword.
  EXPECT_EQ(Find("xx baz foo", {MakeKeywordPlan("foo", {}), Regex("ba.")}, '0', true, true),
            (std::vector<Hit>{{1, 3, 5, 1, "", ""}}));
}

TEST(RegexKeyword, ReportedWordAndFunctionsAndComments) {
  const std::string source =
      "int f(void)\n{\n  mutex_lock(&m); /* mutex_lock(&n) */\n  // mutex_unlock(&m)\n  mutex_unlock(&m);\n}\n";
  KeywordOptionSet next;
  next.outputWord = 1;
  auto hits = Find(source, {Regex("mutex_(un)?lock\\(", next)}, '1');
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].word, "m");  // the next word ('&' is a delimiter)
  EXPECT_EQ(hits[0].function, "f");
  KeywordOptionSet skip;
  skip.skipComments = true;
  for (bool fast : {true, false}) {
    hits = Find(source, {MakeKeywordPlan("m)", {}), Regex("mutex_(un)?lock\\(", skip)}, '1', fast);
    std::vector<std::uint32_t> lines;
    for (const Hit& h : hits) lines.push_back(h.line * 10 + h.keyword);
    // The plain keyword finds "m)" in every line; the pattern only outside comments.
    EXPECT_EQ(lines, (std::vector<std::uint32_t>{31, 30, 40, 51, 50})) << fast;
    for (const Hit& h : hits) EXPECT_EQ(h.function, "f");
  }
}

TEST(RegexKeyword, OptionStringsAndEncodingsOfThePlan) {
  SearchPlan plan;
  ASSERT_EQ(ParseSearchStrings("001", "a.c", "00000010", kGeneralDelimiters, plan), 0);
  CompiledConditions compiled;
  ASSERT_EQ(compiled.Compile(plan), 0);
  ASSERT_NE(compiled.Regexes(), nullptr);
  // Width folding and wildcards do not apply to a pattern.
  KeywordOptionSet options;
  options.regex = options.wildcard = options.ignoreWidth = true;
  const KeywordPlan k = MakeKeywordPlan("a*", options);
  EXPECT_EQ(k.options & (kFlagWildcard | kFlagIgnoreWidth), 0u);
  EXPECT_EQ(Find("aaa b", {k}).size(), 1u);
}

}  // namespace

namespace {

TEST(RegexKeyword, LiteralPrefixIsOnlyWhatEveryMatchStartsWith) {
  const struct {
    const char* pattern;
    const char* prefix;
  } cases[] = {
      {"mutex_(un)?lock\\(", "mutex_"}, {"abc", "abc"},   {"abc?d", "ab"},  {"ab*", "a"},   {"a{2}", ""},
      {"a|b", ""},                     {"(a|b)c", ""},   {"ab(c|d)", "ab"}, {"[|]x", ""},  {"x[|]", "x"},
      {"\\(x", ""},                    {"^ab", ""},      {"(?i)ab", ""},   {"ab\\|c", "ab"}, {"\xE8\xA1\xA8+", ""},
      {"\xE8\xA1\xA8\xE3\x83\x9D?", "\xE8\xA1\xA8"},
  };
  for (const auto& c : cases) EXPECT_EQ(RegexLiteralPrefix(c.pattern), c.prefix) << c.pattern;
  // With and without the prefix search, the same hits.
  const std::string text = "abd abcd xabd ab\r\nd abcabd";
  KeywordOptionSet caseless;
  caseless.ignoreCase = true;
  EXPECT_EQ(Find(text, {Regex("abc?d")}), Find(text, {Regex("abc?d", caseless)}));
  EXPECT_EQ(Find(text, {Regex("abc?d")}).size(), 4u);
}

// A text without any keyword's ASCII prefix is passed over before it is
// converted; a Japanese prefix, a prefix whose bytes stand only inside
// double-byte characters, and a text searched after one with hits must
// still give exactly the converted text's hits.
TEST(RegexKeyword, TextsWithoutThePrefixAreSkippedSoundly) {
  // "\x82\x60" is a full-width letter whose trail byte reads "`": the bytes
  // "`ab" stand in the text, the characters do not.
  EXPECT_TRUE(Find("x \x82\x60" "ab\n", {Regex("`ab")}).empty());
  EXPECT_EQ(Find("\x82\x60\x82\x61 `ab\n", {Regex("`ab")}).size(), 1u);
  // 表 (its trail byte is a backslash), then 示.
  const std::string japanese = kHyo + "\x8E\xA6 x\n";
  EXPECT_EQ(Find(japanese, {Regex(kHyo + "\x8E\xA6?")}).size(), 1u);
  EXPECT_EQ(Find(japanese, {Regex("mutex_"), Regex(kHyo)}).size(), 1u);

  CompiledConditions compiled;
  ASSERT_EQ(compiled.Compile(SearchPlan::Keywords('0', {Regex("mutex_(un)?lock")}, kGeneralDelimiters)), 0);
  Searcher searcher(compiled);
  const std::string withHits = "mutex_lock(a);\n\x8A\xBF mutex_unlock(a);\n";
  const std::string without = "spin_lock(a);\n\x8A\xBF\n";
  for (const std::string* text : {&withHits, &without, &withHits}) {
    Collect sink;
    ASSERT_EQ(searcher.Search(reinterpret_cast<const unsigned char*>(text->c_str()),
                              static_cast<std::uint32_t>(text->size()), platform::StopToken{}, sink),
              0);
    EXPECT_EQ(sink.hits.size(), text == &without ? 0u : 2u);
  }
}

}  // namespace
