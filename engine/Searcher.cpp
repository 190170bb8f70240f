#include "engine/Searcher.h"

#include <cstring>
#include <new>

#include "engine/ResultCode.h"
#include "engine/ResultOutput.h"
#include "platform/LeadByte.h"
#include "platform/TextEncoding.h"

namespace {

// The longest text the scan's 32-bit offsets reach over, with the position
// after its terminating zero.
constexpr std::uint64_t kLongestText = 0xFFFFFFFEull;

}  // namespace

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

int Searcher::StartTable() {
  const ConditionTable& prototype = m_conditions.Table();
  if (m_keywordsAtStart) {
    for (std::uint32_t i = m_conditions.KeywordCount(); i < prototype.Count(); ++i) m_table[i] = prototype[i];
  } else if (!m_table.BorrowFrom(prototype)) {
    return kZorbNoMemory;
  }
  m_keywordsAtStart = false;
  return kZorbOk;
}

ScanContext Searcher::Context(const platform::StopToken& stop) {
  ScanContext context;
  context.stop = &stop;
  context.strategy = m_conditions.Choose(m_strategies);
  // The literal finder's lines get the rounds of the best strategy below it.
  context.rounds = context.strategy == ScanStrategy::kLiteralFinder
                       ? m_conditions.Choose(m_strategies & ~StrategyBit(ScanStrategy::kLiteralFinder))
                       : context.strategy;
  m_state.quietSkipping = context.strategy != ScanStrategy::kPlainLoop;
  m_state.bareHits = m_firstHitOnly;
  if (m_firstHitOnly) context.stopAtHits = 1;
  if (context.rounds == ScanStrategy::kKeywordSet && !m_selectorReady) context.rounds = ScanStrategy::kPlainLoop;
  if (context.strategy == ScanStrategy::kLiteralFinder) context.literals = m_conditions.Literals();
  if (context.rounds == ScanStrategy::kQuietRuns) context.quiet = m_conditions.Quiet();
  if ((context.rounds == ScanStrategy::kKeywordSet || context.rounds == ScanStrategy::kParserRuns) &&
      m_selectorReady) {
    // Between blocks too: at a line start no keyword is in the middle of a match.
    m_selector.Restart();
    context.selector = &m_selector;
  }
  return context;
}

int Searcher::Scan(const ScanContext& context, std::uint32_t until) {
  int rc = kZorbOk;
  if (m_regex) {
    rc = m_regex->Find(m_state.text, m_state.length, m_firstHitOnly);
    if (rc != kZorbOk) return rc;
    if (m_conditions.Regexes()->Watched()) m_state.regex = m_regex.get();
  }
  if (m_table.Count() > 0) rc = RunScanLoop(m_state, m_table, context, until);
  if (rc == kZorbOk && m_regex) rc = m_regex->Record(m_state, m_firstHitOnly);
  return rc;
}

int Searcher::Finish(ResultSink& sink, const unsigned char* text, std::uint32_t* results) {
  int rc = kZorbOk;
  if (!m_firstHitOnly) rc = CompleteResults(m_state, m_startLines.empty() ? nullptr : &m_startLines);
  if (rc == kZorbOk) RestorePlaceholders();
  if (rc == kZorbOk) rc = sink.Results(m_state.hits.begin(), m_state.hits.Count(), text);
  if (rc == kZorbOk && results) *results = m_state.hits.Count();
  return rc;
}

int Searcher::Search(const unsigned char* text, std::uint32_t length, const platform::StopToken& stop,
                     ResultSink& sink, std::uint32_t* results) {
  m_state.Reset();
  m_startLines.clear();
  m_state.text = text;
  m_state.length = length;
  const ScanContext context = Context(stop);
  if (int rc = StartTable()) return rc;
  const int rc = Scan(context, 0);
  // Copying a table of thousands of keywords for every file would cost more than searching it.
  m_keywordsAtStart = rc == kZorbOk && !m_firstHitOnly && context.selector && context.selector->Set();
  if (rc != kZorbOk) return rc;
  return Finish(sink, text, results);
}

