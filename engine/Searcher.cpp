#include "engine/Searcher.h"

#include <cstring>

#include "engine/ResultCode.h"
#include "engine/ResultOutput.h"
#include "engine/ScanLoop.h"
#include "platform/TextEncoding.h"

Searcher::Searcher(const CompiledConditions& conditions) : m_conditions(conditions) {
  const char* mode = conditions.Mode();
  for (int i = 0; i < 3; ++i) m_state.mode[i] = mode[i];
  m_state.wordDelimiters = conditions.WordDelimiters();
  m_state.parserDelimiters = conditions.ParserDelimiters();
  m_state.languageKeywords = conditions.LanguageKeywords();
  if (const KeywordSet* set = conditions.Keywords())
    m_selectorReady = m_selector.Prepare(*set, conditions.KeywordCount() == conditions.Table().Count());
  else if (const QuietBytes* starts = conditions.KeywordStarts())
    m_selectorReady = m_selector.Prepare(*starts, conditions.KeywordCount());
  if (const RegexKeywords* regexes = conditions.Regexes())
    m_regex = std::make_unique<RegexScan>(*regexes, conditions.WordDelimiters());
}

int Searcher::Search(const unsigned char* text, std::uint32_t length, const platform::StopToken& stop,
                     ResultSink& sink, std::uint32_t* results) {
  m_state.Reset();
  m_state.text = text;
  m_state.length = length;
  ScanContext context;
  context.stop = &stop;
  context.strategy = m_conditions.Choose(m_strategies);
  // The literal finder's lines get the rounds of the best strategy below it.
  context.rounds = context.strategy == ScanStrategy::kLiteralFinder
                       ? m_conditions.Choose(m_strategies & ~StrategyBit(ScanStrategy::kLiteralFinder))
                       : context.strategy;
  m_state.quietSkipping = context.strategy != ScanStrategy::kPlainLoop;
  m_state.bareHits = m_firstHitOnly;
  const ConditionTable& prototype = m_conditions.Table();
  if (m_keywordsAtStart) {
    for (std::uint32_t i = m_conditions.KeywordCount(); i < prototype.Count(); ++i) m_table[i] = prototype[i];
  } else if (!m_table.BorrowFrom(prototype)) {
    return kZorbNoMemory;
  }
  m_keywordsAtStart = false;

  if (m_firstHitOnly) context.stopAtHits = 1;
  if (context.rounds == ScanStrategy::kKeywordSet && !m_selectorReady) context.rounds = ScanStrategy::kPlainLoop;
  if (context.strategy == ScanStrategy::kLiteralFinder) context.literals = m_conditions.Literals();
  if (context.rounds == ScanStrategy::kQuietRuns) context.quiet = m_conditions.Quiet();
  if ((context.rounds == ScanStrategy::kKeywordSet || context.rounds == ScanStrategy::kParserRuns) &&
      m_selectorReady) {
    m_selector.Restart();
    context.selector = &m_selector;
  }
  int rc = kZorbOk;
  if (m_regex) {
    rc = m_regex->Find(text, length, m_firstHitOnly);
    if (rc != kZorbOk) return rc;
    if (m_conditions.Regexes()->Watched()) m_state.regex = m_regex.get();
  }
  if (m_table.Count() > 0) rc = RunScanLoop(m_state, m_table, context);
  if (rc == kZorbOk && m_regex) rc = m_regex->Record(m_state, m_firstHitOnly);
  // Copying a table of thousands of keywords for every file would cost more than searching it.
  m_keywordsAtStart = rc == kZorbOk && !m_firstHitOnly && context.selector && context.selector->Set();
  if (rc == kZorbOk && !m_firstHitOnly) rc = CompleteResults(m_state);
  if (rc == kZorbOk) RestorePlaceholders();
  if (rc == kZorbOk) rc = sink.Results(m_state.hits.begin(), m_state.hits.Count(), text);
  if (rc == kZorbOk && results) *results = m_state.hits.Count();
  return rc;
}

void Searcher::RestorePlaceholders() {
  if (m_conditions.Placeholder() == platform::TextEncoding::kPlaceholder) return;
  auto restore = [&](char* field) { m_conditions.RestorePlaceholders(field, std::strlen(field)); };
  for (HitRecord& hit : m_state.hits) {
    restore(hit.word);
    restore(hit.lineText);
    restore(hit.function);
    restore(hit.className);
  }
  for (FunctionRecord& f : m_state.functions) {
    restore(f.name);
    restore(f.className);
  }
}
