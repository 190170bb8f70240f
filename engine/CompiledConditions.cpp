#include "engine/CompiledConditions.h"

#include "engine/ConditionBuilder.h"
#include "engine/parsers/LanguageKeywords.h"
#include "engine/ResultCode.h"
#include "platform/LeadByte.h"
#include "platform/TextEncoding.h"

namespace {

// Lead bytes a stand-in may be made of, in the order they are tried: the
// user-defined area first, none of the leads 0x81-0x87 that the width and
// case folding relate to other characters. A stand-in is its lead byte and
// 0x7F: one character under both rules, and never a character of a valid
// CP932 text, so that turning it back into "〓" in a CP932 file's rows
// shows an undecodable pair as the sign for one.
constexpr unsigned char kStandInLeads[] = {
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5,
    0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D,
    0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D,
    0x9E, 0x9F, 0xFA, 0xFB, 0xFC,
};

bool HoldsPlaceholder(const std::string& keyword) {
  const auto* p = reinterpret_cast<const unsigned char*>(keyword.data());
  const std::size_t n = keyword.size();
  for (std::size_t i = 0; i < n; i += platform::MatchedCharLength(p + i, n - i))
    if (keyword.compare(i, 2, platform::TextEncoding::kPlaceholder) == 0) return true;
  return false;
}

// The placeholder for texts searched for these keywords; empty when every
// lead byte is taken by some keyword.
std::string PlaceholderFor(const std::vector<KeywordPlan>& keywords) {
  bool holds = false;
  bool used[256] = {};
  for (const KeywordPlan& k : keywords) {
    holds = holds || HoldsPlaceholder(k.text);
    for (unsigned char b : k.text) used[b] = true;
  }
  if (!holds) return platform::TextEncoding::kPlaceholder;
  for (unsigned char lead : kStandInLeads)
    if (!used[lead]) return std::string{static_cast<char>(lead), '\x7F'};
  return std::string();
}

}  // namespace

int CompiledConditions::Compile(const SearchPlan& plan) {
  if (plan.wordDelimiters.empty()) return kZorbInvalidCall;
  m_placeholder = PlaceholderFor(plan.keywords);
  // Keywords that hold "〓" and every one of the 53 stand-in leads: nothing
  // can tell a real "〓" from a character without a CP932 form any more.
  if (m_placeholder.empty()) m_placeholder = platform::TextEncoding::kPlaceholder;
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
  const bool keywordsOnly = m_keywordCount == m_table.Count();
  // A line break sends every keyword back to its first piece, so keywords
  // in pieces (wildcards with "*") pass the lines without a literal too.
  m_literalsUsable = keywordsOnly && m_literals.Prepare(m_table, m_wordDelimiters);
  // Watch items need every character's round.
  if (m_regexes.Watched()) m_quietUsable = m_keywordStartsUsable = m_keywordSetUsable = m_literalsUsable = false;

  m_allowed = StrategyBit(ScanStrategy::kPlainLoop);
  if (m_quietUsable) m_allowed |= StrategyBit(ScanStrategy::kQuietRuns);
  if (m_keywordSetUsable && keywordsOnly) m_allowed |= StrategyBit(ScanStrategy::kKeywordSet);
  if (m_literalsUsable) m_allowed |= StrategyBit(ScanStrategy::kLiteralFinder);
  if (!keywordsOnly) m_allowed |= StrategyBit(ScanStrategy::kParserRuns);
  m_strategy = Choose(kAllStrategies);
  return kZorbOk;
}

ScanStrategy CompiledConditions::Choose(unsigned mask) const {
  // Best first.
  constexpr ScanStrategy kOrder[] = {ScanStrategy::kLiteralFinder, ScanStrategy::kKeywordSet,
                                     ScanStrategy::kParserRuns, ScanStrategy::kQuietRuns};
  for (ScanStrategy s : kOrder)
    if ((mask & StrategyBit(s)) && Allows(s)) return s;
  return ScanStrategy::kPlainLoop;
}

const char* StrategyName(ScanStrategy s) {
  switch (s) {
    case ScanStrategy::kPlainLoop: return "plain loop";
    case ScanStrategy::kQuietRuns: return "quiet runs";
    case ScanStrategy::kKeywordSet: return "keyword set";
    case ScanStrategy::kLiteralFinder: return "literal finder";
    case ScanStrategy::kParserRuns: return "parser runs";
  }
  return "?";
}

void CompiledConditions::RestorePlaceholders(char* p, std::size_t n) const {
  if (m_placeholder == platform::TextEncoding::kPlaceholder) return;
  auto* b = reinterpret_cast<unsigned char*>(p);
  for (std::size_t i = 0; i < n;) {
    const std::size_t len = platform::MatchedCharLength(b + i, n - i);
    if (len == 2 && p[i] == m_placeholder[0] && p[i + 1] == m_placeholder[1]) {
      p[i] = platform::TextEncoding::kPlaceholder[0];
      p[i + 1] = platform::TextEncoding::kPlaceholder[1];
    }
    i += len;
  }
}
