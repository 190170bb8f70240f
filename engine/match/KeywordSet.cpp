#include "engine/match/KeywordSet.h"

#include <cstring>
#include <tmmintrin.h>

#include "engine/match/WidthTables.h"
#include "platform/LeadByte.h"

namespace {

// ASCII capitals to small letters; every other byte stays.
struct FoldTable {
  unsigned char to[256];
  constexpr FoldTable() : to() {
    for (int c = 0; c < 256; ++c) to[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  }
};
constexpr FoldTable kFold;

// The hash of a folded word, eight bytes at a time: one multiply per eight
// bytes rather than one per byte. folded holds n bytes and at least seven
// zero bytes after them.
inline std::uint64_t HashChunk(std::uint64_t h, std::uint64_t chunk) {
  h = (h ^ chunk) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}
inline std::uint32_t HashWord(const unsigned char* folded, std::uint32_t n) {
  std::uint64_t h = n;
  for (std::uint32_t k = 0; k < n; k += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, folded + k, 8);
    h = HashChunk(h, chunk);
  }
  return static_cast<std::uint32_t>(h >> 32);
}

enum StartKind : std::uint8_t { kStartsNowhere, kStartsOnItsByte, kStartsAnywhere, kWordLiteral };

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A whole-word keyword that only a word equal to it can match: one piece
// of ASCII word bytes, compared byte for byte (or letter case folded).
bool IsWordLiteral(const ConditionItem& item, const DelimiterTable& delimiters) {
  if (!item.Has(kFlagWholeWord) || item.Has(kFlagLeadingStar) ||
      item.Has(kFlagTrailingStar) || item.pieceCount != 1)
    return false;
  const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[0]);
  for (std::uint32_t i = 0; i < item.pieceLength[0]; ++i) {
    const unsigned char c = piece[i];
    if (c == 0 || c >= 0x80 || delimiters.member[c]) return false;
    if (item.Has(kFlagWildcard) && c == '?') return false;
    // The other case must be a word byte too, or a delimiter could match.
    if (item.Has(kFlagIgnoreCase) && IsLetter(c) && delimiters.member[c ^ 0x20]) return false;
  }
  return item.pieceLength[0] > 0;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

// Sixteen bytes that stay, then sixteen that go.
alignas(16) constexpr unsigned char kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The run of word bytes at p among its sixteen bytes (16: it may go on),
// folded into out[0, 16) with zeros after it, and below 16 its HashWord in
// *hash, taken from the register rather than from out. rows: for each low
// nibble, a bit for each high nibble 0-7 that makes a word byte with it.
__attribute__((target("ssse3"))) std::uint32_t WordRun16(const unsigned char* p, const unsigned char* rows,
                                                          unsigned char* out, std::uint32_t* hash) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i low = _mm_and_si128(v, nibble);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
  const __m128i row = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows)), low);
  // High nibbles 8 and up are bytes of 0x80 and up: never word bytes.
  const __m128i bitOfHigh = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, static_cast<char>(0x80), 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i other = _mm_cmpeq_epi8(_mm_and_si128(row, _mm_shuffle_epi8(bitOfHigh, high)), _mm_setzero_si128());
  const auto n = static_cast<std::uint32_t>(__builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(other)) | 0x10000u));
  // ASCII capitals to small letters, as kFold does; bytes of 0x80 and up compare below 'A'.
  const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
  const __m128i folded = _mm_add_epi8(v, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - n));
  const __m128i word = _mm_and_si128(folded, keep);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), word);
  std::uint64_t h = HashChunk(n, static_cast<std::uint64_t>(_mm_cvtsi128_si64(word)));
  if (n > 8) h = HashChunk(h, static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(word, word))));
  *hash = static_cast<std::uint32_t>(h >> 32);
  return n;
}

}  // namespace

