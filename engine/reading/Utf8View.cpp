/*
 * Builds the UTF-8 form of a CP932 text and a sorted list of marks, each pairing a UTF-8 offset
 * with a CP932 offset after a non-ASCII character. Back binary-searches those marks to map match
 * offsets back to CP932. Text with no byte at or above 0x80 skips all of this and is used in
 * place, with equal offsets.
 */
#include "engine/reading/Utf8View.h"

#include <cstring>

#include "platform/CodePage.h"

namespace {

bool AllAscii(const unsigned char* p, std::uint32_t n) {
  std::uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) return false;
  }
  for (; i < n; ++i)
    if (p[i] & 0x80) return false;
  return true;
}

}  // namespace

void Utf8View::Assign(const unsigned char* text, std::uint32_t length) {
  m_text = text;
  m_length = length;
  // The ASCII check tests the high bit of eight bytes at once.
  m_ascii = AllAscii(text, length);
  if (m_ascii) return;
  m_utf8.clear();
  m_marks.clear();
  m_utf8.reserve(length + length / 2);
  m_marks.push_back({0, 0});
  std::uint32_t i = 0;
  while (i < length) {
    std::uint32_t run = i;
    while (run < length && text[run] < 0x80) ++run;
    m_utf8.append(reinterpret_cast<const char*>(text + i), run - i);
    i = run;
    if (i == length) break;
    char32_t c;
    // DecodeChar reports how many CP932 bytes it took. For example, "a" followed by a two-byte
    // character that becomes three UTF-8 bytes gives the mark {4, 3}.
    i += static_cast<std::uint32_t>(platform::CodePage::DecodeChar(text + i, length - i, &c));
    platform::CodePage::AppendUtf8(m_utf8, c);
    m_marks.push_back({static_cast<std::uint32_t>(m_utf8.size()), i});
  }
}

std::uint32_t Utf8View::Back(std::uint32_t utf8Offset) const {
  std::size_t lo = 0, hi = m_marks.size();  // the last mark at or before the offset
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (m_marks[mid].utf8 <= utf8Offset) lo = mid;
    else hi = mid;
  }
  // Past the mark, both offsets advance together. For example, with the last mark {4, 3}, UTF-8
  // offset 6 maps to CP932 offset 5.
  return m_marks[lo].cp932 + (utf8Offset - m_marks[lo].utf8);
}
