#include "engine/LiteralPrefilter.h"

#include <cstring>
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

namespace {

// Set bits of each byte value.
struct BitCounts {
  std::uint8_t n[256];
  constexpr BitCounts() : n() {
    for (int i = 0; i < 256; ++i) n[i] = static_cast<std::uint8_t>((i & 1) + ((i >> 1) & 1) + ((i >> 2) & 1) + ((i >> 3) & 1) +
                                                              ((i >> 4) & 1) + ((i >> 5) & 1) + ((i >> 6) & 1) + ((i >> 7) & 1));
  }
};
constexpr BitCounts kBitCounts;

inline std::uint32_t Bits16(unsigned mask) { return kBitCounts.n[mask & 0xFF] + kBitCounts.n[(mask >> 8) & 0xFF]; }

}  // namespace

const unsigned char* FindLiteral(const unsigned char* hay, std::size_t n, const unsigned char* needle,
                                 std::size_t m) {
  if (m == 0 || m > n) return nullptr;
  if (m == 1) return static_cast<const unsigned char*>(std::memchr(hay, needle[0], n));
  // Sixteen places at once: those whose first and last bytes both fit,
  // then the bytes between them.
  const __m128i first = _mm_set1_epi8(static_cast<char>(needle[0]));
  const __m128i last = _mm_set1_epi8(static_cast<char>(needle[m - 1]));
  std::size_t i = 0;
  for (; i + m - 1 + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + m - 1));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    while (mask) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
      if (std::memcmp(hay + i + bit + 1, needle + 1, m - 2) == 0) return hay + i + bit;
      mask &= mask - 1;
    }
  }
  for (; i + m <= n; ++i)
    if (hay[i] == needle[0] && std::memcmp(hay + i + 1, needle + 1, m - 1) == 0) return hay + i;
  return nullptr;
}

std::uint32_t LiteralPrefilter::Find(const unsigned char* text, std::uint32_t from, std::uint32_t length) const {
  const unsigned char* hay = text + from;
  const std::size_t n = length - from;
  if (m_count == 1) {
    const unsigned char* hit = FindLiteral(hay, n, m_literals[0].bytes, m_literals[0].length);
    return hit ? static_cast<std::uint32_t>(hit - text) : length;
  }
  auto matchesAt = [&](std::size_t pos) {
    for (std::uint32_t k = 0; k < m_count; ++k) {
      const Literal& lit = m_literals[k];
      if (lit.length <= n - pos && std::memcmp(hay + pos, lit.bytes, lit.length) == 0) return true;
    }
    return false;
  };
  // One pass for all literals: sixteen places at once where some literal's
  // first and last bytes both fit.
  std::uint32_t longest = 0;
  __m128i first[kMaxLiterals], last[kMaxLiterals];
  for (std::uint32_t k = 0; k < m_count; ++k) {
    first[k] = _mm_set1_epi8(static_cast<char>(m_literals[k].bytes[0]));
    last[k] = _mm_set1_epi8(static_cast<char>(m_literals[k].bytes[m_literals[k].length - 1]));
    if (m_literals[k].length > longest) longest = m_literals[k].length;
  }
  std::size_t i = 0;
  for (; i + longest - 1 + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
    unsigned mask = 0;
    for (std::uint32_t k = 0; k < m_count; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + m_literals[k].length - 1));
      mask |= static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first[k]), _mm_cmpeq_epi8(b, last[k]))));
    }
    while (mask) {
      const std::size_t pos = i + static_cast<unsigned>(__builtin_ctz(mask));
      if (matchesAt(pos)) return static_cast<std::uint32_t>(from + pos);
      mask &= mask - 1;
    }
  }
  for (; i < n; ++i)
    if (matchesAt(i)) return static_cast<std::uint32_t>(from + i);
  return length;
}

bool CountLineBreaks(const unsigned char* p, std::uint32_t n, std::uint32_t* breaks) {
  std::uint32_t count = 0;
  std::uint32_t i = 0;
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i below40 = _mm_set1_epi8(0x40);
  while (i < n) {
    if (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
      const unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
      const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));  // bytes 0x80 and up
      // Bytes below 0x40: LF among them.
      const unsigned low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, below40))) & ~high;
      // Only LFs, and no byte below 0x40 after a byte of 0x80 or more: each LF is one break.
      const bool beforeHigh = i > 0 && p[i - 1] >= 0x80;
      // An LF last in the block may pair with a CR after it.
      const bool pairAfter = (lfs & 0x8000u) && i + 16 < n && p[i + 16] == '\r';
      if (crs == 0 && !pairAfter && (low & ((high << 1) | (beforeHigh ? 1u : 0u))) == 0) {
        count += Bits16(lfs);
        i += 16;
        continue;
      }
    }
    // Byte by byte to the end of this block, pairs included.
    const std::uint32_t end = i + 16 < n ? i + 16 : n;
    while (i < end) {
      const unsigned char c = p[i];
      // A lead byte paired with a byte below 0x40 is one character stepped
      // but two counted: the word counters after it are known only to the scan.
      if (c != 0 && c < 0x40 && i > 0 && platform::IsLeadByte(p[i - 1])) return false;
      if (c != '\r' && c != '\n') {
        ++i;
        continue;
      }
      const unsigned char next = i + 1 < n ? p[i + 1] : 0;
      ++count;
      i += ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ? 2 : 1;
    }
  }
  *breaks = count;
  return true;
}
