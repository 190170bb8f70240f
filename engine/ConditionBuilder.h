#pragma once
// Turning the mode, keyword and option strings of a call into the condition table.
#include "engine/ConditionTable.h"
#include "engine/ScanState.h"

// Completes the three mode characters ("0" for missing ones; a plain-text
// language forces keyword results).
void ParseMode(const char* mode, char out[3]);

// Flags for one option token (eight characters, missing ones "0").
std::uint32_t ParseOptionToken(const char* token, std::uint32_t length);

// Builds the keyword items and the selected parser's tokens. state.mode and
// state.wordDelimiters must be set. 0, -1001 or -1002.
int BuildConditionTable(ScanState& state, ConditionTable& table, const char* keywords,
                        const char* options);
