#include "engine/CompiledConditions.h"

#include "engine/ConditionBuilder.h"
#include "engine/LanguageKeywords.h"
#include "engine/ResultCode.h"

int CompiledConditions::Compile(const SearchPlan& plan) {
  if (plan.wordDelimiters.empty()) return kZorbInvalidCall;
  m_wordDelimiters.Build(plan.wordDelimiters.c_str());
  plan.ModeChars(m_mode);
  // Parser delimiter sets per language; the parsers read them.
  m_parserDelimiters.Build(m_mode[0] == '2' ? " \t\r\n(!#$%&" : " \t\r\n*");
  m_languageKeywords = KeywordTableFor(m_mode[0]);
  SearchPlan rest;
  const SearchPlan* scanPlan = &plan;
  if (int rc = m_regexes.Take(plan, m_mode[0], rest, &scanPlan)) return rc;
  if (int rc = BuildConditionTable(*scanPlan, m_wordDelimiters, m_table)) return rc;
  m_regexes.MarkItems(m_table);
  if (m_table.Count() == 0 && m_regexes.Count() == 0) return kZorbInvalidCall;

  m_keywordCount = 0;
  while (m_keywordCount < m_table.Count() && m_table[m_keywordCount].Type() == kItemKeyword) ++m_keywordCount;
  m_quietUsable = m_quiet.Prepare(m_table);
  m_keywordStartsUsable = !m_quietUsable && m_keywordCount > 0 && m_keywordCount < m_table.Count() &&
                          m_keywordStarts.Prepare(m_table, true);
  m_keywordSetUsable = m_keywordCount > 0 && m_keywordSet.Prepare(m_table, m_keywordCount, m_wordDelimiters);
  m_literalsUsable = m_quietUsable && m_literals.Prepare(m_table, m_wordDelimiters);
  // Watch items need every character's round.
  if (m_regexes.Watched()) m_quietUsable = m_keywordStartsUsable = m_keywordSetUsable = m_literalsUsable = false;
  return kZorbOk;
}
