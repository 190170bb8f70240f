// The history of a search dialog's box: most recent first, each entry once,
// never empty, cut at its size; saved lists read back under the same rules.
#include <gtest/gtest.h>

#include "model/InputHistory.h"

namespace {

using Entries = std::vector<std::string>;

struct Case {
  const char* name;
  std::size_t size;
  Entries saved;  // read back first
  Entries added;  // then added one by one
  Entries expected;
};

// "ソ" is 0x83 0x5C in CP932: its second byte is the backslash.
const Case kCases[] = {
    {"MostRecentFirst", 20, {}, {"a", "b", "c"}, {"c", "b", "a"}},
    {"AddedAgainMovesToTheTop", 20, {}, {"a", "b", "c", "a"}, {"a", "c", "b"}},
    {"EmptyIsNotKept", 20, {"a"}, {""}, {"a"}},
    {"OldestGoesPastTheSize", 3, {}, {"a", "b", "c", "d"}, {"d", "c", "b"}},
    {"EqualMeansByteForByte", 20, {}, {"Abc", "abc", "\x5C", "\x83\x5C", "abc "}, {"abc ", "\x83\x5C", "\x5C", "abc", "Abc"}},
    {"SavedListCleanedAndCut", 3, {"a", "", "b", "a", "c", "d"}, {}, {"a", "b", "c"}},
    {"AddingToASavedList", 3, {"a", "b", "c"}, {"b", "z"}, {"z", "b", "a"}},
};

class InputHistoryTest : public testing::TestWithParam<Case> {};

TEST_P(InputHistoryTest, KeepsItsRules) {
  const Case& c = GetParam();
  InputHistory history(c.size);
  history.Assign(c.saved);
  for (const std::string& entry : c.added) history.Add(entry);
  EXPECT_EQ(history.Entries(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputHistoryTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// One search's keywords go in together, its first keyword on top, and the
// default size is the dialogs' twenty.
TEST(InputHistory, ASearchsKeywordsKeepTheirOrderOnTop) {
  InputHistory history;
  for (int i = 0; i < 30; ++i) history.Add("k" + std::to_string(i));
  ASSERT_EQ(history.Entries().size(), 20u);
  history.AddAll({"first", "k29", "third"});
  const Entries& entries = history.Entries();
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(Entries(entries.begin(), entries.begin() + 4), (Entries{"first", "k29", "third", "k28"}));
  EXPECT_EQ(entries.back(), "k12");
}

}  // namespace
