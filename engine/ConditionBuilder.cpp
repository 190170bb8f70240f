/*
 * Builds the condition table from a search plan: one keyword item per keyword, split into pieces
 * by FillKeyword, then the tokens of the parser the mode's language picks. ParseMode and
 * ParseOptionToken turn raw call strings into mode characters and item flags, and the string
 * overload parses them into a plan before taking the same path.
 */
#include "engine/ConditionBuilder.h"

#include <cstring>

#include "engine/match/RegexKeywords.h"
#include "engine/match/WidthTables.h"
#include "engine/parsers/CppParser.h"
#include "engine/parsers/VbParser.h"
#include "engine/ResultCode.h"

namespace {

// Splits a keyword into its pieces and fills the item's derived fields.
int FillKeyword(ConditionItem& item, const char* keyword, std::uint32_t length,
                const DelimiterTable& delims) {
  if (length > kMaxKeywordBytes) return kZorbInvalidCall;
  std::uint32_t count = 0;
  if (item.Has(kFlagWildcard)) {
    // Splitting drops the stars, so leading and trailing ones are kept as flags; "*ab*c" gives the
    // pieces "ab" and "c" with only the leading-star flag.
    if (keyword[0] == '*') item.flags |= kFlagLeadingStar;
    if (keyword[length - 1] == '*') item.flags |= kFlagTrailingStar;
    std::uint32_t i = 0;
    // A run of stars counts as one separator, so "a**b" gives the same two pieces as "a*b".
    while (i < length && count < kMaxPieces) {
      while (i < length && keyword[i] == '*') ++i;
      std::uint32_t start = i;
      while (i < length && keyword[i] != '*') ++i;
      if (i > start) {
        if (!ConditionTable::SetPiece(item, count, keyword + start, i - start)) return kZorbNoMemory;
        ++count;
      }
    }
    if (count == 0) {  // only stars: one empty piece, which never matches
      if (!ConditionTable::SetPiece(item, 0, "", 0)) return kZorbNoMemory;
      count = 1;
    }
  } else {
    if (!ConditionTable::SetPiece(item, 0, keyword, length)) return kZorbNoMemory;
    count = 1;
  }
  for (std::uint32_t k = 0; k < count; ++k) {
    if (item.Has(kFlagIgnoreWidth)) {
      // Width folding takes pieces of at most 1023 bytes, and each piece's length becomes the one
      // ToHalfWidth returns.
      if (item.pieceLength[k] > kMaxWidthPieceBytes) return kZorbInvalidCall;
      item.pieceLength[k] = ToHalfWidth(item.pieceText[k], item.pieceLength[k]);
    }
    const auto* piece = reinterpret_cast<const unsigned char*>(item.pieceText[k]);
    item.pieceHasDelimiter[k] = delims.Span(piece, item.pieceLength[k]) < item.pieceLength[k];
  }
  item.pieceCount = count;
  item.currentPiece = 1;
  // The last piece's length in characters, not bytes, counted after width folding.
  item.lastPieceChars = static_cast<std::uint32_t>(CountMatchedChars(
      reinterpret_cast<const unsigned char*>(item.pieceText[count - 1]), item.pieceLength[count - 1]));
  return kZorbOk;
}

}  // namespace

void ParseMode(const char* mode, char out[3]) {
  // Missing characters become '0', and plain text forces keyword hits, so "015" becomes "005".
  out[0] = out[1] = out[2] = '0';
  for (int i = 0; i < 3 && mode && mode[i]; ++i) out[i] = mode[i];
  if (out[0] == '0') out[1] = '0';
}

std::uint32_t ParseOptionToken(const char* token, std::uint32_t length) {
  char o[8];
  // Missing places read as '0', so "1001" is output word 1 with whole words.
  for (std::uint32_t i = 0; i < 8; ++i) o[i] = i < length ? token[i] : '0';
  std::uint32_t outputWord = (o[0] >= '0' && o[0] <= '4') ? static_cast<std::uint32_t>(o[0] - '0') : 0;
  std::uint32_t flags = 0;
  if (o[1] == '1') flags |= kFlagIgnoreCase;
  if (o[2] == '1') flags |= kFlagIgnoreWidth;
  if (o[3] == '1') flags |= kFlagWholeWord;
  if (o[4] == '1') flags |= kFlagSkipComments;
  if (o[5] == '1') flags |= kFlagWildcard;
  // Contrary to the header, this seventh character is read: a '1' there makes a regular
  // expression, dropping wildcards and width folding but keeping case, whole words and comments.
  if (o[6] == '1') flags = (flags & ~(kFlagWildcard | kFlagIgnoreWidth)) | kFlagRegex;
  return MakeItemFlags(flags, outputWord, 0, kItemKeyword);
}

int BuildConditionTable(const SearchPlan& plan, const DelimiterTable& delimiters,
                        ConditionTable& table) {
  char mode[3];
  plan.ModeChars(mode);
  // Keywords are read for keyword hits and for all plain text; a structure search in a language
  // ("11") skips them.
  if (mode[0] == '0' || mode[1] == '0') {
    if (!table.Reserve(table.Count() + static_cast<std::uint32_t>(plan.keywords.size()))) return kZorbNoMemory;
    for (const KeywordPlan& k : plan.keywords) {
      ConditionItem* item = table.Append();
      if (!item) return kZorbNoMemory;
      item->flags = MakeItemFlags(k.options, k.outputWord <= 4 ? k.outputWord : 0, 0, kItemKeyword);
    }
    std::uint32_t filled = 0;
    for (const KeywordPlan& k : plan.keywords) {
      // An empty keyword fails the whole build.
      if (k.text.empty()) return kZorbInvalidCall;
      int result = FillKeyword(table[filled++], k.text.data(), static_cast<std::uint32_t>(k.text.size()),
                               delimiters);
      if (result != kZorbOk) return result;
    }
  }
  // The language parsers add their tokens here.
  if (mode[0] == '1') return AddCppParserItems(table, kItemCToken);
  if (mode[0] == '2') return AddVbParserItems(table);
  if (mode[0] == '3') return AddCppParserItems(table, kItemJavaToken);
  return kZorbOk;
}

int BuildConditionTable(ScanState& state, ConditionTable& table, const char* keywords,
                        const char* options) {
  SearchPlan plan;
  // Only the language and result characters pass on; the third is set to '0'.
  const char mode[4] = {state.mode[0], state.mode[1], '0', '\0'};
  if (int rc = ParseSearchStrings(mode, keywords, options, "", plan)) return rc;
  return BuildConditionTable(plan, state.wordDelimiters, table);
}
