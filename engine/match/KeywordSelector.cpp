#include "engine/match/KeywordSelector.h"

#include <algorithm>
#include <cstdlib>

#include "engine/match/KeywordMatcher.h"
#include "engine/ResultCode.h"
#include "engine/ResultOutput.h"
#include "platform/LeadByte.h"

KeywordSelector::~KeywordSelector() {
  std::free(m_active);
  std::free(m_due);
}

bool KeywordSelector::Allocate(std::uint32_t due) {
  m_activeCount = 0;
  std::free(m_active);
  std::free(m_due);
  m_active = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * (m_keywords + 1)));
  m_due = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * (due + 1)));
  return m_active && m_due;
}

bool KeywordSelector::Prepare(const QuietBytes& starts, std::uint32_t keywords) {
  m_quiet = &starts;
  m_set = nullptr;
  m_keywords = keywords;
  return Allocate(keywords);
}

bool KeywordSelector::Prepare(const KeywordSet& set, bool reports) {
  m_quiet = nullptr;
  m_set = &set;
  m_reports = reports;
  m_keywords = set.KeywordCount();
  // The active ones, those starting on the character and the word's: each at most all.
  return Allocate(3 * m_keywords);
}

int KeywordSelector::StepItem(ScanState& s, ConditionItem& item, std::uint32_t index) {
  KeywordStep(s, item);
  return item.matched ? RecordHit(s, item, index) : kZorbOk;
}

int KeywordSelector::StepFromSet(ScanState& s, ConditionTable& table) {
  const unsigned char c = *s.current;
  const std::uint32_t position = s.position;
  const unsigned char next = position < s.length ? s.current[1] : 0;
  const bool doubleByte = platform::IsMatchedPair(c, next);
  KeywordSet::Range starting, words;
  if (position >= s.length) {
    starting = m_set->StartingAtEnd();
  } else if (doubleByte) {
    starting = m_set->StartingDoubleByte();
    if (s.wordIndex == 1 && m_set->WidthWords()) words = m_set->WordAt(s.text, position, s.length);
  } else if (c != '\r' && c != '\n') {
    starting = m_set->Starting(c);
    // A word literal matches only from a word's first character.
    if (s.wordIndex == 1 && m_set->StartsWord(c)) words = m_set->WordAt(s.text, position, s.length);
  }
  if (m_reports) {
    // What every keyword's comparison would have reported.
    if (doubleByte) {
      s.doubleByte = true;
    } else if (position < s.length && (c == '\r' || c == '\n')) {
      const bool pair = (c == '\r' && next == '\n') || (c == '\n' && next == '\r');
      s.lineBreak = pair ? kPairBreak : kSingleBreak;
    }
  }
  if (m_activeCount == 0 && starting.empty() && words.empty()) return kZorbOk;

  // The due keywords in table order, each once.
  std::uint32_t due = 0;
  for (std::uint32_t a = 0; a < m_activeCount; ++a) m_due[due++] = m_active[a];
  for (const std::uint32_t* i = starting.first; i != starting.last; ++i) m_due[due++] = *i;
  for (const std::uint32_t* i = words.first; i != words.last; ++i) m_due[due++] = *i;
  if (due > 1) {
    std::sort(m_due, m_due + due);
    due = static_cast<std::uint32_t>(std::unique(m_due, m_due + due) - m_due);
  }
  return StepDue(s, table, due);
}

int KeywordSelector::StepDue(ScanState& s, ConditionTable& table, std::uint32_t due) {
  // The keywords still in the middle of a match stay active for the next step.
  m_activeCount = 0;
  for (std::uint32_t k = 0; k < due; ++k) {
    ConditionItem& item = table[m_due[k]];
    if (int rc = StepItem(s, item, m_due[k])) return rc;
    if (item.offset != 0) m_active[m_activeCount++] = m_due[k];
  }
  return kZorbOk;
}

int KeywordSelector::Step(ScanState& s, ConditionTable& table) {
  if (m_set) return StepFromSet(s, table);
  const unsigned char c = *s.current;
  const bool lead = platform::IsLeadByte(c);
  if (s.position >= s.length || c == '\r' || c == '\n' || lead) {
    // Idle one-piece keywords ignore line breaks, the end, and double-byte
    // characters that none of them can start with.
    if (m_activeCount == 0 && (!lead || m_quiet->lead)) return kZorbOk;
    m_activeCount = 0;
    for (std::uint32_t i = 0; i < m_keywords; ++i) {
      if (int rc = StepItem(s, table[i], i)) return rc;
      if (table[i].offset != 0) m_active[m_activeCount++] = i;
    }
    return kZorbOk;
  }
  // Merge the active keywords with those that may start here, in table order.
  const std::uint32_t* cand = m_quiet->begin(c);
  const std::uint32_t* candEnd = m_quiet->end(c);
  std::uint32_t due = 0, a = 0;
  while (a < m_activeCount || cand != candEnd) {
    if (cand == candEnd || (a < m_activeCount && m_active[a] < *cand)) {
      m_due[due++] = m_active[a++];
    } else {
      if (a < m_activeCount && m_active[a] == *cand) ++a;
      m_due[due++] = *cand++;
    }
  }
  return StepDue(s, table, due);
}
