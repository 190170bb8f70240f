#include "engine/match/LineWords.h"

#include <algorithm>

void LineWords::Index(const unsigned char* text, std::uint32_t start, std::uint32_t end,
                      const DelimiterTable& delimiters) {
  if (text == m_text && start == m_start && end == m_end && m_text) return;
  Clear();
  // Each word is what the delimiter span finds from its first byte; the
  // delimiters between words are stepped over one byte at a time.
  std::uint32_t b = start;
  while (b < end) {
    const auto span = static_cast<std::uint32_t>(delimiters.Span(text + b, end - b));
    if (span == 0) {
      ++b;
      continue;
    }
    m_starts.push_back(b);
    m_ends.push_back(b + span - 1);
    b += span;
  }
  m_text = text;
  m_start = start;
  m_end = end;
}

void LineWords::Clear() {
  m_text = nullptr;
  m_starts.clear();
  m_ends.clear();
}

std::int64_t LineWords::WordAtOrBefore(std::uint32_t position) const {
  auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
  return static_cast<std::int64_t>(it - m_starts.begin()) - 1;
}
