/*
 * Reads a file whole, turns it into the search's text form, then records where each line starts
 * and ends so that Line can return views into that one buffer. Load must succeed before Line
 * returns anything, and each Load drops the lines of the previous file. A failed read or
 * conversion leaves no lines.
 */
#include "model/FileLines.h"

#include <cstdlib>

#include "engine/reading/SearchEncoding.h"
#include "platform/BinaryFile.h"

FileLines::~FileLines() { std::free(m_buffer); }

bool FileLines::Load(const std::string& path, platform::EncodingChoice encoding) {
  std::free(m_buffer);
  m_buffer = nullptr;
  m_length = 0;
  m_starts.clear();
  m_ends.clear();
  if (platform::BinaryFile::ReadAll(path.c_str(), &m_buffer, &m_length) != platform::ReadStatus::Ok) return false;
  if (ToSearchText(&m_buffer, &m_length, encoding) != 0) return false;
  const char* t = m_buffer;
  std::uint32_t start = 0;
  for (;;) {
    std::uint32_t end = start;
    while (end < m_length && t[end] != '\r' && t[end] != '\n') ++end;
    m_starts.push_back(start);
    m_ends.push_back(end);
    // A file that ends without a line break still gets its last line. An empty file yields one
    // empty line, so Count is 1.
    if (end == m_length) break;
    std::uint32_t next = end + 1;
    // A CR LF or LF CR pair is one break, but CR CR or LF LF is two: "a\r\n\nb" gives the lines
    // "a", "" and "b".
    if (next < m_length && (t[next] == '\r' || t[next] == '\n') && t[next] != t[end]) ++next;
    if (next == m_length) break;  // no line after the last break
    start = next;
  }
  return true;
}

std::string_view FileLines::Line(std::uint32_t number) const {
  // Number 0 and numbers past Count give an empty view, just as an empty line does.
  if (number == 0 || number > m_starts.size()) return {};
  return std::string_view(m_buffer + m_starts[number - 1], m_ends[number - 1] - m_starts[number - 1]);
}
