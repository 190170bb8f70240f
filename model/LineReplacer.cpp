#include "model/LineReplacer.h"

#include <cstring>

#include "engine/ZorbFind.h"
#include "engine/ZorbSearch.h"

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Hands each line of text to replaceLine and appends the result and the line
// end to result. Every CR and every LF ends a line, as in the engine; the
// line-end characters themselves are copied untouched. Bytes of a CP932 file
// or the decoded characters of another.
template <typename Char, typename ReplaceLine>
int EachLine(std::basic_string_view<Char> text, std::basic_string<Char>& result, ReplaceLine replaceLine) {
  static constexpr Char kBreaks[] = {'\r', '\n', 0};
  result.reserve(text.size());
  std::basic_string<Char> line;
  for (std::size_t i = 0;;) {
    const std::size_t end = text.find_first_of(kBreaks, i);
    line.assign(text.substr(i, end == text.npos ? text.npos : end - i));
    if (!line.empty()) {
      if (int rc = replaceLine(line)) return rc;
    }
    result += line;
    if (end == text.npos) return kZorbOk;
    result += text[end];
    i = end + 1;
  }
}

}  // namespace

LineReplacer::~LineReplacer() {
  if (m_prepared) ZorbFindRelease();
}

int LineReplacer::Prepare(const std::vector<ReplaceRule>& rules) {
  if (m_prepared) ZorbFindRelease();
  m_prepared = false;
  m_replacements.clear();
  m_decodedReplacements.clear();
  std::string keywords, options;
  for (const ReplaceRule& r : rules) {
    if (r.find.empty() || HasLineBreak(r.find) || HasLineBreak(r.replacement) || HasLineBreak(r.options))
      return kZorbInvalidCall;
    if (!keywords.empty()) {
      keywords += '\n';
      options += '\n';
    }
    keywords += r.find;
    options += r.options.empty() ? "0" : r.options;
    m_replacements.push_back(r.replacement);
    m_decodedReplacements.push_back(platform::TextEncoding::Decode(r.replacement, {platform::Encoding::Cp932, false}));
  }
  if (rules.empty()) return kZorbInvalidCall;
  const int rc = ZorbFindPrepare("000", keywords.c_str(), options.c_str(), kGeneralDelimiters);
  m_prepared = rc == kZorbOk;
  return rc;
}

int LineReplacer::FindNext(const std::string& form, std::size_t column, bool* found, std::size_t* start,
                          std::size_t* end, std::size_t* rule) const {
  *found = false;
  // The engine reads the line up to its first zero byte.
  if (column >= std::strlen(form.c_str())) return kZorbOk;
  int hits = 0, first = 0, last = 0, index = 0;
  if (int rc = ZorbFindNext(form.c_str(), static_cast<int>(column), &hits, &first, &last, &index)) return rc;
  if (hits == 0) return kZorbOk;
  if (index < 0 || static_cast<std::size_t>(index) >= m_replacements.size()) return kZorbInvalidCall;
  *found = true;
  *start = static_cast<std::size_t>(first);
  *end = static_cast<std::size_t>(last);
  *rule = static_cast<std::size_t>(index);
  return kZorbOk;
}

int LineReplacer::ReplaceInBytes(std::string& line, std::uint32_t* count) const {
  bool found = false;
  std::size_t start = 0, end = 0, rule = 0;
  for (std::size_t column = 0;;) {
    if (int rc = FindNext(line, column, &found, &start, &end, &rule)) return rc;
    if (!found) return kZorbOk;
    line.replace(start, end + 1 - start, m_replacements[rule]);
    ++*count;
    column = start + m_replacements[rule].size();  // behind the inserted text
  }
}

int LineReplacer::ReplaceInText(std::u16string& line, platform::Encoding encoding, std::uint32_t* count) const {
  using platform::TextEncoding;
  bool found = false;
  std::size_t start = 0, end = 0, rule = 0;
  std::string form = TextEncoding::ToCp932(line, encoding);
  for (std::size_t column = 0;;) {
    if (int rc = FindNext(form, column, &found, &start, &end, &rule)) return rc;
    if (!found) return kZorbOk;
    const std::u16string& replacement = m_decodedReplacements[rule];
    const std::size_t from = TextEncoding::Cp932ColumnToIndex(line, encoding, start);
    const std::size_t to = TextEncoding::Cp932ColumnToIndex(line, encoding, end + 1);
    line.replace(from, to - from, replacement);
    ++*count;
    form = TextEncoding::ToCp932(line, encoding);
    column = TextEncoding::IndexToCp932Column(line, encoding, from + replacement.size());
  }
}

int LineReplacer::Replace(std::string_view bytes, platform::EncodingChoice choice, Outcome& out) const {
  out = Outcome{};
  out.encoding = platform::TextEncoding::Resolve(bytes, choice);
  out.bytes.assign(bytes);
  if (!m_prepared) return kZorbInvalidCall;
  return out.encoding.encoding == platform::Encoding::Cp932 ? ReplaceCp932(bytes, out) : ReplaceDecoded(bytes, out);
}

int LineReplacer::ReplaceCp932(std::string_view bytes, Outcome& out) const {
  std::string result;
  std::uint32_t count = 0;
  const int rc = EachLine(bytes, result, [&](std::string& line) { return ReplaceInBytes(line, &count); });
  if (rc == kZorbOk && count > 0) {
    out.bytes = std::move(result);
    out.replaced = count;
  }
  return rc;
}

int LineReplacer::ReplaceDecoded(std::string_view bytes, Outcome& out) const {
  using platform::TextEncoding;
  const std::u16string text = TextEncoding::Decode(bytes, out.encoding);
  std::u16string result;
  std::uint32_t count = 0;
  const int rc = EachLine(std::u16string_view(text), result,
                          [&](std::u16string& line) { return ReplaceInText(line, out.encoding.encoding, &count); });
  if (rc != kZorbOk || count == 0) return rc;
  bool complete = true;
  std::string encoded = TextEncoding::Encode(result, out.encoding, &complete);
  // Replacements come from CP932, which UTF-8 and UTF-16 can always write.
  if (!complete) return kZorbInvalidCall;
  out.bytes = std::move(encoded);
  out.replaced = count;
  return kZorbOk;
}