// What carries from one block to the next is the whole ScanState as the
// scan leaves it at the line start where the block ends, and the working
// condition table: the scan's counters and line number; the comment,
// literal, preprocessor-line and continuation flags; the ParserState (the
// header being read with its name and candidate line, brace and parenthesis
// depths, the Java class stack and class capture, the Visual Basic
// declaration and module name); the open function; every hit and function
// record so far. Offsets stay those of the whole text: the state's text
// pointer stands where the text's first byte would be, so that the block's
// bytes sit at their offsets in the text. Only what points into the text
// itself must be copied out before a block goes: the function rows' start
// lines (KeepStartLines). The scan reads no byte before the current line,
// which always lies in the current block.
int Searcher::SearchBlock(const unsigned char* text, std::uint32_t length, std::uint64_t offset, bool last,
                          const platform::StopToken& stop, ResultSink& sink) {
  if (offset == 0) {
    m_state.Reset();
    m_startLines.clear();
    m_pendingLine.clear();
    m_unsettledHit = 0;
    if (int rc = StartTable()) return rc;
  }
  // The regular expressions match a text of their own, not a block of one.
  if (m_regex) return kZorbInvalidCall;
  if (offset + length > kLongestText) return kZorbTooLong;
  const auto start = static_cast<std::uint32_t>(offset);
  m_state.text = text - start;
  m_state.length = start + length;
  // Both index bytes of the block before.
  m_state.lineWords.Clear();
  m_state.pieceStarts.NextBlock();
  const ScanContext context = Context(stop);
  // Parser searches never take the literal finder, which has no end but the text's.
  int rc = Scan(context, last ? 0 : m_state.length);
  if (rc == kZorbOk && m_state.mode[1] == '1') {
    try {
      KeepStartLines(start);
    } catch (const std::bad_alloc&) {
      rc = kZorbNoMemory;
    }
  }
  if (rc == kZorbOk && !last && m_state.mode[1] == '0') rc = SettleFunctions();
  if (rc != kZorbOk || !last) return rc;
  m_keywordsAtStart = !m_firstHitOnly && context.selector && context.selector->Set();
  return Finish(sink, text, nullptr);
}

int Searcher::SettleFunctions() {
  // Every function but the open one has ended before the block's end, and
  // every later hit lies past it: the hits before the open function's start
  // get their functions now, and only the open function stays.
  ParserState& p = m_state.parser;
  const bool open = p.currentFunction >= 0;
  const std::uint32_t openStart = open ? m_state.functions[static_cast<std::uint32_t>(p.currentFunction)].startPosition
                                       : UINT32_MAX;
  if (int rc = AttributeHits(m_state, m_unsettledHit, openStart)) return rc;
  std::uint32_t firstOpen = m_state.hits.Count();
  for (std::uint32_t h = m_unsettledHit; h < m_state.hits.Count(); ++h)
    if (m_state.hits[h].hitWordStart >= openStart) {
      firstOpen = h;
      break;
    }
  m_unsettledHit = firstOpen;
  if (open && p.currentFunction > 0) {
    const FunctionRecord kept = m_state.functions[static_cast<std::uint32_t>(p.currentFunction)];
    m_state.functions.Clear();
    *m_state.functions.Append() = kept;  // never fails: the array holds more already
    p.currentFunction = 0;
  } else if (!open) {
    m_state.functions.Clear();
  }
  return kZorbOk;
}

void Searcher::KeepStartLines(std::uint32_t blockStart) {
  // The start line as the function rows take it: from after the marker (the
  // text's start on line 1) to its last byte, cut as the row's text is.
  auto lineOf = [&](std::uint32_t line, std::uint32_t marker, std::uint32_t lastByte) {
    const std::uint32_t first = line <= 1 ? 0 : marker + 1;
    std::uint32_t n = lastByte + 1 > first ? lastByte + 1 - first : 0;
    n = static_cast<std::uint32_t>(platform::CountedCutLength(m_state.text + first, n, kWordBytes));
    return std::string(reinterpret_cast<const char*>(m_state.text + first), n);
  };
  for (std::uint32_t i = static_cast<std::uint32_t>(m_startLines.size()); i < m_state.functions.Count(); ++i) {
    const FunctionRecord& f = m_state.functions[i];
    if ((f.startLine <= 1 ? 0 : f.startLineMarker + 1) >= blockStart) {
      m_startLines.push_back(lineOf(f.startLine, f.startLineMarker, f.startLineEnd));
    } else {
      // Its header began in a block before this one, where it was pending.
      m_startLines.push_back(m_pendingLine);
    }
  }
  const ParserState& p = m_state.parser;
  if ((p.candidateLine <= 1 ? 0 : p.candidateMarker + 1) >= blockStart && p.candidateLine != 0)
    m_pendingLine = lineOf(p.candidateLine, p.candidateMarker, p.candidateLineEnd);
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
