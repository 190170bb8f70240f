// Keyword hits in source files name the function whose braces hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"

using enginetest::Keyword;
using enginetest::Search;

namespace {

struct AttributionCase {
  const char* name;
  std::string text;
  std::vector<Keyword> keywords;
  const char* mode;
  // One row per hit: line|word|class|function|steps|lines|line text
  std::vector<std::string> expected;
};

std::vector<std::string> Rows(const AttributionCase& c) {
  auto o = Search(c.text, c.keywords, c.mode);
  EXPECT_EQ(o.rc, 0) << c.name;
  std::vector<std::string> out;
  for (const auto& row : o.rows) {
    std::string joined;
    for (std::size_t i = 0; i < row.size(); ++i) joined += (i ? "|" : "") + row[i];
    out.push_back(joined);
  }
  return out;
}

TEST(Attribution, HitsNameTheFunctionThatHoldsThem) {
  // Whole words and skip comments, as the call-structure search asks.
  auto kw = [](const char* text) { return Keyword{text, "00011"}; };
  const AttributionCase cases[] = {
      {"CallInsideABody", "void f() { g(); }\n", {{"g", "0"}}, "101", {"1|g||f|1|1|void f() { g(); }"}},
      {"OwnNameOnTheDefinitionLine",
       "void f() { g(); }\n",
       {{"f", "0"}},
       "101",
       {"1|f|||0|0|void f() { g(); }"}},
      {"CallInTheHeaderParentheses",
       "void f(int a = g(1))\n{\n  h();\n}\n",
       {{"g", "0"}, {"h", "0"}},
       "101",
       {"1|g|||0|0|void f(int a = g(1))", "3|h||f|3|4|  h();"}},
      {"JavaMethodOfAClass",
       "class A {\n  void m() {\n    n();\n  }\n}\n",
       {{"n", "0"}},
       "301",
       {"3|n|A|m|3|3|    n();"}},
      {"AfterTheLastClosingBrace", "void f() {\n}\ng();\n", {{"g", "0"}}, "101", {"3|g|||0|0|g();"}},
      {"CallStructureSearch",
       "void f() {\n  g(); // g\n}\nvoid g() {\n  f();\n}\n",
       {kw("g"), kw("f")},
       "101",
       {"1|f|||0|0|void f() {", "2|g||f|3|3|  g(); // g", "4|g|||0|0|void g() {", "5|f||g|3|3|  f();"}},
      // A loop macro inside a body is no function: its calls are the body's.
      {"CallInsideALoopMacro",
       "void f(void)\n{\n\tlist_for_each_entry(p, h, l) {\n\t\tg(p);\n\t}\n}\n",
       {kw("g")},
       "101",
       {"4|g||f|5|6|\t\tg(p);"}},
      // f never closes; it keeps the lines up to g's header.
      {"UnbalancedBodyKeepsItsLines",
       "void f() {\n  if (x) {\n  y();\n}\nvoid g() {\n  z();\n}\n",
       {{"y", "0"}, {"z", "0"}},
       "101",
       {"3|y||f|4|4|  y();", "6|z||g|3|3|  z();"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(c), c.expected) << c.name;
}

// An unclosed function cut short on the first two lines has no earlier line
// end to stop at; it must not take the hits of every later function.
TEST(Attribution, UnclosedFunctionOnTheFirstLinesClaimsNothingLater) {
  AttributionCase c{"", "void f() { void g() { x(); }\nvoid h() {\n  x();\n}\n", {{"x", "0"}}, "101", {}};
  EXPECT_EQ(Rows(c), (std::vector<std::string>{"1|x||g|1|1|void f() { void g() { x(); }",
                                                 "3|x||h|3|3|  x();"}));
}

}  // namespace
