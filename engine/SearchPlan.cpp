/*
 * Turns the option structs the program fills in, and the strings of the C-style entry points, into
 * a SearchPlan. MakeKeywordPlan packs a KeywordOptionSet into condition flag bits.
 * ParseSearchStrings reads the mode first. It then splits the option list and the keyword list at
 * CR/LF and pairs their tokens by position. The number of option tokens decides how many keywords
 * the plan holds.
 */
#include "engine/SearchPlan.h"

#include <new>

#include "engine/ConditionBuilder.h"
#include "engine/ConditionItem.h"
#include "engine/match/RegexKeywords.h"
#include "engine/ResultCode.h"

namespace {

// Calls fn(token, length) for every run of bytes between CR/LF separators.
template <typename Fn>
void ForEachToken(const char* list, Fn fn) {
  // A null list gives no tokens, so a null keyword or option list is read as an empty one.
  if (!list) return;
  const char* p = list;
  while (*p) {
    while (*p == '\r' || *p == '\n') ++p;
    const char* start = p;
    while (*p && *p != '\r' && *p != '\n') ++p;
    // A list that ends in separators leaves p equal to start at the zero, and this guard keeps
    // that from becoming an empty call.
    if (p > start) fn(start, static_cast<std::uint32_t>(p - start));
  }
}

}  // namespace

KeywordPlan MakeKeywordPlan(std::string text, const KeywordOptionSet& options) {
  KeywordPlan plan;
  plan.text = std::move(text);
  if (options.wildcard) plan.options |= kFlagWildcard;
  if (options.wholeWord) plan.options |= kFlagWholeWord;
  if (options.ignoreCase) plan.options |= kFlagIgnoreCase;
  if (options.ignoreWidth) plan.options |= kFlagIgnoreWidth;
  if (options.skipComments) plan.options |= kFlagSkipComments;
  // With regex, wildcard and ignore-width are cleared and kFlagRegex is set, while whole word,
  // ignore case and skip comments stay. For example, wildcard plus regex gives only kFlagRegex.
  if (options.regex) plan.options = (plan.options & ~(kFlagWildcard | kFlagIgnoreWidth)) | kFlagRegex;
  // Any value above 4, such as 7, becomes 0.
  plan.outputWord = options.outputWord <= 4 ? options.outputWord : 0;
  return plan;
}

SearchPlan SearchPlan::Keywords(char language, std::vector<KeywordPlan> keywords, std::string wordDelimiters) {
  SearchPlan plan;
  plan.language = language;
  plan.results = ResultKind::kKeywordHits;
  plan.keywords = std::move(keywords);
  plan.wordDelimiters = std::move(wordDelimiters);
  return plan;
}

SearchPlan SearchPlan::Functions(char language, std::string wordDelimiters) {
  SearchPlan plan;
  plan.language = language;
  plan.results = ResultKind::kFunctionList;
  plan.wordDelimiters = std::move(wordDelimiters);
  return plan;
}

void SearchPlan::ModeChars(char out[3]) const {
  out[0] = language;
  // Plain text ('0') reports '0' even for a plan built by Functions.
  out[1] = (language == '0' || results == ResultKind::kKeywordHits) ? '0' : '1';
  out[2] = '0';
}

int ParseSearchStrings(const char* mode, const char* keywords, const char* options,
                       const char* delimiters, SearchPlan& plan) {
  try {
    char m[3];
    ParseMode(mode, m);
    // The plan is reset after ParseMode, so keywords from an earlier use of the same plan object
    // do not carry over.
    plan = SearchPlan{};
    plan.language = m[0];
    plan.results = m[1] == '0' ? ResultKind::kKeywordHits : ResultKind::kFunctionList;
    plan.wordDelimiters = delimiters ? delimiters : "";
    // A parser language with a function list leaves the plan with no keywords.
    if (m[0] != '0' && m[1] != '0') return kZorbOk;  // the keyword list is not read
    ForEachToken(options, [&](const char* token, std::uint32_t length) {
      std::uint32_t flags = ParseOptionToken(token, length);
      // Each option token opens one keyword slot with empty text. Its low byte gives the option
      // flags, and bits 8 to 11 give outputWord.
      plan.keywords.push_back({std::string(), flags & 0xFF, (flags >> 8) & 0x0F});
    });
    std::size_t filled = 0;
    ForEachToken(keywords, [&](const char* token, std::uint32_t length) {
      // Keyword tokens beyond the number of option tokens are dropped.
      if (filled < plan.keywords.size()) plan.keywords[filled++].text.assign(token, length);
    });
    // For example, three option tokens and two keywords leave filled at 2, which is less than 3,
    // so the call returns kZorbInvalidCall.
    return filled < plan.keywords.size() ? kZorbInvalidCall : kZorbOk;
  } catch (const std::bad_alloc&) {
    return kZorbNoMemory;
  }
}
