/*
 * Checks the gram index's planning against the engine on one text. Each keyword is compiled and
 * searched alone, and when it has hits, the grams that planning requires of it must all be among
 * the text's grams; the combined query must then still admit the text. FoldingAlphabetText builds
 * such texts and keywords from a table of short byte strings.
 */
#include "fuzz/IndexPlanCheck.h"

#include <algorithm>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ResultCode.h"
#include "engine/ResultSink.h"
#include "engine/Searcher.h"
#include "engine/SearchPlan.h"
#include "index/GramExtractor.h"
#include "index/GramQuery.h"
#include "platform/StopToken.h"

namespace {

class CountSink : public ResultSink {
 public:
  // Records are dropped; Hits reads the count from the search's hits out-parameter.
  int Results(const HitRecord*, std::uint32_t, const unsigned char*) override { return kZorbOk; }
};

// Hits of the plan in text, or -1 when it cannot be searched.
long Hits(const SearchPlan& plan, const std::string& text) {
  CompiledConditions conditions;
  if (conditions.Compile(plan) != kZorbOk) return -1;
  Searcher searcher(conditions);
  CountSink sink;
  std::uint32_t hits = 0;
  if (searcher.Search(reinterpret_cast<const unsigned char*>(text.c_str()), static_cast<std::uint32_t>(text.size()),
                      platform::StopToken::Create(), sink, &hits) != kZorbOk)
    return -1;
  return hits;
}

// std::includes expects both ranges ascending; the text's grams are sorted before any call.
bool Covered(const std::vector<std::uint32_t>& need, const std::vector<std::uint32_t>& have) {
  return std::includes(have.begin(), have.end(), need.begin(), need.end());
}

}  // namespace

std::string IndexPlanProblem(char language, const std::vector<std::string>& keywords,
                             const std::vector<std::string>& options, const std::string& text) {
  std::string keywordList, optionList;
  // A keyword without an option string, or the reverse, is left out.
  for (std::size_t i = 0; i < keywords.size() && i < options.size(); ++i) {
    keywordList += keywords[i] + "\n";
    optionList += options[i] + "\n";
  }
  const char mode[4] = {language, '0', '1', 0};
  SearchPlan all;
  // A plan that does not parse counts as no problem.
  if (ParseSearchStrings(mode, keywordList.c_str(), optionList.c_str(), kGeneralDelimiters, all) != kZorbOk)
    return std::string();
  GramExtractor extractor;
  extractor.Add(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  std::vector<std::uint32_t> textGrams = extractor.Take();
  std::sort(textGrams.begin(), textGrams.end());

  bool anyFound = false;
  for (const KeywordPlan& k : all.keywords) {
    SearchPlan one = all;
    one.keywords = {k};
    const long hits = Hits(one, text);
    // A keyword with no hits, or whose plan does not compile (-1), cannot break the promise.
    if (hits <= 0) continue;
    anyFound = true;
    const std::vector<std::uint32_t> need = GramQuery::KeywordGrams(k);
    if (!Covered(need, textGrams)) return "keyword '" + k.text + "' is found but its grams are not all in the text";
  }
  const GramQuery query = GramQuery::Plan(all.keywords);
  // everyFile lets every file through, so only a filtering query is checked: the text passes if
  // any planned keyword's grams are all present.
  if (anyFound && !query.everyFile) {
    const bool some = std::any_of(query.keywords.begin(), query.keywords.end(),
                                  [&](const auto& need) { return Covered(need, textGrams); });
    if (!some) return "the text is found but the query rules it out";
  }
  return std::string();
}

std::string FoldingAlphabetText(const std::string& choices) {
  static const char* const kUnits[] = {
      "a", "A", "b", "B", "\x82\x60", "\x82\x81", "\x82\x61", "\xB6", "\xDE", "\xDF", "\x83\x4A",
      "\x83\x4B", "\x83\x6E", "\x83\x70", "\xCA", "?", "*", " ", "\n", "\r\n", "_", "/", "\x88\x9F",
      "\x81", "(", "//", "/*", "*/", "\"", "ab", "AB", "abc",
  };
  constexpr std::size_t kCount = sizeof kUnits / sizeof kUnits[0];
  std::string text;
  for (unsigned char c : choices) {
    // Bytes 0xF8-0xFF become 0x80-0x87 (0xF9 gives 0x81); any other byte picks one of the 32 units
    // by remainder, so 33 picks "A".
    if (c >= 0xF8) text.push_back(static_cast<char>(c - 0x78));  // a raw byte 0x80-0x87
    else text += kUnits[c % kCount];
  }
  return text;
}
