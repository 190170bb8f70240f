// Real trees through every strategy: each file named on standard input (one
// path a line) is searched as CP932 bytes with the program's own strategy
// and with the plain loop, and every record must be the same.
//
//   find TREE -type f | build/bench/strategy_check MODE KEYWORDS OPTIONS
//
// KEYWORDS and OPTIONS are the entry points' lists (one a line). Prints the
// files whose records differ, then a count; exits 1 when any does.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ResultCode.h"
#include "engine/ScanStrategy.h"
#include "engine/SearchPlan.h"
#include "fuzz/StrategyTester.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: strategy_check MODE KEYWORDS OPTIONS < file-list\n");
    return 2;
  }
  SearchPlan plan;
  CompiledConditions conditions;
  if (ParseSearchStrings(argv[1], argv[2], argv[3], kGeneralDelimiters, plan) != kZorbOk ||
      conditions.Compile(plan) != kZorbOk) {
    std::fprintf(stderr, "strategy_check: the conditions do not compile\n");
    return 2;
  }
  std::fprintf(stderr, "strategy: %s\n", StrategyName(conditions.Strategy()));
  unsigned long files = 0, differing = 0, hits = 0;
  std::string path;
  while (std::getline(std::cin, path)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "strategy_check: cannot read %s\n", path.c_str());
      return 2;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find('\0') != std::string::npos) continue;  // binary: the reader leaves it out
    ++files;
    const std::string fast = strategytest::Records(conditions, text, kAllStrategies);
    const std::string plain = strategytest::Records(conditions, text, StrategyBit(ScanStrategy::kPlainLoop));
    if (fast != plain) {
      ++differing;
      std::printf("differs: %s\n", path.c_str());
    }
    for (std::size_t p = plain.find("\nhit "); p != std::string::npos; p = plain.find("\nhit ", p + 1)) ++hits;
  }
  std::printf("%lu files, %lu hit records, %lu differ\n", files, hits, differing);
  return differing ? 1 : 0;
}
