#pragma once
// One entry of the condition table: a keyword or a parser token, split into
// pieces, with its own streaming match state.
#include <cstdint>

#include "engine/GrowArray.h"

// Option flags, bits 0-7.
enum ConditionFlag : std::uint32_t {
  kFlagWildcard = 0x01,
  kFlagRegex = 0x02,  // a regular expression, matched apart from the table
  kFlagSkipComments = 0x04,
  kFlagWholeWord = 0x08,
  kFlagIgnoreWidth = 0x10,
  kFlagIgnoreCase = 0x20,
  kFlagLeadingStar = 0x40,
  kFlagTrailingStar = 0x80,
};

enum ItemType : std::uint32_t {
  kItemKeyword = 0,
  kItemCToken = 1,
  kItemVbToken = 2,
  kItemJavaToken = 3,
  kItemRegex = 4,  // a regular expression matched apart; its item only watches comments
};

inline constexpr std::uint32_t kMaxPieces = 32;
inline constexpr std::uint32_t kMaxKeywordBytes = 4095;
inline constexpr std::uint32_t kMaxWidthPieceBytes = 1023;

struct ConditionItem {
  std::uint32_t flags;  // options | output word << 8 | token kind << 16 | item type << 24
  std::uint32_t pieceCount;
  std::uint8_t matched;
  std::uint32_t currentPiece;  // 1-based
  std::uint32_t offset;        // bytes of the current piece matched so far
  std::uint32_t matchStart;
  std::uint32_t matchEnd;  // offset of the match's last byte
  std::uint32_t lastPieceChars;
  // The pieces: pieceSlots entries of three arrays in one block that the
  // compiled table owns and its working copies borrow. The block keeps the
  // item small, so that a table of thousands of keywords is cheap to build
  // and to copy.
  std::uint32_t pieceSlots;
  char** pieceText;  // zero-terminated texts; the block begins here
  std::uint32_t* pieceLength;
  std::uint8_t* pieceHasDelimiter;

  std::uint32_t OutputWord() const { return (flags >> 8) & 0x0F; }
  std::uint32_t TokenKind() const { return (flags >> 16) & 0xFF; }
  std::uint32_t Type() const { return flags >> 24; }
  bool Has(std::uint32_t flag) const { return (flags & flag) != 0; }
  void Reset() {
    offset = 0;
    matched = 0;
    currentPiece = 1;
  }
};

inline constexpr std::uint32_t MakeItemFlags(std::uint32_t options, std::uint32_t outputWord,
                                             std::uint32_t kind, std::uint32_t type) {
  return (options & 0xFF) | (outputWord & 0x0F) << 8 | (kind & 0xFF) << 16 | type << 24;
}
