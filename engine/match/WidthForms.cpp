/*
 * Splits each keyword piece into units, one per character, each holding every byte spelling the
 * matcher accepts for that character under the item's ignore-width and ignore-case flags. It then
 * picks, within each piece, the run of consecutive units whose shortest total spelling is longest
 * while the product of their spelling counts stays within kMaxForms. Finally it expands that run
 * into all its spellings. Units builds the spellings from the half-width table, and Of scores and
 * expands the runs.
 */
#include "engine/match/WidthForms.h"

#include "engine/match/WidthTables.h"
#include "platform/LeadByte.h"

namespace {

// One character of a piece (a katakana with its voiced mark counts as one:
// the text may hold the two as one full-width character) with the spellings
// the keyword matcher takes for it. No spelling: "?", any character.
struct Unit {
  std::vector<std::string> forms;
  std::uint32_t shortest = 0;
};

// Splits a two-byte code into its lead byte, then its second byte, the order they stand in the
// text.
std::string Code(std::uint16_t code) { return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; }

// The spellings of one single-byte keyword character.
std::vector<std::string> SingleForms(unsigned char c, std::uint32_t flags) {
  // The byte as written always comes first. Without ignore width it is the only spelling, and the
  // single-byte other case is never added.
  std::vector<std::string> forms{std::string(1, static_cast<char>(c))};
  if (!(flags & kFlagIgnoreWidth)) return forms;
  const HalfWidthRow& row = HalfWidthTable()[c];
  if (row.fullWidth) forms.push_back(Code(row.fullWidth));
  if ((flags & kFlagIgnoreCase) && row.fullOtherCase) forms.push_back(Code(row.fullOtherCase));
  return forms;
}

std::vector<Unit> Units(const unsigned char* p, std::uint32_t n, std::uint32_t flags) {
  std::vector<Unit> units;
  for (std::uint32_t i = 0; i < n;) {
    Unit u;
    const unsigned char c = p[i];
    // A lead byte that is the piece's last byte has no second byte, so it falls through to the
    // single-byte branch below.
    if (platform::IsLeadByte(c) && i + 1 < n) {
      const std::uint16_t code = static_cast<std::uint16_t>(c << 8 | p[i + 1]);
      u.forms.push_back(Code(code));
      // Full-width capitals 0x8260-0x8279 and small letters 0x8281-0x829A.
      if (flags & kFlagIgnoreCase) {
        // Capitals and small letters lie 0x21 apart, so 0x8260 pairs with 0x8281.
        if (code >= 0x8260 && code <= 0x8279) u.forms.push_back(Code(code + 0x21));
        if (code >= 0x8281 && code <= 0x829A) u.forms.push_back(Code(code - 0x21));
      }
      i += 2;
    } else if ((flags & kFlagWildcard) && c == '?') {
      ++i;  // any character: no spelling
    } else {
      u.forms = SingleForms(c, flags);
      const HalfWidthRow& row = HalfWidthTable()[c];
      const unsigned char mark = i + 1 < n ? p[i + 1] : 0;
      // A mark joins the katakana before it only under ignore width and only when the row has that
      // joined form. Otherwise the mark becomes its own unit on the next pass.
      const std::uint16_t joined = !(flags & kFlagIgnoreWidth) ? 0
                                   : (mark == 0xDE && row.voiced) ? row.voiced
                                   : (mark == 0xDF && row.semiVoiced) ? row.semiVoiced
                                                                      : 0;
      if (joined) {
        std::vector<std::string> both;
        // Each spelling of the base is paired with each spelling of the mark, plus the one joined
        // code. With two spellings each, that gives 2 × 2 + 1 = 5 spellings.
        for (const std::string& a : u.forms)
          for (const std::string& b : SingleForms(mark, flags)) both.push_back(a + b);
        both.push_back(Code(joined));
        u.forms = std::move(both);
        ++i;
      }
      ++i;
    }
    u.shortest = 0;
    for (const std::string& f : u.forms)
      if (u.shortest == 0 || f.size() < u.shortest) u.shortest = static_cast<std::uint32_t>(f.size());
    units.push_back(std::move(u));
  }
  return units;
}

}  // namespace

std::vector<std::string> WidthForms::Of(const ConditionItem& item) {
  // The best run: the longest shortest spelling, then the fewest spellings.
  std::vector<Unit> best;
  std::uint32_t bestShortest = 0, bestCount = 0;
  for (std::uint32_t k = 0; k < item.pieceCount; ++k) {
    const std::vector<Unit> units = Units(reinterpret_cast<const unsigned char*>(item.pieceText[k]),
                                          item.pieceLength[k], item.flags);
    for (std::size_t first = 0; first < units.size(); ++first) {
      std::uint32_t shortest = 0, count = 1;
      // A run stops at a "?" unit and never crosses pieces. Once the product passes kMaxForms, no
      // longer run from this start is kept: with five spellings per unit the count goes 5, 25,
      // 125, so at most two units qualify.
      for (std::size_t last = first; last < units.size() && !units[last].forms.empty(); ++last) {
        count *= static_cast<std::uint32_t>(units[last].forms.size());
        if (count > kMaxForms) break;
        shortest += units[last].shortest;
        if (shortest > bestShortest || (shortest == bestShortest && count < bestCount)) {
          best.assign(units.begin() + static_cast<std::ptrdiff_t>(first),
                      units.begin() + static_cast<std::ptrdiff_t>(last) + 1);
          bestShortest = shortest;
          bestCount = count;
        }
      }
    }
  }
  if (best.empty()) return {};
  // Starts from one empty string, so the result holds exactly bestCount spellings, with the first
  // unit's forms varying slowest.
  std::vector<std::string> forms{std::string()};
  for (const Unit& u : best) {
    std::vector<std::string> longer;
    for (const std::string& head : forms)
      for (const std::string& f : u.forms) longer.push_back(head + f);
    forms = std::move(longer);
  }
  return forms;
}
