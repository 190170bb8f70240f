#include "engine/LiteralPrefilter.h"

#include <emmintrin.h>

#include "platform/LeadByte.h"

bool LiteralPrefilter::Prepare(const ConditionTable& table, const DelimiterTable& delimiters) {
  m_count = 0;
  if (!delimiters.member['\r'] || !delimiters.member['\n']) return false;
  if (table.Count() == 0 || table.Count() > kMaxLiterals) return false;
  for (const ConditionItem& item : table) {
    if (item.Type() != kItemKeyword || item.Has(kFlagIgnoreCase) || item.Has(kFlagIgnoreWidth)) return false;
    Literal best{nullptr, 0};
    for (std::uint32_t k = 0; k < item.pieceCount; ++k) {
      const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[k]);
      const std::uint32_t length = item.pieceLength[k];
      if (!item.Has(kFlagWildcard)) {
        if (length > best.length) best = {piece, length};
        continue;
      }
      // "?" may stand for any character; a "?" that is a trail byte is
      // split at too, which only shortens the literal.
      std::uint32_t start = 0;
      for (std::uint32_t i = 0; i <= length; ++i) {
        if (i == length || piece[i] == '?') {
          if (i - start > best.length) best = {piece + start, i - start};
          start = i + 1;
        }
      }
    }
    if (best.length == 0) return false;
    m_literals[m_count++] = best;
  }
  return true;
}

bool CountLineBreaks(const unsigned char* p, std::uint32_t n, std::uint32_t* breaks) {
  std::uint32_t count = 0;
  std::uint32_t i = 0;
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  while (i < n) {
    if (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
      const unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
      const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));  // bytes 0x80 and up
      // Only LFs, none after a byte of 0x80 or more: each is one break.
      const bool beforeHigh = i > 0 && p[i - 1] >= 0x80;
      if (crs == 0 && (lfs & ((high << 1) | (beforeHigh ? 1u : 0u))) == 0) {
        count += static_cast<std::uint32_t>(__builtin_popcount(lfs));
        i += 16;
        continue;
      }
    }
    // Byte by byte to the end of this block, pairs included.
    const std::uint32_t end = i + 16 < n ? i + 16 : n;
    while (i < end) {
      const unsigned char c = p[i];
      if (c != '\r' && c != '\n') {
        ++i;
        continue;
      }
      if (i > 0 && platform::IsLeadByte(p[i - 1])) return false;
      const unsigned char next = i + 1 < n ? p[i + 1] : 0;
      ++count;
      i += ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ? 2 : 1;
    }
  }
  *breaks = count;
  return true;
}
