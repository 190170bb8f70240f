#pragma once
// Full-width / half-width character tables and the keyword rewriting that
// lets one spelling match both widths.
#include <cstdint>

struct HalfWidthRow {
  std::uint16_t byte;
  std::uint16_t otherCase;      // 0 when the byte is no letter
  std::uint16_t fullWidth;      // two-byte code, lead byte in the high half; 0 none
  std::uint16_t fullOtherCase;  // full-width form of the other-case letter; 0 none
  std::uint8_t voicedMark;      // 0xDE when the katakana takes the voiced mark
  std::uint8_t semiVoicedMark;  // 0xDF when it takes the semi-voiced mark
  std::uint16_t voiced;         // full-width voiced form; 0 none
  std::uint16_t semiVoiced;     // full-width semi-voiced form; 0 none
  std::uint8_t zero[2];
};

struct FullToHalfEntry {
  std::uint16_t code;
  std::uint8_t half[2];
  std::uint8_t length;  // 1 or 2
};

// 256 rows indexed by a single byte.
const HalfWidthRow* HalfWidthTable();
// The 184 inverse entries, ordered by code.
const FullToHalfEntry* FullToHalfTable(std::uint32_t* count);
// The entry for a two-byte code, or nullptr.
const FullToHalfEntry* FindFullToHalf(std::uint16_t code);

// Rewrites a keyword piece in place to its half-width spelling; the result
// is never longer. Returns the new length.
std::uint32_t ToHalfWidth(char* piece, std::uint32_t length);
