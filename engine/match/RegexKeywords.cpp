/*
 * Splits a search plan's keywords: the regular-expression ones are compiled into entries and,
 * unless some skip comments under a parser, the others go into a second plan, with the plan index
 * of each of its items kept. MarkItems then turns the kept regex items into watch items.
 */
#include "engine/match/RegexKeywords.h"

#include "engine/ConditionItem.h"
#include "engine/ResultCode.h"

int RegexKeywords::Take(const SearchPlan& plan, char language, SearchPlan& rest, const SearchPlan** scanPlan) {
  m_entries.clear();
  m_itemKeywords.clear();
  m_watched = false;
  *scanPlan = &plan;
  // Regular expressions are taken only for keyword-hit results or language '0'; otherwise no entry
  // is made and the plan is used whole.
  if (plan.results != ResultKind::kKeywordHits && language != '0') return kZorbOk;
  const bool parser = language == '1' || language == '2' || language == '3';
  for (std::uint32_t k = 0; k < plan.keywords.size(); ++k) {
    const KeywordPlan& keyword = plan.keywords[k];
    if (!(keyword.options & kFlagRegex)) continue;
    Entry entry;
    if (keyword.text.empty() || !entry.pattern.Compile(keyword.text, keyword.options & kFlagIgnoreCase))
      return kZorbInvalidCall;
    entry.keyword = k;
    entry.outputWord = keyword.outputWord <= 4 ? keyword.outputWord : 0;
    entry.wholeWord = keyword.options & kFlagWholeWord;
    entry.skipComments = keyword.options & kFlagSkipComments;
    if (entry.skipComments && parser) m_watched = true;
    m_entries.push_back(std::move(entry));
  }
  // When watched, the table is built from the whole plan, so its item indices are plan indices and
  // MarkItems can use them directly.
  if (m_entries.empty() || m_watched) return kZorbOk;
  rest = SearchPlan::Keywords(plan.language, {}, plan.wordDelimiters);
  rest.results = plan.results;
  for (std::uint32_t k = 0; k < plan.keywords.size(); ++k) {
    if (plan.keywords[k].options & kFlagRegex) continue;
    rest.keywords.push_back(plan.keywords[k]);
    m_itemKeywords.push_back(k);
  }
  *scanPlan = &rest;
  return kZorbOk;
}

void RegexKeywords::MarkItems(ConditionTable& table) const {
  if (!m_watched) return;
  for (const Entry& e : m_entries) {
    ConditionItem& item = table[e.keyword];
    item.flags = MakeItemFlags(item.flags & 0xFF, e.outputWord, 0, kItemRegex);
  }
}

std::uint32_t RegexKeywords::EntryOfKeyword(std::uint32_t keyword) const {
  for (std::uint32_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].keyword == keyword) return i;
  return Count();
}