bool KeywordSet::Prepare(const ConditionTable& table, std::uint32_t keywords, const DelimiterTable& delimiters) {
  m_keywords = keywords;
  m_wordLiterals = 0;
  m_maxWord = 0;
  m_widthWords = false;
  std::vector<std::uint8_t> startKind(keywords, kStartsNowhere);
  std::size_t keyBytes = 0;
  for (std::uint32_t i = 0; i < keywords; ++i) {
    const ConditionItem& item = table[i];
    if (item.Type() != kItemKeyword || item.pieceCount != 1 || item.pieceLength[0] == 0) return false;
    if (!IsWordLiteral(item, delimiters)) continue;
    startKind[i] = kWordLiteral;
    ++m_wordLiterals;
    keyBytes += item.pieceLength[0];
    if (item.Has(kFlagIgnoreWidth)) m_widthWords = true;
  }
  if (m_wordLiterals == 0) return false;

  std::memset(m_wordRows, 0, sizeof m_wordRows);
  for (unsigned c = 0; c < 256; ++c) {
    m_delimiter[c] = delimiters.member[c];
    m_wordByte[c] = c != 0 && c < 0x80 && !delimiters.member[c];
    if (m_wordByte[c]) m_wordRows[c & 0x0F] |= static_cast<unsigned char>(1u << (c >> 4));
    m_startsWord[c] = false;
  }

  std::memset(m_fullWidth, 0, sizeof m_fullWidth);
  if (m_widthWords) {
    const HalfWidthRow* rows = HalfWidthTable();
    for (unsigned c = 0x21; c < 0x7F; ++c) {
      const unsigned code = rows[c].fullWidth;
      if (m_wordByte[c] && (code >> 8) >= 0x81 && (code >> 8) <= 0x82)
        m_fullWidth[(code >> 8) - 0x81][code & 0xFF] = kFold.to[c];
    }
  }

  // The other keywords, by the bytes they may start on; the word literals
  // into the hash, each word once with its items in table order.
  std::uint32_t counts[256] = {};
  m_doubleByte.clear();
  m_atEnd.clear();
  // At most two thirds full: few probes, and the bit filter turns most
  // words away before the slots are touched at all.
  std::uint32_t size = 16;
  while (2 * size < 3 * static_cast<std::uint64_t>(m_wordLiterals)) size *= 2;
  m_slots.assign(size, Slot{0, 0, 0, 0, 0});
  m_filter.assign((std::size_t{1} << kFilterBits) / 64, 0);
  m_keys.clear();
  m_keys.reserve(keyBytes);
  std::vector<std::uint32_t> slotOf(keywords, 0);
  unsigned char folded[kMaxKeywordBytes + 8];
  for (std::uint32_t i = 0; i < keywords; ++i) {
    const ConditionItem& item = table[i];
    const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[0]);
    if (startKind[i] == kWordLiteral) {
      const std::uint32_t n = item.pieceLength[0];
      for (std::uint32_t k = 0; k < n; ++k) folded[k] = kFold.to[piece[k]];
      std::memset(folded + n, 0, 8);
      const std::uint32_t h = HashWord(folded, n);
      std::uint32_t at = h & (size - 1);
      while (m_slots[at].count != 0 &&
             !(m_slots[at].hash == h && m_slots[at].keyLength == n &&
               std::memcmp(m_keys.data() + m_slots[at].key, folded, n) == 0))
        at = (at + 1) & (size - 1);
      Slot& slot = m_slots[at];
      if (slot.count == 0) {
        slot = Slot{h, static_cast<std::uint32_t>(m_keys.size()), n, 0, 0};
        m_keys.insert(m_keys.end(), folded, folded + n);
      }
      ++slot.count;
      slotOf[i] = at;
      const std::uint32_t bit = h >> (32 - kFilterBits);
      m_filter[bit >> 6] |= std::uint64_t{1} << (bit & 63);
      m_startsWord[piece[0]] = true;
      if (IsLetter(piece[0])) m_startsWord[piece[0] ^ 0x20] = true;
      if (n > m_maxWord) m_maxWord = n;
      continue;
    }
    const unsigned char p0 = piece[0];
    if (item.Has(kFlagWildcard) && p0 == '?') {
      // "?" takes any single-byte character, the terminating zero included,
      // and with width folding a double-byte one.
      startKind[i] = kStartsAnywhere;
      for (std::uint32_t& count : counts) ++count;
      m_doubleByte.push_back(i);
      m_atEnd.push_back(i);
    } else if (platform::IsLeadByte(p0)) {
      m_doubleByte.push_back(i);
    } else {
      startKind[i] = kStartsOnItsByte;
      ++counts[p0];
      if (item.Has(kFlagIgnoreCase) && IsLetter(p0)) ++counts[p0 ^ 0x20];
      if (item.Has(kFlagIgnoreWidth)) m_doubleByte.push_back(i);  // its full-width form
    }
  }
  m_first[0] = 0;
  for (unsigned c = 0; c < 256; ++c) m_first[c + 1] = m_first[c] + counts[c];
  m_lists.assign(m_first[256], 0);
  std::uint32_t fill[256];
  std::memcpy(fill, m_first, sizeof fill);
  for (std::uint32_t i = 0; i < keywords; ++i) {
    if (startKind[i] == kStartsAnywhere) {
      for (unsigned c = 0; c < 256; ++c) m_lists[fill[c]++] = i;
    } else if (startKind[i] == kStartsOnItsByte) {
      const ConditionItem& item = table[i];
      const auto p0 = static_cast<unsigned char>(item.pieceText[0][0]);
      m_lists[fill[p0]++] = i;
      if (item.Has(kFlagIgnoreCase) && IsLetter(p0)) m_lists[fill[p0 ^ 0x20]++] = i;
    }
  }

  for (unsigned c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0 || b == '\r' || b == '\n' || platform::IsLeadByte(b) || m_first[c + 1] != m_first[c])
      m_class[c] = 1;
    else
      m_class[c] = m_delimiter[c] ? 2 : 0;
  }

  m_wordBytesQuiet = true;
  for (unsigned c = 0; c < 256; ++c)
    if (m_wordByte[c] && m_class[c] != 0) m_wordBytesQuiet = false;

  // Each word's items, in table order, after the items of the words before
  // it in the slots; the counts run up again as the items are placed.
  std::uint32_t next = 0;
  for (Slot& slot : m_slots) {
    slot.first = next;
    next += slot.count;
    slot.count = 0;
  }
  m_wordItems.assign(next, 0);
  for (std::uint32_t i = 0; i < keywords; ++i)
    if (startKind[i] == kWordLiteral) {
      Slot& slot = m_slots[slotOf[i]];
      m_wordItems[slot.first + slot.count++] = i;
    }
  return true;
}

