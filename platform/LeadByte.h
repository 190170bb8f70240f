#pragma once
// Shift-JIS (code page 932) byte rules shared by every byte-walking loop.
#include <cstddef>

namespace platform {

// 0x81-0x9F and 0xE0-0xFF start a double-byte character.
inline constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || c >= 0xE0;
}

// The counting rule: a lead byte only pairs with a following byte of 0x40 or more.
inline constexpr bool IsCountedPair(unsigned char lead, unsigned char trail) {
  return IsLeadByte(lead) && trail >= 0x40;
}

// Length of the character at p under the counting rule, n bytes available.
inline constexpr std::size_t CountedCharLength(const unsigned char* p, std::size_t n) {
  return (n >= 2 && IsCountedPair(p[0], p[1])) ? 2 : 1;
}

}  // namespace platform
