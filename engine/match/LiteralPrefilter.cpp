#include "engine/match/LiteralPrefilter.h"

#include <cstring>
#include <algorithm>
#include <immintrin.h>

#include "engine/match/WidthForms.h"
#include "platform/LeadByte.h"

bool LiteralPrefilter::Prepare(const ConditionTable& table, const DelimiterTable& delimiters) {
  m_count = 0;
  m_forms.Build({}, {});
  if (!delimiters.member['\r'] || !delimiters.member['\n']) return false;
  if (table.Count() == 0 || table.Count() > kMaxLiterals) return false;
  bool width = false;
  for (const ConditionItem& item : table) {
    if (item.Type() != kItemKeyword) return false;
    width = width || item.Has(kFlagIgnoreWidth);
  }
  if (width) return PrepareSpellings(table);
  for (const ConditionItem& item : table) {
    const bool foldCase = item.Has(kFlagIgnoreCase);
    Literal best{nullptr, 0, foldCase};
    for (std::uint32_t k = 0; k < item.pieceCount; ++k) {
      const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[k]);
      const std::uint32_t length = item.pieceLength[k];
      if (!item.Has(kFlagWildcard) && !foldCase) {
        if (length > best.length) best = {piece, length, false};
        continue;
      }
      // "?" may stand for any character; a "?" that is a trail byte is
      // split at too, which only shortens the literal. Ignoring case, a
      // full-width letter matches its other case, a byte apart: the literal
      // is a run of single-byte characters, whose letters match either case.
      std::uint32_t start = 0;
      for (std::uint32_t i = 0; i <= length;) {
        const bool doubleByte = i < length && foldCase && platform::IsLeadByte(piece[i]);
        if (i == length || (item.Has(kFlagWildcard) && piece[i] == '?') || doubleByte) {
          if (i - start > best.length) best = {piece + start, i - start, foldCase};
          i += doubleByte ? 2 : 1;
          start = i;
          continue;
        }
        ++i;
      }
    }
    if (best.length == 0) return false;
    Add(best.bytes, best.length, foldCase);
  }
  return true;
}

bool LiteralPrefilter::PrepareSpellings(const ConditionTable& table) {
  std::vector<std::string> literals;
  std::vector<bool> caseless;
  for (const ConditionItem& item : table) {
    const std::vector<std::string> forms = WidthForms::Of(item);
    if (forms.empty()) return false;
    for (const std::string& f : forms) {
      literals.push_back(f);
      caseless.push_back(item.Has(kFlagIgnoreCase));
    }
  }
  // Without the matcher the keyword set's lookup serves instead.
  return m_forms.Build(literals, caseless);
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

namespace {

bool g_narrowOnly = false;

bool WideVectors() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 && !g_narrowOnly;
}

// Each literal's first, second and last bytes, and their offsets; a place is
// a candidate when all three fit for some literal. A letter of a literal that
// ignores case is compared with the text byte's 0x20 bit set (its small
// form); the other bytes that bit makes equal are only more candidates.
struct Probe {
  unsigned char first, second, last;
  unsigned char firstFold, secondFold, lastFold;  // 0x20 for a letter that ignores case
  std::uint32_t secondAt, lastAt;
};

bool IsCaseLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
unsigned char FoldBit(unsigned char c, bool foldCase) { return foldCase && IsCaseLetter(c) ? 0x20 : 0; }

}  // namespace

bool LiteralPrefilter::Add(const unsigned char* bytes, std::uint32_t length, bool foldCase) {
  if (m_count == kMaxLiterals || length == 0) return false;
  m_literals[m_count++] = {bytes, length, foldCase};
  return true;
}

void LiteralPrefilter::UseNarrowVectorsOnly(bool narrow) { g_narrowOnly = narrow; }

bool LiteralPrefilter::MatchesAt(const unsigned char* hay, std::size_t n, std::size_t pos) const {
  for (std::uint32_t k = 0; k < m_count; ++k) {
    const Literal& lit = m_literals[k];
    if (lit.length > n - pos) continue;
    if (!lit.foldCase) {
      if (std::memcmp(hay + pos, lit.bytes, lit.length) == 0) return true;
      continue;
    }
    std::uint32_t i = 0;
    for (; i < lit.length; ++i) {
      const unsigned char b = lit.bytes[i], c = hay[pos + i];
      if (c != b && !(IsCaseLetter(b) && (c | 0x20) == (b | 0x20))) break;
    }
    if (i == lit.length) return true;
  }
  return false;
}

