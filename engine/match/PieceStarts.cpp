#include "engine/match/PieceStarts.h"

#include <unordered_map>

#include "engine/ConditionItem.h"
#include "engine/match/KeywordMatcher.h"
#include "engine/ScanState.h"
#include "platform/LeadByte.h"

namespace {

// Most walks decide within a few characters and never touch a table.
constexpr std::uint32_t kShortWalk = 16;
// Longer plain walks may compare this many characters per text byte passed before
// the piece gets its table; ordinary searches never come near.
constexpr std::uint64_t kWalkAllowance = 4;
constexpr std::uint64_t kWalkBase = 1 << 16;

bool Bit(const std::vector<std::uint64_t>& bits, std::uint32_t i) { return (bits[i >> 6] >> (i & 63)) & 1; }
void SetBit(std::vector<std::uint64_t>& bits, std::uint32_t i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }

// Pattern offsets at which a text character matches consuming one or two
// pattern bytes, one bit per offset.
struct CharMasks {
  std::vector<std::uint64_t> one, two;
};

}  // namespace

int WalkPiece(const ScanState& state, const ConditionItem& item, std::uint32_t limit, std::uint32_t* walked) {
  const std::uint32_t index = item.currentPiece - 1;
  const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[index]);
  const std::uint32_t pieceLength = item.pieceLength[index];
  std::uint32_t offset = item.offset;
  std::uint32_t position = state.position;
  std::uint32_t n = 0;
  for (;; ++n) {
    if (position > state.length) break;
    if (n == limit) {
      *walked = n;
      return -1;
    }
    unsigned r = CompareChar(state.text, state.length, position, piece[offset], piece[offset + 1], item.flags);
    if (!(r & kMatchedAny)) {
      *walked = n + 1;
      return 1;
    }
    offset += (r & kMatchedTwo) ? 2 : 1;
    position += (r & kTextDoubleByte) ? 2 : 1;
    if (offset >= pieceLength) {
      ++n;
      break;
    }
  }
  *walked = n;
  return 0;
}

namespace {
bool g_tablesAlways = false;
}  // namespace

void PieceStarts::SetTablesAlways(bool always) { g_tablesAlways = always; }

int PieceStarts::Lookahead(const ScanState& state, const ConditionItem& item) {
  std::uint32_t walked = 0;
  int r = g_tablesAlways ? -1 : WalkPiece(state, item, kShortWalk, &walked);
  if (r >= 0 || item.offset != 0 || item.pieceLength[item.currentPiece - 1] == 0)
    return r >= 0 ? r : WalkPiece(state, item, UINT32_MAX, &walked);
  Table& t = TableFor(item, item.currentPiece);
  if (t.starts.empty()) {
    if (!g_tablesAlways && t.walked <= kWalkBase + kWalkAllowance * state.position) {
      r = WalkPiece(state, item, UINT32_MAX, &walked);
      t.walked += walked;
      return r;
    }
    Build(t, state, item);
  }
  const std::uint32_t p = state.position;
  if (p < t.from || !Bit(t.starts, p - t.from)) return WalkPiece(state, item, UINT32_MAX, &walked);
  return Bit(t.matches, p - t.from) ? 0 : 1;
}

PieceStarts::Table& PieceStarts::TableFor(const ConditionItem& item, std::uint32_t piece) {
  for (Table& t : m_tables)
    if (t.item == &item && t.piece == piece) return t;
  m_tables.push_back(Table{&item, piece, 0, 0, {}, {}});
  return m_tables.back();
}

void PieceStarts::Build(Table& t, const ScanState& state, const ConditionItem& item) {
  const unsigned char* text = state.text;
  const std::uint32_t length = state.length;
  const std::uint32_t from = state.position;
  const std::uint32_t span = length - from + 1;  // up to and with the terminating zero
  t.from = from;
  t.starts.assign(span / 64 + 1, 0);
  t.matches.assign(span / 64 + 1, 0);
  // Character starts as the scan walks them from here.
  for (std::uint32_t p = from; p <= length;) {
    SetBit(t.starts, p - from);
    p += static_cast<std::uint32_t>(platform::MatchedCharLength(text + p, length - p));
  }

  const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[t.piece - 1]);
  const std::uint32_t m = item.pieceLength[t.piece - 1];
  const std::uint32_t words = (m + 2) / 64 + 1;  // offsets 0 .. m + 1
  std::vector<std::uint64_t> done(words, 0);     // offsets at or past the piece end
  for (std::uint32_t o = m; o < words * 64; ++o) SetBit(done, o);

  std::unordered_map<std::uint32_t, CharMasks> masks;
  auto masksFor = [&](std::uint32_t p, std::uint32_t n) -> const CharMasks& {
    const std::uint32_t code = n == 2 ? 0x10000u | text[p] << 8 | text[p + 1] : text[p];
    auto [it, fresh] = masks.try_emplace(code);
    if (fresh) {
      CharMasks& c = it->second;
      c.one.assign(words, 0);
      c.two.assign(words, 0);
      const unsigned char one[3] = {text[p], n == 2 ? text[p + 1] : static_cast<unsigned char>(0), 0};
      for (std::uint32_t o = 0; o < m; ++o) {
        unsigned r = CompareChar(one, n, 0, piece[o], piece[o + 1], item.flags);
        if (r & kMatchedOne) SetBit(c.one, o);
        if (r & kMatchedTwo) SetBit(c.two, o);
      }
    }
    return it->second;
  };

  // The terminating zero matches no pattern character.
  CharMasks atEnd;
  atEnd.one.assign(words, 0);
  atEnd.two.assign(words, 0);

  // Backwards: the offsets from which the rest of the piece matches from the
  // character after this one; past the text every walk has succeeded.
  std::vector<std::uint64_t> next(words, ~std::uint64_t{0}), here(words);
  for (std::uint32_t i = span; i-- > 0;) {
    if (!Bit(t.starts, i)) continue;
    const std::uint32_t p = from + i;
    const std::uint32_t n = p < length ? static_cast<std::uint32_t>(platform::MatchedCharLength(text + p, length - p)) : 1;
    const CharMasks& c = p < length ? masksFor(p, n) : atEnd;
    for (std::uint32_t w = 0; w < words; ++w) {
      const std::uint64_t up = w + 1 < words ? next[w + 1] : 0;
      const std::uint64_t shift1 = next[w] >> 1 | up << 63;
      const std::uint64_t shift2 = next[w] >> 2 | up << 62;
      here[w] = (c.one[w] & shift1) | (c.two[w] & shift2) | done[w];
    }
    if (here[0] & 1) SetBit(t.matches, i);
    next.swap(here);
  }
}
