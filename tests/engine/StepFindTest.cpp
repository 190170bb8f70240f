// The step-wise find of multi-replace: one line, the first hit from a column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/ZorbFind.h"
#include "engine/api/ZorbSearch.h"
#include "platform/NamedFlag.h"

namespace {

// Search strings joined by LF, one whole-word, case-sensitive option each.
int Prepare(const std::vector<std::string>& words) {
  std::string keywords, options;
  for (const std::string& w : words) {
    if (!keywords.empty()) {
      keywords += '\n';
      options += '\n';
    }
    keywords += w;
    options += "00010000";
  }
  return ZorbFindPrepare("000", keywords.c_str(), options.c_str(), kGeneralDelimiters);
}

struct Found {
  int rc, hits, start, end, index;
};

Found Next(const std::string& line, int from) {
  Found f{};
  f.rc = ZorbFindNext(line.c_str(), from, &f.hits, &f.start, &f.end, &f.index);
  return f;
}

class StepFind : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(ZorbFindRelease(), 0); }
};

struct Case {
  const char* name;
  std::vector<std::string> words;
  std::string line;
  int from;
  int hits, start, end, index;
};

TEST_F(StepFind, FirstHitFromAColumn) {
  const Case cases[] = {
      {"first completing match", {"abc", "b"}, "x abc b", 0, 1, 2, 4, 0},
      {"later condition behind the column", {"abc", "b"}, "x abc b", 5, 1, 6, 6, 1},
      {"no match inside a word", {"b"}, "abc", 0, 0, 0, 0, 0},
      {"rest of a word is a word", {"bc"}, "x abc b", 3, 1, 3, 4, 0},
      {"match may not start before the column", {"abc"}, "x abc b", 3, 0, 3, 3, 0},
      {"smallest end beats list order", {"abc", "x"}, "x abc", 0, 1, 0, 0, 1},
      {"same end: earlier condition", {"x abc", "abc"}, "x abc", 0, 1, 0, 4, 0},
      {"same end: earlier condition (swapped)", {"abc", "x abc"}, "x abc", 0, 1, 2, 4, 0},
      {"case-sensitive", {"ABC"}, "abc ABC", 0, 1, 4, 6, 0},
      {"word at the end of the line", {"end"}, "the end", 0, 1, 4, 6, 0},
      {"column at the end: nothing", {"end"}, "the end", 7, 0, 7, 7, 0},
      {"column past the end: nothing", {"end"}, "the end", 20, 0, 20, 20, 0},
      // 0x95 0x5C is one character: its 0x5C is no delimiter, so x is not a word of its own.
      {"double-byte character joins the word", {"x"}, "\x95\x5Cx x", 0, 1, 4, 4, 0},
      {"double-byte keyword", {"\x95\x5C"}, "a(\x95\x5C)", 0, 1, 2, 3, 0},
      {"underscore is a word character", {"id"}, "my_id id", 0, 1, 6, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Prepare(c.words), 0);
    const Found f = Next(c.line, c.from);
    EXPECT_EQ(f.rc, 0);
    EXPECT_EQ(f.hits, c.hits);
    EXPECT_EQ(f.start, c.start);
    EXPECT_EQ(f.end, c.end);
    EXPECT_EQ(f.index, c.index);
  }
}

// The walk of "replace all" over one line: every occurrence once, left to
// right, each call starting afresh behind the last hit.
TEST_F(StepFind, WalkingALineFindsEachOccurrenceOnce) {
  ASSERT_EQ(Prepare({"a", "bb"}), 0);
  const std::string line = "a bb a,bb abb";
  std::vector<std::pair<int, int>> seen;
  for (int from = 0;;) {
    const Found f = Next(line, from);
    ASSERT_EQ(f.rc, 0);
    if (f.hits == 0) break;
    seen.emplace_back(f.start, f.index);
    from = f.end + 1;
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}, {5, 0}, {7, 1}}));
}

