#pragma once
// How a scan walks its text. Every strategy gives the rows of the plain loop;
// the others only skip characters where they can prove no condition changes.
// CompiledConditions picks the best one its tables allow, once per search;
// a searcher may be limited to some of them (tests force each one alone).
#include <cstdint>

enum class ScanStrategy : std::uint8_t {
  // Every character gets a full round in which every item steps: the
  // reference the others are checked against.
  kPlainLoop = 0,
  // Keywords only: runs of bytes no keyword can start on are passed in bulk
  // (QuietBytes), the other characters get rounds for the keywords they may start.
  kQuietRuns,
  // Keywords only, looked up as a set (KeywordSet): the scan runs to the next
  // word that is a keyword or byte some keyword starts with.
  kKeywordSet,
  // Keywords only, each holding a literal every match contains: lines without
  // one are passed by the finder (LiteralPrefilter); the lines with one get
  // the rounds of the best strategy below it.
  kLiteralFinder,
  // A language parser with or without keywords: its plain runs are taken in
  // one go (ParserRuns, C/C++ and Java), and of the keywords only the due
  // ones step (KeywordSelector).
  kParserRuns,
};

inline constexpr unsigned kStrategyCount = 5;

// A set of strategies, one bit each. A strategy added later (a regular
// expression finder, say) takes the next value and a place in
// CompiledConditions::Choose.
inline constexpr unsigned StrategyBit(ScanStrategy s) { return 1u << static_cast<unsigned>(s); }
inline constexpr unsigned kAllStrategies = (1u << kStrategyCount) - 1;

// Its name in tests and benchmarks.
const char* StrategyName(ScanStrategy s);
