#pragma once
#include <cstdint>

#include "engine/ConditionTable.h"
#include "engine/KeywordSelector.h"
#include "engine/LiteralPrefilter.h"
#include "engine/QuietBytes.h"
#include "engine/ScanState.h"
#include "platform/StopToken.h"

// What one scan may use besides the state and the table.
struct ScanContext {
  const platform::StopToken* stop = nullptr;  // polled every 5,000 rounds
  const QuietBytes* quiet = nullptr;          // skip quiet runs; null: every character gets its round
  KeywordSelector* selector = nullptr;        // step only the due keywords next to a parser
  const LiteralPrefilter* literals = nullptr; // give rounds only to lines with a literal
  std::uint32_t stopAtHits = 0;               // end the scan once this many hits are recorded; 0: never
};

// Drives every condition item one character at a time from the first byte to
// the terminating zero. 0, -1000 (stopped), -1001.
int RunScanLoop(ScanState& state, ConditionTable& table, const ScanContext& context);
