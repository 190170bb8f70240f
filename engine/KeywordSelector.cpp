/*
 * Picks, at each character of the scan, which keyword items of the condition table advance: only
 * those already part-way through a match or able to start with the current byte are stepped.
 * Prepare must run first to size both index buffers, and the active list carries over from call to
 * call.
 */
#include "engine/KeywordSelector.h"

#include <cstdlib>

#include "engine/KeywordMatcher.h"
#include "engine/ResultCode.h"
#include "engine/ResultOutput.h"
#include "platform/LeadByte.h"

KeywordSelector::~KeywordSelector() {
  std::free(m_active);
  std::free(m_due);
}

bool KeywordSelector::Prepare(const QuietBytes& starts, std::uint32_t keywords) {
  m_quiet = &starts;
  m_keywords = keywords;
  m_activeCount = 0;
  std::free(m_active);
  std::free(m_due);
  m_active = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * m_keywords));
  m_due = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * m_keywords));
  return m_active && m_due;
}

// Advances one item; a nonzero code from RecordHit ends the caller's pass at once.
int KeywordSelector::StepItem(ScanState& s, ConditionItem& item, std::uint32_t index) {
  KeywordStep(s, item);
  return item.matched ? RecordHit(s, item, index) : kZorbOk;
}

int KeywordSelector::Step(ScanState& s, ConditionTable& table) {
  const unsigned char c = *s.current;
  const bool lead = platform::IsLeadByte(c);
  if (s.position >= s.length || c == '\r' || c == '\n' || lead) {
    // Idle one-piece keywords ignore line breaks, the end, and double-byte
    // characters that none of them can start with.
    if (m_activeCount == 0 && (!lead || m_quiet->lead)) return kZorbOk;
    // Line breaks, the end and lead bytes step every item, and the active list is rebuilt in
    // ascending order from those left part-way (offset nonzero).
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
  // Both lists ascend, so this is a sorted merge that drops duplicates: active {2,5} and starters
  // {1,5,7} give due {1,2,5,7}, stepped in that order.
  while (a < m_activeCount || cand != candEnd) {
    if (cand == candEnd || (a < m_activeCount && m_active[a] < *cand)) {
      m_due[due++] = m_active[a++];
    } else {
      if (a < m_activeCount && m_active[a] == *cand) ++a;
      m_due[due++] = *cand++;
    }
  }
  m_activeCount = 0;
  for (std::uint32_t k = 0; k < due; ++k) {
    ConditionItem& item = table[m_due[k]];
    if (int rc = StepItem(s, item, m_due[k])) return rc;
    if (item.offset != 0) m_active[m_activeCount++] = m_due[k];
  }
  return kZorbOk;
}
