/*
 * Folds text into the indexed spelling. ASCII A to Z become lower case, and double-byte codes are
 * looked up in a 65536-entry table built once from FullToHalfTable, its half-width bytes lowered
 * as well. FoldChar splits characters by platform::MatchedCharLength; Fold applies it across a
 * text and joins the units.
 */
#include "index/TextFold.h"

#include <array>

#include "engine/match/WidthTables.h"
#include "platform/LeadByte.h"

namespace {

// Only ASCII A to Z change; every other byte is returned as it is.
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c; }

// What each double-byte code folds to: 0 bytes when it stays itself.
struct DoubleFold {
  std::array<unsigned char, 2> half{};
  unsigned char length = 0;
};

// The table is built on first use and held through a static pointer with no delete, so it lasts
// the life of the program. Codes absent from FullToHalfTable keep length 0 and fold to themselves.
const std::array<DoubleFold, 0x10000>& DoubleFolds() {
  static const std::array<DoubleFold, 0x10000>* table = [] {
    auto* t = new std::array<DoubleFold, 0x10000>();
    std::uint32_t count = 0;
    const FullToHalfEntry* entries = FullToHalfTable(&count);
    for (std::uint32_t i = 0; i < count; ++i) {
      DoubleFold& f = (*t)[entries[i].code];
      f.length = entries[i].length;
      for (unsigned k = 0; k < f.length; ++k) f.half[k] = Lower(entries[i].half[k]);
    }
    return t;
  }();
  return *table;
}

}  // namespace

std::size_t TextFold::FoldChar(const unsigned char* p, std::size_t n, unsigned char out[2],
                               unsigned char unitLength[2], unsigned* units) {
  if (platform::MatchedCharLength(p, n) == 1) {
    out[0] = Lower(p[0]);
    unitLength[0] = 1;
    *units = 1;
    return 1;
  }
  // The index is lead byte times 256 plus trail byte.
  const DoubleFold& f = DoubleFolds()[static_cast<unsigned>(p[0]) << 8 | p[1]];
  if (f.length == 0) {
    out[0] = p[0];
    out[1] = p[1];
    unitLength[0] = 2;
    *units = 1;
  } else {
    // Half-width forms are single-byte characters, each a unit.
    for (unsigned k = 0; k < f.length; ++k) {
      out[k] = f.half[k];
      unitLength[k] = 1;
    }
    *units = f.length;
  }
  return 2;
}

std::string TextFold::Fold(const std::string& text) {
  std::string folded;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char out[2], lengths[2];
    unsigned units = 0;
    i += FoldChar(p + i, text.size() - i, out, lengths, &units);
    unsigned bytes = 0;
    // The unit lengths are summed: 1 per half-width unit, or 2 for a double-byte code kept as it
    // is.
    for (unsigned u = 0; u < units; ++u) bytes += lengths[u];
    folded.append(reinterpret_cast<const char*>(out), bytes);
  }
  return folded;
}
