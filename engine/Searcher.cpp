#include "engine/Searcher.h"

#include "engine/ResultCode.h"
#include "engine/ResultOutput.h"
#include "engine/ScanLoop.h"

Searcher::Searcher(const CompiledConditions& conditions) : m_conditions(conditions) {
  const char* mode = conditions.Mode();
  for (int i = 0; i < 3; ++i) m_state.mode[i] = mode[i];
  m_state.wordDelimiters = conditions.WordDelimiters();
  m_state.parserDelimiters = conditions.ParserDelimiters();
  m_state.languageKeywords = conditions.LanguageKeywords();
  if (const QuietBytes* starts = conditions.KeywordStarts())
    m_selectorReady = m_selector.Prepare(*starts, conditions.KeywordCount());
}

int Searcher::Search(const unsigned char* text, std::uint32_t length, const platform::StopToken& stop,
                     ResultSink& sink, std::uint32_t* results) {
  m_state.Reset();
  m_state.text = text;
  m_state.length = length;
  m_state.quietSkipping = m_fast;
  m_state.bareHits = m_firstHitOnly;
  if (!m_table.BorrowFrom(m_conditions.Table())) return kZorbNoMemory;

  ScanContext context;
  context.stop = &stop;
  if (m_firstHitOnly) context.stopAtHits = 1;
  if (m_fast) {
    context.quiet = m_conditions.Quiet();
    if (m_selectorReady) {
      m_selector.Restart();
      context.selector = &m_selector;
    }
    context.literals = m_conditions.Literals();
  }
  int rc = RunScanLoop(m_state, m_table, context);
  if (rc == kZorbOk && !m_firstHitOnly) rc = CompleteResults(m_state);
  if (rc == kZorbOk) rc = sink.Results(m_state.hits.begin(), m_state.hits.Count(), text);
  if (rc == kZorbOk && results) *results = m_state.hits.Count();
  return rc;
}
