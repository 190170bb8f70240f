/*
 * Quotes and splits CP932 CSV text. Both rest on one scanner that steps over two-byte characters,
 * so a trail byte that equals a quote or a separator is never treated as one.
 */
#include "model/CsvLine.h"

#include <climits>
#include <cstdlib>

#include "platform/LeadByte.h"

namespace {

// Position of the first '"' or separator at a character start, or npos.
std::size_t FindQuoteOrSeparator(std::string_view text, std::size_t from, std::string_view separators) {
  std::size_t i = from;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t n =
        platform::CountedCharLength(reinterpret_cast<const unsigned char*>(text.data()) + i, text.size() - i);
    // A counted length of 2 means a lead and trail pair, skipped whole; any other count advances
    // one byte, so the byte after a lone lead byte is examined on its own.
    if (n == 2) {
      i += 2;
      continue;
    }
    if (c == '"' || separators.find(static_cast<char>(c)) != std::string_view::npos) return i;
    ++i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string QuoteCsvField(std::string_view field, std::string_view separators) {
  if (FindQuoteOrSeparator(field, 0, separators) == std::string_view::npos) return std::string(field);
  std::string out;
  out.reserve(field.size() + 2);
  out += '"';
  std::size_t start = 0;
  std::size_t at;
  while ((at = FindQuoteOrSeparator(field, start, separators)) != std::string_view::npos) {
    // Copies up to and including the found byte, then doubles it when it is a quote; separators
    // stay as they are inside the quotes, so a"b,c becomes "a""b,c".
    out.append(field, start, at + 1 - start);
    if (field[at] == '"') out += '"';
    start = at + 1;
  }
  out.append(field, start);
  out += '"';
  return out;
}

void SplitCsvLine(std::string_view line, std::vector<std::string>& fields, std::string_view separators) {
  fields.clear();
  std::string field;
  int quotes = 0;
  std::size_t start = 0;
  std::size_t at;
  while ((at = FindQuoteOrSeparator(line, start, separators)) != std::string_view::npos) {
    field.append(line, start, at - start);
    if (line[at] == '"') {
      // The second quote of a pair inside a quoted field stands for itself.
      if (quotes > 0 && quotes % 2 == 0) field += '"';
      ++quotes;
    } else if (quotes % 2 == 0) {
      fields.push_back(std::move(field));
      field.clear();
      quotes = 0;
    } else {
      field += line[at];
    }
    start = at + 1;
  }
  field.append(line, start);
  fields.push_back(std::move(field));
}

int ParseDecimal(const std::string& text) {
  // strtol returns a long, which may be wider than int, so the result is clamped into the int
  // range.
  long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}
