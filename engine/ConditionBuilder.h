#pragma once
// Turning the mode, keyword and option strings of a call into the condition table.
#include "engine/ConditionTable.h"
#include "engine/ScanState.h"
#include "engine/SearchPlan.h"

// Completes the three mode characters ("0" for missing ones; a plain-text
// language forces keyword results).
void ParseMode(const char* mode, char out[3]);

// Flags for one option token (eight characters, missing ones "0").
std::uint32_t ParseOptionToken(const char* token, std::uint32_t length);

// Builds the keyword items and the selected parser's tokens. 0, -1001 or -1002.
int BuildConditionTable(const SearchPlan& plan, const DelimiterTable& delimiters,
                        ConditionTable& table);
// The same from the strings of a call; state.mode and state.wordDelimiters
// must be set.
int BuildConditionTable(ScanState& state, ConditionTable& table, const char* keywords,
                        const char* options);
