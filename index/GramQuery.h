#pragma once
// Which grams a file must hold to be worth searching for a set of keywords.
// Keywords are alternatives: a file is a candidate when it holds every gram
// of some keyword. A keyword whose literal runs give no gram (a run shorter
// than three bytes), or whose options the planning does not know, makes
// every file a candidate: the plan may let through too much, never too
// little.
#include <cstdint>
#include <vector>

#include "engine/SearchPlan.h"

struct GramQuery {
  bool everyFile = false;
  // One list per keyword, ascending, each gram once; none of them empty.
  std::vector<std::vector<std::uint32_t>> keywords;

  static GramQuery Plan(const std::vector<KeywordPlan>& keywords);
  // The grams every match of one keyword holds; empty when there are none.
  static std::vector<std::uint32_t> KeywordGrams(const KeywordPlan& keyword);
};
