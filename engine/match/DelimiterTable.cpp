/*
 * Fills a DelimiterTable's byte membership from a zero-terminated set, and counts the characters
 * in a byte run under the counting and the matching pair rules.
 */
#include "engine/match/DelimiterTable.h"

#include <cstring>

namespace {

bool CanBelong(unsigned char c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';  // 0x00-0x08, 0x0B, 0x0C, 0x0E-0x1F never
  return !platform::IsLeadByte(c);
}

}  // namespace

void DelimiterTable::Build(const char* set) {
  std::memset(member, 0, sizeof(member));
  // With a null set no byte belongs, so Span returns n.
  if (!set) return;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(set); *p; ++p)
    if (CanBelong(*p)) member[*p] = true;
}

std::size_t CountChars(const unsigned char* p, std::size_t n) {
  std::size_t count = 0;
  // A pair counts once only when both bytes lie within n; a final lone lead byte counts alone.
  for (std::size_t i = 0; i < n; ++count)
    i += (i + 1 < n && platform::IsCountedPair(p[i], p[i + 1])) ? 2 : 1;
  return count;
}

std::size_t CountMatchedChars(const unsigned char* p, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++count) i += platform::MatchedCharLength(p + i, n - i);
  return count;
}
