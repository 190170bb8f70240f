/*
 * Forwards both entry points to the strategy tester unchanged, so parser checks and strategy
 * checks render and compare records the same way.
 */
#include "fuzz/ParserCheck.h"

#include "fuzz/StrategyTester.h"

namespace parsercheck {

std::string Hex(const std::string& bytes) { return strategytest::Hex(bytes); }

std::string Difference(const std::string& text, const char* mode, const std::string& keywords,
                       const std::string& options, bool pathDelimiters) {
  return strategytest::Difference(text, mode, keywords, options, pathDelimiters);
}

}  // namespace parsercheck
