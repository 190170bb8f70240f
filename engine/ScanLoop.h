#pragma once
#include <cstdint>

#include "engine/ConditionTable.h"
#include "engine/match/KeywordSelector.h"
#include "engine/match/LiteralPrefilter.h"
#include "engine/match/QuietBytes.h"
#include "engine/ScanState.h"
#include "engine/ScanStrategy.h"
#include "platform/StopToken.h"

// What one scan may use besides the state and the table.
struct ScanContext {
  const platform::StopToken* stop = nullptr;  // polled every 5,000 rounds
  ScanStrategy strategy = ScanStrategy::kPlainLoop;
  // The rounds of the lines the literal finder stops at: the plain loop,
  // quiet runs or the keyword set (the strategy itself for the others).
  ScanStrategy rounds = ScanStrategy::kPlainLoop;
  const QuietBytes* quiet = nullptr;           // quiet runs
  KeywordSelector* selector = nullptr;         // keyword set; parser runs: the due keywords (may be null)
  const LiteralPrefilter* literals = nullptr;  // literal finder
  std::uint32_t stopAtHits = 0;                // end the scan once this many hits are recorded; 0: never
};

// Drives every condition item one character at a time from the first byte to
// the terminating zero, or with `until` only up to the line start there (one
// block of a longer text; not with the literal finder). 0, -1000 (stopped),
// -1001.
int RunScanLoop(ScanState& state, ConditionTable& table, const ScanContext& context, std::uint32_t until = 0);
