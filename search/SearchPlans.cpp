/*
 * Builds the engine's search plans from a document's conditions, a file kind or file-name masks.
 * Keyword plans keep the conditions' order, and mask plans always use language '0' with path
 * delimiters.
 */
#include "search/SearchPlans.h"

#include "engine/api/ZorbSearch.h"

namespace {

// The engine's language digit; a kind out of range searches plain text.
char Language(std::int32_t fileKind) {
  // Kinds 0 to 3 become the digits '0' to '3': kind 2 gives '2' and kind 7 gives '0'.
  return fileKind >= 0 && fileKind <= 3 ? static_cast<char>('0' + fileKind) : '0';
}

}  // namespace

SearchPlan KeywordSearchPlan(const std::vector<std::unique_ptr<CSearchCond>>& conditions, std::int32_t fileKind) {
  std::vector<KeywordPlan> keywords;
  keywords.reserve(conditions.size());
  // A null slot or an empty keyword adds no plan, so the list may end shorter than the conditions.
  for (const auto& cond : conditions)
    if (cond && !cond->m_strKeyword.empty())
      keywords.push_back(MakeKeywordPlan(cond->m_strKeyword, cond->GetKeywordOptions()));
  return SearchPlan::Keywords(Language(fileKind), std::move(keywords), kGeneralDelimiters);
}

SearchPlan FunctionSearchPlan(std::int32_t fileKind) {
  return SearchPlan::Functions(Language(fileKind), kGeneralDelimiters);
}

SearchPlan MaskPlan(const std::vector<std::string>& masks) {
  KeywordOptionSet options;
  options.wildcard = true;
  options.wholeWord = true;
  options.ignoreCase = true;
  std::vector<KeywordPlan> keywords;
  keywords.reserve(masks.size());
  for (const std::string& mask : masks)
    if (!mask.empty()) keywords.push_back(MakeKeywordPlan(mask, options));
  return SearchPlan::Keywords('0', std::move(keywords), kPathDelimiters);
}