// Each find must stop at its hit: walking a long line of many occurrences
// once scanned the whole rest of the line per hit and took minutes.
TEST_F(StepFind, WalkingALongLineOfManyHitsStopsAtEachHit) {
  ASSERT_EQ(Prepare({"foo", "zzz"}), 0);
  std::string line;
  for (int i = 0; i < 40000; ++i) line += "foo ";
  line += "zzz";
  int count = 0, from = 0;
  for (;;) {
    const Found f = Next(line, from);
    ASSERT_EQ(f.rc, 0);
    if (f.hits == 0) break;
    if (f.index == 0) {
      ASSERT_EQ(f.start, 4 * count);
    }
    ++count;
    from = f.end + 1;
  }
  EXPECT_EQ(count, 40001);
}

// "?" takes a character of the line, never the position behind it.
TEST_F(StepFind, AHitNeverReachesPastTheLine) {
  ASSERT_EQ(ZorbFindPrepare("000", "ab?", "00000100", kGeneralDelimiters), 0);
  EXPECT_EQ(Next("xab", 0).hits, 0);
  const Found f = Next("xabc", 0);
  EXPECT_EQ(f.rc, 0);
  EXPECT_EQ(f.hits, 1);
  EXPECT_EQ(f.start, 1);
  EXPECT_EQ(f.end, 3);

  ASSERT_EQ(ZorbFindPrepare("000", "?", "00000100", kGeneralDelimiters), 0);
  EXPECT_EQ(Next("ab", 1).hits, 1);
  EXPECT_EQ(Next("ab", 2).hits, 0);  // nothing left but the position behind the line
}

TEST_F(StepFind, InvalidCalls) {
  int hits = 7, start = 7, end = 7, index = 7;
  // Nothing prepared.
  EXPECT_EQ(ZorbFindNext("abc", 0, &hits, &start, &end, &index), -1002);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(ZorbFindPrepare("000", "abc", "00010000", nullptr), -1002);
  EXPECT_EQ(ZorbFindPrepare("000", "", "", kGeneralDelimiters), -1002);                  // no condition
  EXPECT_EQ(ZorbFindPrepare("000", "abc", "00010000\n00010000", kGeneralDelimiters), -1002);  // too few keywords
  // A failed Prepare leaves nothing prepared.
  EXPECT_EQ(ZorbFindNext("abc", 0, &hits, &start, &end, &index), -1002);

  ASSERT_EQ(Prepare({"abc"}), 0);
  EXPECT_EQ(ZorbFindNext("", 0, &hits, &start, &end, &index), -1002);  // an empty line
  EXPECT_EQ(ZorbFindNext("abc", -1, &hits, &start, &end, &index), -1002);
  EXPECT_EQ(ZorbFindNext("abc", 0, &hits, &start, &end, &index), 0);
  EXPECT_EQ(hits, 1);
}

TEST_F(StepFind, PrepareAgainReplacesTheTableAndReleaseEndsIt) {
  ASSERT_EQ(Prepare({"one"}), 0);
  EXPECT_EQ(Next("one two", 0).hits, 1);
  ASSERT_EQ(Prepare({"two"}), 0);
  const Found f = Next("one two", 0);
  EXPECT_EQ(f.start, 4);
  EXPECT_EQ(f.index, 0);
  EXPECT_EQ(ZorbFindRelease(), 0);
  EXPECT_EQ(Next("one two", 0).rc, -1002);
}

// Searches in between do not disturb the prepared conditions.
TEST_F(StepFind, ASearchBetweenCallsLeavesThePreparedTable) {
  ASSERT_EQ(Prepare({"two"}), 0);
  std::uint32_t hits = 0;
  ASSERT_EQ(ZorbSearchText("one two", "000", "one", "0", "", kGeneralDelimiters, &hits), 0);
  EXPECT_EQ(hits, 1u);
  EXPECT_EQ(Next("one two", 0).start, 4);
}

// A cancelled search leaves the stop flag set; the finds of a later
// multi-replace still work, also on lines long enough to be polled.
TEST_F(StepFind, AStopLeftFromASearchDoesNotEndAFind) {
  platform::NamedFlag::OpenOrCreate(kZorbStopEventName).Set();
  ASSERT_EQ(Prepare({"end"}), 0);
  const std::string line = std::string(12000, 'a') + " end";
  const Found f = Next(line, 0);
  platform::NamedFlag::Create(kZorbStopEventName);  // cleared for the other tests
  EXPECT_EQ(f.rc, 0);
  EXPECT_EQ(f.hits, 1);
  EXPECT_EQ(f.start, 12001);
}

}  // namespace
