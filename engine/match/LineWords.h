#pragma once
// The words of the line a hit is on, found once per line so that the word
// window of every further hit on it costs a search instead of a walk from the
// line start.
#include <cstdint>
#include <vector>

#include "engine/match/DelimiterTable.h"

class LineWords {
 public:
  // Indexes the line [start, end) of text unless it is the line indexed last.
  // Throws std::bad_alloc.
  void Index(const unsigned char* text, std::uint32_t start, std::uint32_t end, const DelimiterTable& delimiters);
  void Clear();

  // Index of the last word that starts at or before position, or -1.
  std::int64_t WordAtOrBefore(std::uint32_t position) const;
  std::uint32_t Count() const { return static_cast<std::uint32_t>(m_starts.size()); }
  std::uint32_t Start(std::uint32_t i) const { return m_starts[i]; }
  std::uint32_t End(std::uint32_t i) const { return m_ends[i]; }  // offset of the last byte

 private:
  const unsigned char* m_text = nullptr;
  std::uint32_t m_start = 0;
  std::uint32_t m_end = 0;
  std::vector<std::uint32_t> m_starts;
  std::vector<std::uint32_t> m_ends;
};
