#pragma once
// With a language parser in the table every character gets a round, but of
// the keywords only those that can start on it, or are in the middle of a
// match, need their step; the others would compare, fail and change nothing.
#include <cstdint>

#include "engine/ConditionTable.h"
#include "engine/match/KeywordSet.h"
#include "engine/match/QuietBytes.h"
#include "engine/ScanState.h"

class KeywordSelector {
 public:
  KeywordSelector() = default;
  KeywordSelector(const KeywordSelector&) = delete;
  KeywordSelector& operator=(const KeywordSelector&) = delete;
  ~KeywordSelector();

  // starts: which of the first `keywords` items may start on a byte (the
  // search's compiled table). False when memory is out.
  bool Prepare(const QuietBytes& starts, std::uint32_t keywords);
  // The same from a keyword set, which also looks words up. reports: no
  // parser item follows the keywords, so the selector itself reports the
  // character's classification that the skipped steps would have reported.
  bool Prepare(const KeywordSet& set, bool reports);
  const KeywordSet* Set() const { return m_set; }
  // The start bytes it was prepared with, or nullptr (a keyword set).
  const QuietBytes* Starts() const { return m_quiet; }
  bool Reports() const { return m_reports; }
  // No keyword is in the middle of a match.
  bool Idle() const { return m_activeCount == 0; }
  // Forgets the keywords in the middle of a match, for a new text.
  void Restart() { m_activeCount = 0; }
  // Steps the keywords due at the current character; 0 or -1001.
  int Step(ScanState& s, ConditionTable& table);
  // Keyword items come first in the table; parser items follow them.
  std::uint32_t KeywordCount() const { return m_keywords; }

 private:
  int StepItem(ScanState& s, ConditionItem& item, std::uint32_t index);
  // Steps the first due entries of m_due, in order.
  int StepDue(ScanState& s, ConditionTable& table, std::uint32_t due);
  int StepFromSet(ScanState& s, ConditionTable& table);
  bool Allocate(std::uint32_t due);

  const QuietBytes* m_quiet = nullptr;
  const KeywordSet* m_set = nullptr;
  bool m_reports = false;
  std::uint32_t m_keywords = 0;
  std::uint32_t* m_active = nullptr;  // keywords in the middle of a match, in table order
  std::uint32_t m_activeCount = 0;
  std::uint32_t* m_due = nullptr;
};
