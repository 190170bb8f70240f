/*
 * Checks the row comparers used for sorting with a list of sort keys, each giving a column, a
 * descending flag and a title. CompareKeyRows reads columns as a keyword list lays them out and
 * CompareFuncRows as a function list does. A key whose column is unknown adds nothing, and ties
 * fall through to the next key.
 */
#include <gtest/gtest.h>

#include "model/CSearchResult.h"
#include "views/RowCompare.h"

namespace {

CSearchResult Row(const std::string& name, const std::string& line, const std::string& file = "",
                  const std::string& lines = "") {
  CSearchResult r;
  r.m_strName = name;
  r.m_strLine = line;
  r.m_strFile = file;
  r.m_strLineCount = lines;
  return r;
}

// The comparers may return any magnitude, so only the sign is checked.
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(RowCompareTest, TextAndNumberRules) {
  struct Case {
    const char* what;
    CSearchResult a, b;
    std::vector<SortKey> keys;
    int sign;
  } cases[] = {
      {"line numbers are numbers", Row("", "9"), Row("", "10"), {{1, 0, ""}}, -1},
      {"no digits counts as 0", Row("", "x"), Row("", "1"), {{1, 0, ""}}, -1},
      {"blanks and sign as in C", Row("", " -3"), Row("", "2"), {{1, 0, ""}}, -1},
      {"descending swaps", Row("", "9"), Row("", "10"), {{1, 1, ""}}, 1},
      {"ASCII case folds", Row("Abc", ""), Row("aBC", ""), {{0, 0, ""}}, 0},
      {"underscore before letters", Row("_z", ""), Row("a", ""), {{0, 0, ""}}, -1},
      {"full-width letters do not fold", Row("\x82\x60", ""), Row("\x82\x81", ""), {{0, 0, ""}}, -1},
      {"shorter first", Row("ab", ""), Row("abc", ""), {{0, 0, ""}}, -1},
      {"ties go to the next key", Row("a", "1", "/x"), Row("A", "1", "/y"), {{0, 0, ""}, {5, 1, ""}}, 1},
      {"unknown column is skipped", Row("b", ""), Row("a", ""), {{9, 0, ""}, {0, 0, ""}}, 1},
  };
  // Each case gives its rule as the failure message.
  for (const Case& c : cases) EXPECT_EQ(Sign(CompareKeyRows(c.a, c.b, c.keys)), c.sign) << c.what;
}

TEST(RowCompareTest, FunctionListColumnsHaveTheirOwnFields) {
  // Column 4 is the line count (a number) in a function list, the line text in
  // a keyword list.
  CSearchResult a = Row("", "", "", "9");
  CSearchResult b = Row("", "", "", "10");
  a.m_strText = "b";
  b.m_strText = "a";
  // In the function list "9" and "10" compare as numbers.
  EXPECT_LT(CompareFuncRows(a, b, {{4, 0, ""}}), 0);
  // In the keyword list the texts "b" and "a" compare as text.
  EXPECT_GT(CompareKeyRows(a, b, {{4, 0, ""}}), 0);
  EXPECT_EQ(CompareFuncRows(a, b, {{8, 0, ""}}), 0);  // no such column
}
