#pragma once
// The conditions of one search, compiled once and then only read: the
// condition table as every text starts it, the delimiter and keyword tables,
// and the tables of the fast paths. Shared by every searcher of the search,
// on any number of threads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ConditionTable.h"
#include "engine/match/DelimiterTable.h"
#include "engine/match/KeywordSet.h"
#include "engine/match/LiteralPrefilter.h"
#include "engine/match/QuietBytes.h"
#include "engine/match/RegexKeywords.h"
#include "engine/ScanStrategy.h"
#include "engine/SearchPlan.h"

struct KeywordTable;

class CompiledConditions {
 public:
  CompiledConditions() = default;
  CompiledConditions(const CompiledConditions&) = delete;
  CompiledConditions& operator=(const CompiledConditions&) = delete;

  // 0, -1001, or -1002 (no delimiter set, a keyword the engine cannot take,
  // or no condition at all).
  int Compile(const SearchPlan& plan);

  const ConditionTable& Table() const { return m_table; }
  const char* Mode() const { return m_mode; }
  const DelimiterTable& WordDelimiters() const { return m_wordDelimiters; }
  const DelimiterTable& ParserDelimiters() const { return m_parserDelimiters; }
  const KeywordTable* LanguageKeywords() const { return m_languageKeywords; }

  // The strategy the scans of this search take: the best one the tables allow.
  ScanStrategy Strategy() const { return m_strategy; }
  // Whether the tables allow a strategy (the plain loop always).
  bool Allows(ScanStrategy s) const { return (m_allowed & StrategyBit(s)) != 0; }
  // The best strategy among those in mask that the tables allow; the plain
  // loop when none is.
  ScanStrategy Choose(unsigned mask) const;

  // Skipping of quiet runs (every item a keyword that allows it).
  const QuietBytes* Quiet() const { return m_quietUsable ? &m_quiet : nullptr; }
  // Keywords next to a parser: which may start on a byte.
  const QuietBytes* KeywordStarts() const { return m_keywordStartsUsable ? &m_keywordStarts : nullptr; }
  std::uint32_t KeywordCount() const { return m_keywordCount; }
  // The keywords as a set with word lookup, when they allow it.
  const KeywordSet* Keywords() const { return m_keywordSetUsable ? &m_keywordSet : nullptr; }
  // Literals every match contains, when each keyword has one.
  const LiteralPrefilter* Literals() const { return m_literalsUsable ? &m_literals : nullptr; }
  // The regular-expression keywords, when there are any.
  const RegexKeywords* Regexes() const { return m_regexes.Count() ? &m_regexes : nullptr; }

  // What a character without a CP932 form becomes in a UTF-8 or UTF-16
  // file's text: "〓", unless a keyword holds a "〓" that must find only real
  // ones; then a lead byte no keyword holds and 0x7F, a pair no valid CP932
  // text holds (RestorePlaceholders gives the rows their "〓" back). Two
  // bytes, one character.
  const std::string& Placeholder() const { return m_placeholder; }
  // The stand-ins of a text's placeholder in n bytes at p turned back into "〓".
  void RestorePlaceholders(char* p, std::size_t n) const;

 private:
  ConditionTable m_table;
  char m_mode[3] = {'0', '0', '0'};
  DelimiterTable m_wordDelimiters{};
  DelimiterTable m_parserDelimiters{};
  const KeywordTable* m_languageKeywords = nullptr;
  QuietBytes m_quiet;
  bool m_quietUsable = false;
  QuietBytes m_keywordStarts;
  bool m_keywordStartsUsable = false;
  std::uint32_t m_keywordCount = 0;
  KeywordSet m_keywordSet;
  bool m_keywordSetUsable = false;
  LiteralPrefilter m_literals;
  bool m_literalsUsable = false;
  RegexKeywords m_regexes;
  std::string m_placeholder;
  unsigned m_allowed = StrategyBit(ScanStrategy::kPlainLoop);
  ScanStrategy m_strategy = ScanStrategy::kPlainLoop;
};
