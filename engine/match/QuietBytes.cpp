#include "engine/match/QuietBytes.h"

#include <cstdlib>
#include <cstring>

#include "platform/LeadByte.h"

namespace {

// Calls each(b) once for every single byte on which the item in state
// "offset 0" could match, for any of its pieces: a few bytes per item, not
// a pass over all 256, so thousands of keywords compile quickly.
template <typename Each>
void ForEachStartByte(const ConditionItem& item, Each each) {
  std::uint64_t seen[4] = {};
  auto once = [&](unsigned b) {
    if ((seen[b >> 6] >> (b & 63)) & 1) return;
    seen[b >> 6] |= std::uint64_t{1} << (b & 63);
    each(static_cast<unsigned char>(b));
  };
  for (std::uint32_t k = 0; k < item.pieceCount; ++k) {
    auto p0 = static_cast<unsigned char>(item.pieceText[k][0]);
    if (platform::IsLeadByte(p0)) continue;
    once(p0);
    if (item.Has(kFlagIgnoreCase)) {
      if (p0 >= 'A' && p0 <= 'Z') once(p0 + 0x20u);
      if (p0 >= 'a' && p0 <= 'z') once(p0 - 0x20u);
    }
  }
}

}  // namespace

// Counts (count) or fills in the second-byte tests of the item's pieces.
void QuietBytes::AddPairs(const ConditionItem& item, bool count, std::uint32_t* slots) {
  const bool icase = item.Has(kFlagIgnoreCase);
  for (std::uint32_t k = 0; k < item.pieceCount; ++k) {
    const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[k]);
    const unsigned char p0 = piece[0], p1 = piece[1];
    if (platform::IsLeadByte(p0)) continue;
    SecondByte sb{item.pieceLength[k] < 2 || platform::IsLeadByte(p1) || item.Has(kFlagIgnoreWidth) ||
                      (item.Has(kFlagWildcard) && p1 == '?'),
                  p1, p1};
    if (icase && p1 >= 'A' && p1 <= 'Z') sb.otherCase = static_cast<unsigned char>(p1 + 0x20);
    if (icase && p1 >= 'a' && p1 <= 'z') sb.otherCase = static_cast<unsigned char>(p1 - 0x20);
    unsigned char firsts[2] = {p0, p0};
    if (icase && p0 >= 'A' && p0 <= 'Z') firsts[1] = static_cast<unsigned char>(p0 + 0x20);
    if (icase && p0 >= 'a' && p0 <= 'z') firsts[1] = static_cast<unsigned char>(p0 - 0x20);
    for (int f = 0; f < (firsts[1] != firsts[0] ? 2 : 1); ++f) {
      if (count) ++slots[firsts[f]];
      else m_pairs[slots[firsts[f]]++] = sb;
    }
  }
}

bool QuietBytes::Prepare(const ConditionTable& table, bool keywordsOnly) {
  if (table.Count() == 0) return false;
  for (unsigned b = 0; b < 256; ++b)
    single[b] = !platform::IsLeadByte(static_cast<unsigned char>(b)) && b != '\r' && b != '\n' && b != 0;
  lead = true;
  bool anyWidth = false;
  for (bool& q : m_leadQuiet) q = true;
  std::uint32_t counts[256] = {};
  for (const ConditionItem& item : table) {
    // An item that never compares reports no classification; keep the exact path.
    if (item.Type() != kItemKeyword) {
      if (keywordsOnly) continue;
      return false;
    }
    // Line breaks send a keyword back to its first piece; with one piece that is nothing.
    if (keywordsOnly && item.pieceCount != 1) return false;
    if (item.Has(kFlagIgnoreWidth)) lead = false, anyWidth = true;
    for (std::uint32_t k = 0; k < item.pieceCount; ++k) {
      if (item.pieceLength[k] == 0) return false;
      auto p0 = static_cast<unsigned char>(item.pieceText[k][0]);
      // A double-byte piece start matches only a character with its lead
      // byte (the full-width case partner shares it).
      if (platform::IsLeadByte(p0)) lead = false, m_leadQuiet[p0] = false;
      if (item.Has(kFlagWildcard) && p0 == '?') return false;
    }
    ForEachStartByte(item, [&](unsigned char b) {
      single[b] = false;
      ++counts[b];
    });
  }
  // With width folding a single-byte piece start matches full-width forms.
  if (anyWidth)
    for (bool& q : m_leadQuiet) q = false;
  for (unsigned b = 0; b < 256; ++b) m_first[b + 1] = m_first[b] + counts[b];
  m_candidates = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * (m_first[256] + 1)));
  if (!m_candidates) return false;
  std::uint32_t fill[256];
  std::memcpy(fill, m_first, sizeof fill);
  for (std::uint32_t i = 0; i < table.Count(); ++i) {
    if (table[i].Type() != kItemKeyword) continue;
    ForEachStartByte(table[i], [&](unsigned char b) { m_candidates[fill[b]++] = i; });
  }

  std::uint32_t pairCounts[256] = {};
  for (const ConditionItem& item : table)
    if (item.Type() == kItemKeyword) AddPairs(item, true, pairCounts);
  for (unsigned b = 0; b < 256; ++b) m_firstPair[b + 1] = m_firstPair[b] + pairCounts[b];
  m_pairs = static_cast<SecondByte*>(std::malloc(sizeof(SecondByte) * (m_firstPair[256] + 1)));
  if (!m_pairs) return false;
  std::memcpy(fill, m_firstPair, sizeof fill);
  for (const ConditionItem& item : table)
    if (item.Type() == kItemKeyword) AddPairs(item, false, fill);
  return true;
}

