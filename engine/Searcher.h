#pragma once
// Searches texts for the compiled conditions of one search. One searcher per
// thread: it owns its scan state, its working copy of the condition table
// and its scratch; the compiled conditions are shared and only read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CompiledConditions.h"
#include "engine/ConditionTable.h"
#include "engine/match/KeywordSelector.h"
#include "engine/match/RegexScan.h"
#include "engine/ScanLoop.h"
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
  // Searches one block of a text read in blocks (length bytes at text,
  // text[length] 0), which starts at a line start `offset` bytes into the
  // text; offset 0 starts the text. Every state of the scan and the parsers
  // goes on from the block before, so the results are those of the whole
  // text: they go to sink after the last block. 0, -1000, -1001, 1005 (the
  // text reaches past the 32-bit offsets), or what the sink returned.
  int SearchBlock(const unsigned char* text, std::uint32_t length, std::uint64_t offset, bool last,
                  const platform::StopToken& stop, ResultSink& sink);
  // The function records of the last text (C/C++, Java and Visual Basic).
  const GrowArray<FunctionRecord>& Functions() const { return m_state.functions; }

 private:
  // The working table for a new text; 0 or -1001.
  int StartTable();
  // The scan's context for the text now in the state.
  ScanContext Context(const platform::StopToken& stop);
  // The regular expressions and the rounds over the text now in the state;
  // until: stop at the line start there (0: run through the terminating zero).
  int Scan(const ScanContext& context, std::uint32_t until);
  // Attribution or function rows, placeholders, and the hand-over to sink.
  int Finish(ResultSink& sink, const unsigned char* text, std::uint32_t* results);
  // At the end of a block of a hit search: attributes the hits no open
  // function can claim and drops the functions that have ended. 0 or -1001.
  int SettleFunctions();
  // At the end of a block: the start lines of the functions opened in it,
  // and of a header still pending, copied before the block goes.
  void KeepStartLines(std::uint32_t blockStart);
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
  // A text read in blocks, function lists: each function's start line, and
  // the start line of the pending header.
  std::vector<std::string> m_startLines;
  std::string m_pendingLine;
  // Hit searches in blocks: hits before this one have their functions.
  std::uint32_t m_unsettledHit = 0;
};
