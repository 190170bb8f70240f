#pragma once
// Shift-JIS (code page 932) character rules. There are two on purpose; every
// loop that steps over double-byte characters uses one of them by name.
#include <cstddef>

namespace platform {

// 0x81-0x9F and 0xE0-0xFF start a double-byte character.
inline constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || c >= 0xE0;
}

// The counting rule: a lead byte only pairs with a following byte of 0x40 or
// more. Counting, delimiter spans, the text-file test, CSV splitting,
// file-name parts and cuts use it, so a quote, comma, separator or line break
// after a lone lead byte keeps its meaning.
inline constexpr bool IsCountedPair(unsigned char lead, unsigned char trail) {
  return IsLeadByte(lead) && trail >= 0x40;
}

// Length of the character at p under the counting rule, n bytes available.
inline constexpr std::size_t CountedCharLength(const unsigned char* p, std::size_t n) {
  return (n >= 2 && IsCountedPair(p[0], p[1])) ? 2 : 1;
}

// The longest prefix of the n bytes at p that holds at most limit bytes and
// ends on a character boundary of the counting rule.
inline constexpr std::size_t CountedCutLength(const unsigned char* p, std::size_t n, std::size_t limit) {
  if (n <= limit) return n;
  std::size_t i = 0;
  for (;;) {
    std::size_t next = i + CountedCharLength(p + i, n - i);
    if (next > limit) return i;
    i = next;
  }
}

// The matching rule: the keyword matchers and the scan loop pair a lead byte
// with whatever byte follows, except a CR, an LF or a zero byte (the end of
// the text is a zero byte), which stay characters of their own, so that a
// stray lead byte never hides a line break or runs past the text.
inline constexpr bool IsMatchedPair(unsigned char lead, unsigned char trail) {
  return IsLeadByte(lead) && trail != '\r' && trail != '\n' && trail != 0;
}

// Length of the character at p under the matching rule, n bytes available.
inline constexpr std::size_t MatchedCharLength(const unsigned char* p, std::size_t n) {
  return (n >= 2 && IsMatchedPair(p[0], p[1])) ? 2 : 1;
}

}  // namespace platform
