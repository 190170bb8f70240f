#pragma once
// The C/C++ and Java function-definition parser: its condition items track
// comments, literals and preprocessor lines, and the "{" item finds function
// bodies and follows their braces.
#include <cstdint>

#include "engine/ConditionItem.h"
#include "engine/ConditionTable.h"
#include "engine/parsers/HeaderDetector.h"
#include "engine/ScanState.h"

// Token kinds, flag bits 16-23 of the parser's items.
enum ParserTokenKind : std::uint32_t {
  kTokenOpenBrace = 0,
  kTokenLineComment = 1,
  kTokenBlockOpen = 2,
  kTokenBlockClose = 3,
  kTokenDoubleQuote = 4,
  kTokenSingleQuote = 5,
  kTokenHash = 6,
  kTokenClass = 7,
};

// Appends the parser's items for kItemCToken (7 items) or kItemJavaToken
// (8 items) after the keyword items. 0 or -1001.
int AddCppParserItems(ConditionTable& table, ItemType type);

// The per-character steps of one item. 0, or -1001 when the function table
// cannot grow.
int CParserStep(ScanState& state, ConditionItem& item);
int JavaParserStep(ScanState& state, ConditionItem& item);

// What the scan loop runs for items of type 1 and 3: the language's step,
// repeated once on the same character when a partial "*/" failed on it, so
// that "**/" closes a comment too.
int ParserTokenStep(ScanState& state, ConditionItem& item);

// The parser's work on the bytes from state.position to end (exclusive), one
// line of single-byte characters none of which starts a token item, and no
// brace among them outside comments, literals and preprocessor lines: the
// header rules on them, the open function's end and the step count. The
// bytes are one punctuation byte, or all token bytes in the open (tokenRun),
// or all blanks, or all inside a comment, literal or preprocessor line. The
// scan counters are the caller's. Only while ParserItemsIdle.
void ParserPlainRun(ScanState& state, HeaderLanguage language, std::uint32_t end, bool tokenRun);

// No parser item (from index first on) is in the middle of a token and no
// class name is being taken.
bool ParserItemsIdle(const ScanState& state, const ConditionTable& table, std::uint32_t first);
