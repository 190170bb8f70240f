/*
 * Runs HitViewPrinter, a RowReceiver that prints search rows in one of four modes, and JsonString.
 * Receive walks each batch, ends one file and starts the next whenever the row's file changes,
 * formats each row into m_out, and then writes m_out to standard output and clears it. Finish must
 * follow the last batch to end the last file. For each file, m_printed and m_lastHit make sure no
 * context line is printed twice. The file's own lines are loaded only for JSON, or for rows with
 * context.
 */
#include "cli/HitViewPrinter.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "model/CSearchResult.h"
#include "platform/CodePage.h"

namespace {

// The colours rg users know: names magenta, line numbers green, hits bold red.
constexpr const char kPathColor[] = "\x1b[35m";
constexpr const char kLineColor[] = "\x1b[32m";
constexpr const char kHitColor[] = "\x1b[1;31m";
constexpr const char kReset[] = "\x1b[0m";

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For example, "aé" is 3 bytes
// and gives 2.
std::uint32_t Utf8Chars(const std::string& s) {
  std::uint32_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Any non-digit makes the result 0, and so does an empty string. For example, "42" gives 42 and
// "4a" gives 0.
std::uint32_t ParseLine(const std::string& s) {
  std::uint32_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return n;
}

}  // namespace

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

HitViewPrinter::HitViewPrinter(const HitViewOptions& options) : m_options(options) {}

std::string HitViewPrinter::FileName() const {
  const std::string name = platform::CodePage::ToUtf8(m_file);
  return m_options.color ? kPathColor + name + kReset : name;
}

// A change of m_strFile between rows ends the previous file (its count or trailing context) before
// the new one starts, which relies on the rows of a file coming together. Always returns true.
bool HitViewPrinter::Receive(std::vector<std::unique_ptr<CSearchResult>>& rows) {
  for (const auto& row : rows) {
    if (!m_inFile || row->m_strFile != m_file) {
      EndFile();
      StartFile(row->m_strFile);
    }
    Row(*row);
    ++m_count;
    ++m_fileHits;
  }
  // Writing once per batch lets the output stream while the search is still running.
  std::cout << m_out;
  std::cout.flush();
  m_out.clear();
  return true;
}

void HitViewPrinter::Finish() {
  EndFile();
  std::cout << m_out;
  std::cout.flush();
  m_out.clear();
}

// Resets the per-file state. m_anyGroup is kept across files, so the "--" separator also falls
// between the groups of different files.
void HitViewPrinter::StartFile(const std::string& file) {
  m_file = file;
  m_inFile = true;
  m_fileHits = 0;
  m_printed = 0;
  m_lastHit = 0;
  m_linesLoaded = false;
  const bool context = m_options.before > 0 || m_options.after > 0;
  // If loading fails, m_linesLoaded stays false: the rows then print their own text, and no
  // context lines are printed.
  if (m_options.mode == HitViewOptions::Mode::kJson || (m_options.mode == HitViewOptions::Mode::kRows && context))
    m_linesLoaded = m_lines.Load(file, m_options.encoding);
  // In files mode, the name is printed when the file starts, so each file with hits appears once.
  if (m_options.mode == HitViewOptions::Mode::kFiles) m_out += FileName() + (m_options.null ? '\0' : '\n');
}

void HitViewPrinter::EndFile() {
  if (!m_inFile) return;
  // In count mode, the count is printed when the file ends, after all of its rows have been
  // tallied.
  if (m_options.mode == HitViewOptions::Mode::kCount)
    m_out += FileName() + (m_options.null ? '\0' : ':') + std::to_string(m_fileHits) + "\n";
  // Lets the last hit's trailing context run up to the end of the file.
  AfterContext(m_lines.Count());
  m_inFile = false;
}

// Prints one context line, either as a JSON "context" object or as FILE-LINE-text, with NUL in
// place of the first '-' under --null.
void HitViewPrinter::ContextLine(std::uint32_t number) {
  const std::string text = platform::CodePage::ToUtf8(std::string(m_lines.Line(number)));
  if (m_options.mode == HitViewOptions::Mode::kJson) {
    m_out += "{\"type\":\"context\",\"path\":" + JsonString(platform::CodePage::ToUtf8(m_file)) +
             ",\"line\":" + std::to_string(number) + ",\"text\":" + JsonString(text) + "}\n";
    return;
  }
  std::string line = std::to_string(number);
  if (m_options.color) line = kLineColor + line + kReset;
  m_out += FileName() + (m_options.null ? std::string(1, '\0') : std::string("-")) + line + "-" + text + "\n";
}

void HitViewPrinter::AfterContext(std::uint32_t limit) {
  if (!m_linesLoaded || m_lastHit == 0) return;
  const std::uint32_t last = std::min({m_lastHit + m_options.after, limit, m_lines.Count()});
  for (std::uint32_t n = m_printed + 1; n <= last; ++n) ContextLine(n);
  m_printed = std::max(m_printed, last);
}

void HitViewPrinter::Row(const CSearchResult& row) {
  using Mode = HitViewOptions::Mode;
  // Count and files modes need only the tallies kept in Receive and the file names.
  if (m_options.mode == Mode::kCount || m_options.mode == Mode::kFiles) return;
  const std::uint32_t number = ParseLine(row.m_strLine);
  // A hit already printed as context of an earlier hit gets no new context. Its own line is still
  // printed below.
  if (m_linesLoaded && number > m_printed) {
    AfterContext(number - 1);
    std::uint32_t first = number > m_options.before ? number - m_options.before : 1;
    if (first <= m_printed) first = m_printed + 1;
    // Groups apart are separated as grep separates them.
    const bool context = m_options.before > 0 || m_options.after > 0;
    if (m_options.mode == Mode::kRows && context && m_anyGroup && (m_lastHit == 0 || first > m_printed + 1))
      m_out += "--\n";
    for (std::uint32_t n = first; n < number; ++n) ContextLine(n);
    m_anyGroup = true;
  }
  // The line: the whole of it from the file when it still holds the row's
  // text, else the row's own (cut) text.
  std::string cp932 = row.m_strText;
  if (m_linesLoaded) {
    const std::string_view line = m_lines.Line(number);
    // The row's text may be cut, so the whole line from the file replaces it only when the line
    // starts with that text.
    if (line.substr(0, row.m_strText.size()) == row.m_strText) cp932.assign(line);
  }
  // m_nMatchEnd is inclusive, hence the + 1. A range that does not fit inside the line means no
  // highlighting, and the whole line is printed as tail.
  std::int32_t start = row.m_nMatchStart, end = row.m_nMatchEnd + 1;
  const bool columns = start >= 0 && end > start && static_cast<std::size_t>(end) <= cp932.size();
  const std::string head = columns ? platform::CodePage::ToUtf8(cp932.substr(0, start)) : std::string();
  const std::string hit = columns ? platform::CodePage::ToUtf8(cp932.substr(start, end - start)) : std::string();
  const std::string tail = platform::CodePage::ToUtf8(columns ? cp932.substr(end) : cp932);
  if (m_options.mode == Mode::kJson) {
    std::string o = "{\"type\":\"match\",\"path\":" + JsonString(platform::CodePage::ToUtf8(m_file)) +
                    ",\"line\":" + std::to_string(number) + ",\"keyword\":" + std::to_string(row.m_nCondition) +
                    ",\"class\":" + JsonString(platform::CodePage::ToUtf8(row.m_strClass)) +
                    ",\"function\":" + JsonString(platform::CodePage::ToUtf8(row.m_strFunction)) +
                    ",\"word\":" + JsonString(platform::CodePage::ToUtf8(row.m_strName));
    if (columns) {
      // The same hit is given as UTF-8 byte offsets, UTF-8 character offsets and the CP932 byte
      // offsets of the row. For example, with head "aé" the first two start at 3 and 2.
      o += ",\"columns\":{\"bytes\":[" + std::to_string(head.size()) + "," + std::to_string(head.size() + hit.size()) +
           "],\"chars\":[" + std::to_string(Utf8Chars(head)) + "," + std::to_string(Utf8Chars(head) + Utf8Chars(hit)) +
           "],\"cp932\":[" + std::to_string(start) + "," + std::to_string(end) + "]}";
    }
    m_out += o + ",\"text\":" + JsonString(head + hit + tail) + "}\n";
  } else {
    std::string line = row.m_strLine;
    if (m_options.color) line = kLineColor + line + kReset;
    const std::string text = head + (m_options.color ? kHitColor + hit + kReset : hit) + tail;
    // The row line is FILE:LINE:CLASS:FUNCTION:TEXT, with NUL after FILE under --null and colours
    // when asked.
    m_out += FileName() + (m_options.null ? '\0' : ':') + line + ":" + platform::CodePage::ToUtf8(row.m_strClass) +
             ":" + platform::CodePage::ToUtf8(row.m_strFunction) + ":" + text + "\n";
  }
  m_printed = std::max(m_printed, number);
  m_lastHit = number;
}
