#pragma once
#include "engine/ConditionTable.h"
#include "engine/ScanState.h"

// Drives every condition item one character at a time from the first byte to
// the terminating zero. 0, -1000 (stopped), -1001.
int RunScanLoop(ScanState& state, ConditionTable& table);

// Skipping of characters that cannot change any item is on by default; tests
// turn it off to compare against the plain character-by-character loop.
void SetQuietSkipping(bool enabled);
bool QuietSkipping();