const KeywordSet::Slot* KeywordSet::Find(const unsigned char* folded, std::uint32_t length, std::uint32_t hash) const {
  const std::uint32_t mask = static_cast<std::uint32_t>(m_slots.size()) - 1;
  for (std::uint32_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = m_slots[at];
    if (slot.count == 0) return nullptr;
    if (slot.hash == hash && slot.keyLength == length && std::memcmp(m_keys.data() + slot.key, folded, length) == 0)
      return &slot;
  }
}

KeywordSet::Range KeywordSet::WordAt(const unsigned char* text, std::uint32_t position, std::uint32_t length,
                                     std::uint32_t* wordEnd) const {
  // A match needs the keyword's characters up to a delimiter or the end:
  // the word's run of ASCII word bytes (and, with width folding, their
  // full-width forms) must be all of it. The terminating zero is no word
  // byte, so the run stops there.
  unsigned char folded[kMaxKeywordBytes + 8];
  std::uint32_t n = 0;
  std::uint32_t end = position;
  std::uint32_t hash = 0;
  bool hashed = false;
  if (!m_widthWords) {
    // Sixteen bytes at once while they are all in the text (most words end
    // within them), then byte by byte.
    std::uint32_t done = 0;
    if (position + 16 <= length && HasSsse3()) {
      done = WordRun16(text + position, m_wordRows, folded, &hash);
      end = position + done;
      hashed = done > 0 && done < 16;
    }
    if (!hashed)
      while (m_wordByte[text[end]]) ++end;
    if (wordEnd) *wordEnd = end;
    n = end - position;
    if (n > m_maxWord) return {};
    for (std::uint32_t k = done; k < n; ++k) folded[k] = kFold.to[text[position + k]];
  } else {
    for (;;) {
      const unsigned char c = text[end];
      unsigned char b;
      if (m_wordByte[c]) {
        b = kFold.to[c];
        ++end;
      } else if ((c == 0x81 || c == 0x82) && (b = m_fullWidth[c - 0x81][text[end + 1]]) != 0) {
        end += 2;  // a trail byte of 0x40 or more: one character by both rules
      } else {
        break;
      }
      if (n == m_maxWord) return {};
      folded[n++] = b;
    }
    if (wordEnd) *wordEnd = position;  // nothing skipped: full-width forms are no quiet bytes
  }
  if (n == 0 || (end < length && !m_delimiter[text[end]])) return {};
  if (!hashed) {
    std::memset(folded + n, 0, 8);
    hash = HashWord(folded, n);
  }
  if (!MayHold(hash)) return {};
  const Slot* slot = Find(folded, n, hash);
  if (!slot) return {};
  return {m_wordItems.data() + slot->first, m_wordItems.data() + slot->first + slot->count};
}

std::uint32_t KeywordSet::NextDue(const unsigned char* text, std::uint32_t position, std::uint32_t length,
                                  bool wordStart) const {
  std::uint32_t q = position;
  if (wordStart && m_class[text[q]] == 0 && m_startsWord[text[q]] && !WordAt(text, q, length).empty()) return q;
  for (;;) {
    while (m_class[text[q]] == 0 && m_class[text[q + 1]] == 0 && m_class[text[q + 2]] == 0 &&
           m_class[text[q + 3]] == 0)
      q += 4;
    while (m_class[text[q]] == 0) ++q;
    if (m_class[text[q]] == 1) return q;
    // A delimiter (never the terminating zero, so q + 1 is within the text
    // and its zero): a word may begin after it.
    const unsigned char next = text[q + 1];
    if (m_startsWord[next] && m_class[next] == 0) {
      std::uint32_t end = q + 1;
      if (!WordAt(text, q + 1, length, &end).empty()) return q + 1;
      // A word that is none of them: its bytes change nothing either when
      // none of them is due on its own.
      if (m_wordBytesQuiet && end > q + 1) {
        q = end;
        continue;
      }
    }
    ++q;
  }
}
