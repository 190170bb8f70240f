#pragma once
// The Visual Basic procedure parser: its condition items track comments
// ("'" and "Rem"), string literals and " _" continuations, recognise
// Sub/Function/Property declarations by their keywords, close procedures at
// their End statement and take the module name from the name attribute.
#include <cstdint>

#include "engine/ConditionItem.h"
#include "engine/ConditionTable.h"
#include "engine/ScanState.h"

// Token kinds, flag bits 16-23 of the parser's items, in table order.
enum VbTokenKind : std::uint32_t {
  kVbOpenParen = 0,  // carries the per-character declaration logic
  kVbContinuation = 1,
  kVbApostrophe = 2,
  kVbRem = 3,
  kVbPrivate = 4,
  kVbPublic = 5,
  kVbFriend = 6,
  kVbStatic = 7,
  kVbSub = 8,
  kVbFunction = 9,
  kVbProperty = 10,
  kVbGet = 11,
  kVbSet = 12,
  kVbLet = 13,
  kVbExit = 14,
  kVbEnd = 15,
  kVbQuote = 16,
  kVbNameAttribute = 17,
};

// Declaration state (ParserState::vbDeclState): the keywords of the current
// logical line so far.
enum VbDeclState : std::uint32_t {
  kDeclNone = 0,
  kDeclModifier = 1,  // Private, Public, Friend
  kDeclStatic = 2,
  kDeclProperty = 3,
  kDeclExit = 4,
  kDeclEnd = 5,
  kDeclName = 9,  // the procedure name comes next
};

// Appends the parser's 18 items after the keyword items. 0 or -1001.
int AddVbParserItems(ConditionTable& table);

// What the scan loop runs for items of type 2. 0, or -1001 when the
// function table cannot grow.
int VbParserStep(ScanState& state, ConditionItem& item);