namespace {

// The first place from *at on where some literal stands, or n when none does
// among the places a whole step of 32 (16) covers; *at is left where the
// steps stopped. reach: the bytes read from each place on.
__attribute__((target("avx2"))) std::size_t ScanAvx2(const LiteralPrefilter& self, const unsigned char* hay,
                                                     std::size_t n, std::uint32_t reach, const Probe* probes,
                                                     std::uint32_t count, std::size_t* at) {
  __m256i first[LiteralPrefilter::kMaxLiterals], second[LiteralPrefilter::kMaxLiterals],
      last[LiteralPrefilter::kMaxLiterals], firstFold[LiteralPrefilter::kMaxLiterals],
      secondFold[LiteralPrefilter::kMaxLiterals], lastFold[LiteralPrefilter::kMaxLiterals];
  for (std::uint32_t k = 0; k < count; ++k) {
    first[k] = _mm256_set1_epi8(static_cast<char>(probes[k].first | probes[k].firstFold));
    second[k] = _mm256_set1_epi8(static_cast<char>(probes[k].second | probes[k].secondFold));
    last[k] = _mm256_set1_epi8(static_cast<char>(probes[k].last | probes[k].lastFold));
    firstFold[k] = _mm256_set1_epi8(static_cast<char>(probes[k].firstFold));
    secondFold[k] = _mm256_set1_epi8(static_cast<char>(probes[k].secondFold));
    lastFold[k] = _mm256_set1_epi8(static_cast<char>(probes[k].lastFold));
  }
  std::size_t i = *at;
  for (; i + reach - 1 + 32 <= n; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hay + i));
    const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hay + i + 1));
    std::uint32_t mask = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hay + i + probes[k].lastAt));
      __m256i fit = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, firstFold[k]), first[k]),
                                     _mm256_cmpeq_epi8(_mm256_or_si256(b, lastFold[k]), last[k]));
      if (probes[k].secondAt)
        fit = _mm256_and_si256(fit, _mm256_cmpeq_epi8(_mm256_or_si256(a1, secondFold[k]), second[k]));
      mask |= static_cast<std::uint32_t>(_mm256_movemask_epi8(fit));
    }
    for (; mask; mask &= mask - 1) {
      const std::size_t pos = i + static_cast<unsigned>(__builtin_ctz(mask));
      if (self.MatchesAt(hay, n, pos)) {
        *at = i;
        return pos;
      }
    }
  }
  *at = i;
  return n;
}

std::size_t ScanSse2(const LiteralPrefilter& self, const unsigned char* hay, std::size_t n, std::uint32_t reach,
                     const Probe* probes, std::uint32_t count, std::size_t* at) {
  __m128i first[LiteralPrefilter::kMaxLiterals], second[LiteralPrefilter::kMaxLiterals],
      last[LiteralPrefilter::kMaxLiterals], firstFold[LiteralPrefilter::kMaxLiterals],
      secondFold[LiteralPrefilter::kMaxLiterals], lastFold[LiteralPrefilter::kMaxLiterals];
  for (std::uint32_t k = 0; k < count; ++k) {
    first[k] = _mm_set1_epi8(static_cast<char>(probes[k].first | probes[k].firstFold));
    second[k] = _mm_set1_epi8(static_cast<char>(probes[k].second | probes[k].secondFold));
    last[k] = _mm_set1_epi8(static_cast<char>(probes[k].last | probes[k].lastFold));
    firstFold[k] = _mm_set1_epi8(static_cast<char>(probes[k].firstFold));
    secondFold[k] = _mm_set1_epi8(static_cast<char>(probes[k].secondFold));
    lastFold[k] = _mm_set1_epi8(static_cast<char>(probes[k].lastFold));
  }
  std::size_t i = *at;
  for (; i + reach - 1 + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + 1));
    unsigned mask = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + probes[k].lastAt));
      __m128i fit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstFold[k]), first[k]),
                                  _mm_cmpeq_epi8(_mm_or_si128(b, lastFold[k]), last[k]));
      if (probes[k].secondAt) fit = _mm_and_si128(fit, _mm_cmpeq_epi8(_mm_or_si128(a1, secondFold[k]), second[k]));
      mask |= static_cast<unsigned>(_mm_movemask_epi8(fit));
    }
    for (; mask; mask &= mask - 1) {
      const std::size_t pos = i + static_cast<unsigned>(__builtin_ctz(mask));
      if (self.MatchesAt(hay, n, pos)) {
        *at = i;
        return pos;
      }
    }
  }
  *at = i;
  return n;
}

}  // namespace

