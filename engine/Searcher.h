#pragma once
// Searches texts for the compiled conditions of one search. One searcher per
// thread: it owns its scan state, its working copy of the condition table
// and its scratch; the compiled conditions are shared and only read.
#include <cstdint>
#include <memory>

#include "engine/CompiledConditions.h"
#include "engine/ConditionTable.h"
#include "engine/match/KeywordSelector.h"
#include "engine/match/RegexScan.h"
#include "engine/ResultSink.h"
#include "engine/ScanState.h"
#include "engine/ScanStrategy.h"
#include "platform/StopToken.h"

class Searcher {
 public:
  explicit Searcher(const CompiledConditions& conditions);
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;

  // The strategies the scans may take (StrategyBit), of those the conditions
  // allow the best; none of them allowed: the plain loop. Tests force each
  // strategy alone this way and compare it with the plain loop.
  void SetStrategies(unsigned mask) { m_strategies = mask; }
  // Off: every character gets its full round (the plain loop the fast paths
  // are checked against); on: every strategy.
  void SetFastPaths(bool on) { m_strategies = on ? kAllStrategies : 0; }
  // On: the scan ends with the round that records the first hit, and the
  // hits are handed over as recorded (no attribution to functions).
  void SetFirstHitOnly(bool on) { m_firstHitOnly = on; }

  // Searches the length bytes at text (text[length] must be 0) and hands the
  // results to sink. stop is polled every 5,000 characters. 0, -1000, -1001,
  // or what the sink returned; results is set on success.
  int Search(const unsigned char* text, std::uint32_t length, const platform::StopToken& stop,
             ResultSink& sink, std::uint32_t* results = nullptr);
  // The function records of the last text (C/C++, Java and Visual Basic).
  const GrowArray<FunctionRecord>& Functions() const { return m_state.functions; }

 private:
  // The rows' text shows "〓" where the text held the conditions' stand-in.
  void RestorePlaceholders();

  const CompiledConditions& m_conditions;
  ScanState m_state;
  ConditionTable m_table;  // borrows the compiled table's piece texts
  KeywordSelector m_selector;
  bool m_selectorReady = false;
  // The last scan ran to the end with the keyword set: its keywords (one
  // piece each) all stand at their start again, and only the parser items
  // need their starting state for the next text, not the whole table.
  bool m_keywordsAtStart = false;
  unsigned m_strategies = kAllStrategies;
  bool m_firstHitOnly = false;
  std::unique_ptr<RegexScan> m_regex;  // with regular-expression keywords
};
