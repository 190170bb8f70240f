#pragma once
// The regular-expression keywords of one search, compiled once and shared by
// every searcher. They are matched apart from the condition table (the table
// holds the other keywords and the parser); their hits join the table's in
// the order one scan would give. Skipping comments needs the parser's comment
// state at the match, so in a language with a parser such keywords stay in
// the table as watch items and the scan takes its plain path.
#include <cstdint>
#include <vector>

#include "engine/ConditionTable.h"
#include "engine/match/RegexPattern.h"
#include "engine/SearchPlan.h"

class RegexKeywords {
 public:
  struct Entry {
    RegexPattern pattern;
    std::uint32_t keyword = 0;  // index among the plan's keywords
    std::uint32_t outputWord = 0;
    bool wholeWord = false;
    bool skipComments = false;
  };

  // Takes the regular-expression keywords out of plan. *scanPlan is the plan
  // the condition table is built from: plan itself, or rest (the other
  // keywords). 0, or -1002 when a pattern does not compile.
  int Take(const SearchPlan& plan, char language, SearchPlan& rest, const SearchPlan** scanPlan);
  // Makes the watch items of the table built from *scanPlan.
  void MarkItems(ConditionTable& table) const;

  std::uint32_t Count() const { return static_cast<std::uint32_t>(m_entries.size()); }
  const Entry& operator[](std::uint32_t i) const { return m_entries[i]; }
  // Watch items in the table: the scan must give every character its round.
  bool Watched() const { return m_watched; }
  // The plan's keyword index of a table item (the table lost the regular expressions).
  std::uint32_t KeywordOfItem(std::uint32_t item) const {
    return item < m_itemKeywords.size() ? m_itemKeywords[item] : item;
  }
  // The entry of a plan keyword, or Count().
  std::uint32_t EntryOfKeyword(std::uint32_t keyword) const;

 private:
  std::vector<Entry> m_entries;
  std::vector<std::uint32_t> m_itemKeywords;
  bool m_watched = false;
};
