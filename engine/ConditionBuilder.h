#pragma once
// Turning the mode, keyword and option strings of a call into the condition table.
#include "engine/ConditionTable.h"
#include "engine/ScanState.h"
#include "engine/SearchPlan.h"

// The mode string: three characters, "0" for missing ones.
//   [0] language of the texts, which picks the parser whose tokens join the
//       table: '0' plain text, '1' C/C++, '2' Visual Basic, '3' Java (any
//       other character: no parser).
//   [1] results: '0' keyword hits, '1' the parser's function definitions
//       (the keyword list is not read); plain text always gives keyword hits.
//   [2] '1': the C-style entry points write their output file; anything
//       else only counts (the program's own searches take the records).
// The program passes "<kind>01" for keyword and structure searches, "<kind>11"
// for function lists and "000" for file masks and multi-replace.
void ParseMode(const char* mode, char out[3]);

// One option token: eight characters per keyword, missing ones "0", the
// seventh and eighth not read. '1' sets the option at its place:
//   [0] output word '0'-'4': the found word, the next, the previous, the
//       one after the next, the one before the previous (other: '0')
//   [1] ignore case (kFlagIgnoreCase)    [2] ignore width (kFlagIgnoreWidth)
//   [3] whole words (kFlagWholeWord)     [4] skip comments (kFlagSkipComments)
//   [5] wildcards "*" and "?" (kFlagWildcard)
// So "00010000" is whole words alone and "01010100" whole words, any case and
// wildcards (the file masks).
std::uint32_t ParseOptionToken(const char* token, std::uint32_t length);

// Builds the keyword items and the selected parser's tokens. 0, -1001 or -1002.
int BuildConditionTable(const SearchPlan& plan, const DelimiterTable& delimiters,
                        ConditionTable& table);
// The same from the strings of a call; state.mode and state.wordDelimiters
// must be set.
int BuildConditionTable(ScanState& state, ConditionTable& table, const char* keywords,
                        const char* options);
