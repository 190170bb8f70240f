/*
 * Collects the distinct grams of texts: ASCII is lowercased inline and other bytes folded by
 * TextFold, each unit pushed through a Window that emits grams to Insert. Insert dedupes with a
 * bitmap below 2^24 and a hash table above, and Take returns the sorted list and resets only what
 * was set.
 */
#include "index/GramExtractor.h"

#include <algorithm>

#include "index/TextFold.h"

// 2^24 bits in 64-bit words; the wide table stays a power of two so a mask replaces modulo.
GramExtractor::GramExtractor() : m_seen((1u << 24) / 64), m_wide(1024) {}

void GramExtractor::Insert(std::uint32_t gram) {
  if (gram < (1u << 24)) {
    std::uint64_t& word = m_seen[gram >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (gram & 63);
    if (word & bit) return;
    word |= bit;
    m_grams.push_back(gram);
    return;
  }
  std::size_t mask = m_wide.size() - 1;
  std::size_t slot = (gram * 2654435761u) & mask;
  while (m_wide[slot] != 0) {
    if (m_wide[slot] == gram) return;
    slot = (slot + 1) & mask;
  }
  m_wide[slot] = gram;
  m_grams.push_back(gram);
  // Grows at half full; 0 marks an empty slot, which no wide gram can be since all are at least
  // 2^24.
  if (++m_wideCount * 2 > m_wide.size()) {
    std::vector<std::uint32_t> bigger(m_wide.size() * 2);
    mask = bigger.size() - 1;
    for (std::uint32_t g : m_wide) {
      if (g == 0) continue;
      std::size_t s = (g * 2654435761u) & mask;
      while (bigger[s] != 0) s = (s + 1) & mask;
      bigger[s] = g;
    }
    m_wide.swap(bigger);
  }
}

void GramExtractor::Add(const unsigned char* text, std::size_t length) {
  Window w;
  auto emit = [this](std::uint32_t gram) { Insert(gram); };
  std::size_t i = 0;
  while (i < length) {
    const unsigned char c = text[i];
    // Plain ASCII is most of most texts.
    if (c < 0x80) {
      if (c == '\r' || c == '\n') {
        // A line break empties the window, so no gram spans it.
        w.count = 0;
      } else {
        w.Push((c >= 'A' && c <= 'Z') ? c + 0x20u : c, 1, emit);
      }
      ++i;
      continue;
    }
    unsigned char out[2], lengths[2];
    unsigned units = 0;
    i += TextFold::FoldChar(text + i, length - i, out, lengths, &units);
    if (lengths[0] == 2) {
      w.Push(std::uint32_t{out[0]} << 8 | out[1], 2, emit);
    } else {
      for (unsigned u = 0; u < units; ++u) w.Push(out[u], 1, emit);
    }
  }
}

std::vector<std::uint32_t> GramExtractor::Take() {
  std::vector<std::uint32_t> grams;
  grams.swap(m_grams);
  for (std::uint32_t g : grams) {
    // Only the words of taken grams are cleared, not the whole bitmap.
    if (g < (1u << 24)) m_seen[g >> 6] = 0;
  }
  if (m_wideCount > 0) {
    if (m_wide.size() > 4096) m_wide.assign(1024, 0);
    else std::fill(m_wide.begin(), m_wide.end(), 0);
    m_wideCount = 0;
  }
  std::sort(grams.begin(), grams.end());
  return grams;
}