std::uint32_t LiteralPrefilter::Find(const unsigned char* text, std::uint32_t from, std::uint32_t length) const {
  const unsigned char* hay = text + from;
  const std::size_t n = length - from;
  if (m_count == 1 && m_literals[0].length == 1 && FoldBit(m_literals[0].bytes[0], m_literals[0].foldCase) == 0) {
    const void* hit = std::memchr(hay, m_literals[0].bytes[0], n);
    return hit ? static_cast<std::uint32_t>(static_cast<const unsigned char*>(hit) - text) : length;
  }
  // One pass for all literals: the places where some literal's first, second
  // and last bytes all fit, 32 or 16 at a time, then the bytes between.
  Probe probes[kMaxLiterals];
  std::uint32_t longest = 1;
  for (std::uint32_t k = 0; k < m_count; ++k) {
    const Literal& lit = m_literals[k];
    const unsigned char first = lit.bytes[0], second = lit.bytes[lit.length > 1 ? 1 : 0],
                        last = lit.bytes[lit.length - 1];
    probes[k] = {first,
                 second,
                 last,
                 FoldBit(first, lit.foldCase),
                 FoldBit(second, lit.foldCase),
                 FoldBit(last, lit.foldCase),
                 lit.length > 2 ? 1u : 0u,
                 lit.length - 1};
    if (lit.length > longest) longest = lit.length;
  }
  // The second byte is read one place on: that place must be in the text too.
  const std::uint32_t reach = std::max<std::uint32_t>(longest, 2);
  std::size_t i = 0;
  std::size_t found = n;
  if (WideVectors()) found = ScanAvx2(*this, hay, n, reach, probes, m_count, &i);
  if (found == n) found = ScanSse2(*this, hay, n, reach, probes, m_count, &i);
  if (found == n)
    for (; i < n; ++i)
      if (MatchesAt(hay, n, i)) return static_cast<std::uint32_t>(from + i);
  return found == n ? length : static_cast<std::uint32_t>(from + found);
}

namespace {

// Byte by byte from i to the end of its block (and past it when a pair
// straddles the end), pairs included; the offset after.
inline std::uint32_t CountBlockBytes(const unsigned char* p, std::uint32_t i, std::uint32_t end, std::uint32_t n,
                                     std::uint32_t* count) {
  while (i < end) {
    const unsigned char c = p[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    const unsigned char next = i + 1 < n ? p[i + 1] : 0;
    ++*count;
    i += ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ? 2 : 1;
  }
  return i;
}

// A block's breaks are its break bytes less one for each CR LF pair, when
// no LF stands right before a CR: each LF then pairs with at most the CR
// before it, whichever way the bytes are read. A break byte last in the
// block that pairs with the byte after it leaves the block to the bytes.
inline bool BlockSettles(std::uint32_t lfs, std::uint32_t crs, std::uint32_t lastBit, const unsigned char* after,
                         bool hasAfter) {
  if (lfs & (crs >> 1)) return false;
  if (!hasAfter) return true;
  return !((crs & lastBit) && *after == '\n') && !((lfs & lastBit) && *after == '\r');
}

__attribute__((target("avx2,popcnt"))) std::uint32_t CountLineBreaksAvx2(const unsigned char* p, std::uint32_t n) {
  std::uint32_t count = 0;
  std::uint32_t i = 0;
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  while (i < n) {
    if (i + 32 <= n) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      const auto lfs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf)));
      const auto crs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr)));
      if (BlockSettles(lfs, crs, 0x80000000u, p + i + 32, i + 32 < n)) {
        count += static_cast<std::uint32_t>(__builtin_popcount(lfs | crs) - __builtin_popcount(crs & (lfs >> 1)));
        i += 32;
        continue;
      }
    }
    if (i + 32 > n && n >= 32) {
      // The last bytes: the 32 that end the span, those before i masked off
      // (no pair straddles i: the block before settled or took it whole).
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + n - 32));
      const std::uint32_t keep = ~0u << (32 - (n - i));
      const auto lfs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf))) & keep;
      const auto crs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr))) & keep;
      if (BlockSettles(lfs, crs, 0x80000000u, p + n, false)) {
        count += static_cast<std::uint32_t>(__builtin_popcount(lfs | crs) - __builtin_popcount(crs & (lfs >> 1)));
        return count;
      }
    }
    i = CountBlockBytes(p, i, i + 32 < n ? i + 32 : n, n, &count);
  }
  return count;
}

}  // namespace

std::uint32_t CountLineBreaks(const unsigned char* p, std::uint32_t n) {
  if (WideVectors()) return CountLineBreaksAvx2(p, n);
  std::uint32_t count = 0;
  std::uint32_t i = 0;
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  while (i < n) {
    if (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const auto lfs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
      const auto crs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
      if (BlockSettles(lfs, crs, 0x8000u, p + i + 16, i + 16 < n)) {
        count += Bits16(lfs | crs) - Bits16(crs & (lfs >> 1));
        i += 16;
        continue;
      }
    }
    i = CountBlockBytes(p, i, i + 16 < n ? i + 16 : n, n, &count);
  }
  return count;
}
