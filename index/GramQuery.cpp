#include "index/GramQuery.h"

#include <algorithm>
#include <string>

#include "engine/ConditionItem.h"
#include "engine/match/WidthTables.h"
#include "index/GramExtractor.h"
#include "index/TextFold.h"
#include "platform/LeadByte.h"

namespace {

// The options whose matches are known to be runs of the keyword's
// characters, each matched by one of equal fold.
constexpr std::uint32_t kPlannedFlags =
    kFlagWildcard | kFlagSkipComments | kFlagWholeWord | kFlagIgnoreWidth | kFlagIgnoreCase;

// The grams of a piece as the matcher reads it: character by character, a
// lead byte taking the byte after it whatever it is. A run ends at a "?"
// (with wildcards) and at a character that can match no text character.
void PieceGrams(const std::string& piece, bool wildcard, std::vector<std::uint32_t>& grams) {
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t n = piece.size();
  std::string bytes;
  std::basic_string<unsigned char> lengths;
  auto flush = [&] {
    GramExtractor::ForEachGram(reinterpret_cast<const unsigned char*>(bytes.data()), lengths.data(),
                               lengths.size(), [&](std::uint32_t g) { grams.push_back(g); });
    bytes.clear();
    lengths.clear();
  };
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (platform::IsLeadByte(c)) {
      const unsigned char trail = i + 1 < n ? p[i + 1] : 0;
      i += 2;
      if (!platform::IsMatchedPair(c, trail)) {  // pairs with no text character
        flush();
        continue;
      }
      const unsigned char pair[2] = {c, trail};
      unsigned char out[2], unitLengths[2];
      unsigned units = 0;
      TextFold::FoldChar(pair, 2, out, unitLengths, &units);
      std::size_t at = 0;
      for (unsigned u = 0; u < units; ++u) {
        bytes.append(reinterpret_cast<const char*>(out + at), unitLengths[u]);
        lengths.push_back(unitLengths[u]);
        at += unitLengths[u];
      }
      continue;
    }
    ++i;
    if ((wildcard && c == '?') || c == '\r' || c == '\n' || c == 0) {
      flush();
      continue;
    }
    unsigned char out[2], unitLengths[2];
    unsigned units = 0;
    TextFold::FoldChar(&c, 1, out, unitLengths, &units);
    bytes.push_back(static_cast<char>(out[0]));
    lengths.push_back(1);
  }
  flush();
}

}  // namespace

std::vector<std::uint32_t> GramQuery::KeywordGrams(const KeywordPlan& keyword) {
  std::vector<std::uint32_t> grams;
  if (keyword.options & ~kPlannedFlags) return grams;
  const std::string& text = keyword.text;
  if (text.empty() || text.size() > kMaxKeywordBytes) return grams;
  const bool wildcard = keyword.options & kFlagWildcard;
  // Pieces as the condition builder cuts them: at every "*" byte, at most
  // kMaxPieces of them (the rest of the keyword is not looked for).
  std::vector<std::string> pieces;
  if (wildcard) {
    std::size_t i = 0;
    while (i < text.size() && pieces.size() < kMaxPieces) {
      while (i < text.size() && text[i] == '*') ++i;
      const std::size_t start = i;
      while (i < text.size() && text[i] != '*') ++i;
      if (i > start) pieces.push_back(text.substr(start, i - start));
    }
  } else {
    pieces.push_back(text);
  }
  for (std::string& piece : pieces) {
    if (keyword.options & kFlagIgnoreWidth) {
      if (piece.size() > kMaxWidthPieceBytes) return {};
      piece.resize(ToHalfWidth(piece.data(), static_cast<std::uint32_t>(piece.size())));
    }
    PieceGrams(piece, wildcard, grams);
  }
  std::sort(grams.begin(), grams.end());
  grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
  return grams;
}

GramQuery GramQuery::Plan(const std::vector<KeywordPlan>& keywords) {
  GramQuery query;
  for (const KeywordPlan& k : keywords) {
    std::vector<std::uint32_t> grams = KeywordGrams(k);
    if (grams.empty()) {
      query.everyFile = true;
      query.keywords.clear();
      return query;
    }
    query.keywords.push_back(std::move(grams));
  }
  // No keyword at all finds nothing; the search itself says so.
  return query;
}
