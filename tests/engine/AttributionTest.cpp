// Keyword hits in source files name the function whose braces hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/ResultOutput.h"
#include "engine/ScanState.h"

#include <cstring>
#include <random>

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

// The function each hit names, by the rule itself: the first whose body
// holds it (-1: none).
std::vector<int> FirstHolders(const ScanState& state) {
  std::vector<int> out;
  for (const HitRecord& hit : state.hits) {
    int found = -1;
    for (std::uint32_t i = 0; i < state.functions.Count() && found < 0; ++i)
      if (state.functions[i].startPosition <= hit.hitWordStart && hit.hitWordStart <= state.functions[i].endPosition)
        found = static_cast<int>(i);
    out.push_back(found);
  }
  return out;
}

void AddFunction(ScanState& state, std::uint32_t start, std::uint32_t end, std::uint32_t index) {
  FunctionRecord* f = state.functions.Append();
  ASSERT_NE(f, nullptr);
  std::snprintf(f->name, sizeof f->name, "f%u", index);
  f->startPosition = start;
  f->endPosition = end;
  f->startLine = index + 1;
  f->endLine = index + 2;
  f->stepCount = index;
}

// Random function lists as the parsers record them (starts in order, an
// unclosed body's empty range, bodies that reach past the next start) and
// hits in text order with some going back within a line: one walk names
// the functions the rule names.
TEST(Attribution, OneWalkNamesTheFirstFunctionThatHoldsEachHit) {
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    ScanState state;
    const int functions = std::uniform_int_distribution<int>(0, 30)(rng);
    std::uint32_t start = 0;
    for (int i = 0; i < functions; ++i) {
      start += std::uniform_int_distribution<std::uint32_t>(0, 20)(rng);
      const int shape = std::uniform_int_distribution<int>(0, 9)(rng);
      const std::uint32_t end = shape == 0   ? 0                               // an empty range
                                : shape == 1 ? start + 200                     // reaching past later starts
                                             : start + std::uniform_int_distribution<std::uint32_t>(0, 15)(rng);
      AddFunction(state, start, end, static_cast<std::uint32_t>(i));
    }
    if (round % 10 == 9 && functions > 2) std::swap(state.functions[0], state.functions[1]);  // out of order
    std::uint32_t position = 0;
    const int hits = std::uniform_int_distribution<int>(0, 40)(rng);
    for (int h = 0; h < hits; ++h) {
      position = rng() % 4 == 0 && position > 5 ? position - 5 : position + rng() % 12;
      HitRecord* hit = state.hits.Append();
      ASSERT_NE(hit, nullptr);
      hit->hitWordStart = position;
    }
    const std::vector<int> expected = FirstHolders(state);
    ASSERT_EQ(AttributeHits(state), 0);
    for (std::uint32_t h = 0; h < state.hits.Count(); ++h) {
      const HitRecord& hit = state.hits[h];
      const std::string name = expected[h] < 0 ? "" : state.functions[static_cast<std::uint32_t>(expected[h])].name;
      EXPECT_EQ(hit.function, name) << "round " << round << " hit " << h;
    }
  }
}

// Many functions, and many hits in the last one: the walk does not start
// again at the first function for every hit (that took minutes and meets
// the test's timeout).
TEST(Attribution, ManyFunctionsAndHitsTakeOneWalk) {
  ScanState state;
  constexpr std::uint32_t kFunctions = 200000, kHits = 120000;
  ASSERT_TRUE(state.functions.Reserve(kFunctions));
  ASSERT_TRUE(state.hits.Reserve(kHits + 1));
  for (std::uint32_t i = 0; i < kFunctions; ++i) AddFunction(state, 10 * i, 10 * i + 8, i);
  state.hits.Append()->hitWordStart = 4;
  for (std::uint32_t i = 0; i < kHits; ++i) state.hits.Append()->hitWordStart = 10 * (kFunctions - 1) + 5;
  ASSERT_EQ(AttributeHits(state), 0);
  EXPECT_STREQ(state.hits[0].function, "f0");
  EXPECT_STREQ(state.hits[kHits].function, ("f" + std::to_string(kFunctions - 1)).c_str());
}

}  // namespace
