#pragma once
// A delimiter set as a 256-entry membership table, so that spans cost one
// lookup per byte.
#include <cstddef>
#include <cstdint>

#include "platform/LeadByte.h"

struct DelimiterTable {
  bool member[256];

  // Control bytes other than TAB, LF, CR and all lead bytes never belong.
  void Build(const char* set);

  std::size_t Span(const unsigned char* p, std::size_t n) const {
    std::size_t i = 0;
    while (i < n) {
      unsigned char c = p[i];
      if (member[c]) return i;
      i += (i + 1 < n && platform::IsCountedPair(c, p[i + 1])) ? 2 : 1;
    }
    return n;
  }
};

// Characters among the n bytes at p under the counting rule.
std::size_t CountChars(const unsigned char* p, std::size_t n);
// Characters that start among the n bytes at p under the matching rule: the
// characters the scan steps through them (a pair that the last byte starts
// counts once).
std::size_t CountMatchedChars(const unsigned char* p, std::size_t n);
