#pragma once
// Advancing one keyword condition by one text character.
#include <cstdint>

#include "engine/ConditionItem.h"
#include "engine/ScanState.h"

// Result bits of CompareChar.
enum CompareBit : unsigned {
  kMatchedOne = 0x01,     // matched, one pattern byte consumed
  kMatchedTwo = 0x02,     // matched, two pattern bytes consumed
  kCmpSingleBreak = 0x04,    // text character is a lone CR or LF
  kCmpPairBreak = 0x08,      // text characters are CR LF or LF CR
  kPatternLead = 0x10,    // pattern character is a lead byte
  kTextDoubleByte = 0x40, // text character is double-byte (the matching rule)
};
inline constexpr unsigned kMatchedAny = kMatchedOne | kMatchedTwo;

// Compares the text character at position (text has length bytes plus a
// terminating zero) with the pattern character p0 (p1 the byte after it).
// At position length (the terminating zero) nothing matches.
unsigned CompareChar(const unsigned char* text, std::uint32_t length, std::uint32_t position,
                     unsigned char p0, unsigned char p1, std::uint32_t flags);

// 0 when the item's current piece matches from the current position on
// (or the text ends first), 1 when it does not. Linear in the text over a
// whole scan, whatever the piece.
int PieceLookahead(ScanState& state, const ConditionItem& item);

// Advances a keyword item; sets item.matched on a complete match and reports
// the character's classification into the state.
void KeywordStep(ScanState& state, ConditionItem& item);
