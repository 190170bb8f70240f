#include "model/LineReplacer.h"

#include <cstring>

#include "engine/api/ZorbFind.h"
#include "engine/api/ZorbSearch.h"

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Lead bytes a placeholder may be made of, in the order they are tried: the
// user-defined area first, none of the leads 0x81-0x87 that the width folding
// relates to other characters. The placeholder is the lead byte twice (a
// valid trail byte as well), one character in the engine's walk.
constexpr unsigned char kPlaceholderLeads[] = {
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5,
    0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D,
    0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D,
    0x9E, 0x9F, 0xFA, 0xFB, 0xFC,
};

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
  std::vector<std::string> finds;
  for (const ReplaceRule& r : rules) {
    if (r.find.empty() || r.find.find('\0') != std::string::npos || HasLineBreak(r.find) ||
        HasLineBreak(r.replacement) || HasLineBreak(r.options))
      return kZorbInvalidCall;
    if (!keywords.empty()) {
      keywords += '\n';
      options += '\n';
    }
    keywords += r.find;
    options += r.options.empty() ? "0" : r.options;
    finds.push_back(r.find);
    m_replacements.push_back(r.replacement);
    m_decodedReplacements.push_back(platform::TextEncoding::Decode(r.replacement, {platform::Encoding::Cp932, false}));
  }
  if (rules.empty()) return kZorbInvalidCall;
  m_placeholder = Placeholder(finds);
  if (m_placeholder.empty()) return kZorbInvalidCall;
  const int rc = ZorbFindPrepare("000", keywords.c_str(), options.c_str(), kGeneralDelimiters);
  m_prepared = rc == kZorbOk;
  return rc;
}

std::string LineReplacer::Placeholder(const std::vector<std::string>& finds) {
  bool used[256] = {};
  for (const std::string& find : finds)
    for (unsigned char b : find) used[b] = true;
  for (unsigned char lead : kPlaceholderLeads)
    if (!used[lead]) return std::string(2, static_cast<char>(lead));
  return std::string();
}

int LineReplacer::FindNext(const std::string& form, std::size_t length, std::size_t column, bool* found,
                           std::size_t* start, std::size_t* end, std::size_t* rule) const {
  *found = false;
  if (column >= length) return kZorbOk;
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
  // The engine reads the line up to its first zero byte.
  const std::size_t length = std::strlen(line.c_str());
  std::string result;
  std::size_t copied = 0;
  const std::uint32_t before = *count;
  // Each search starts behind the last match: the engine takes the rest of
  // the line as a text of its own, so that equals searching behind the
  // inserted text, and nothing inserted is searched again.
  for (std::size_t column = 0;;) {
    if (int rc = FindNext(line, length, column, &found, &start, &end, &rule)) return rc;
    if (!found) break;
    result.append(line, copied, start - copied);
    result += m_replacements[rule];
    copied = end + 1;
    ++*count;
    column = end + 1;
  }
  if (*count == before) return kZorbOk;
  result.append(line, copied);
  line = std::move(result);
  return kZorbOk;
}

int LineReplacer::ReplaceInText(std::u16string& line, platform::Encoding encoding, std::uint32_t* count,
                                int* refusedRule) const {
  using platform::TextEncoding;
  bool found = false;
  std::size_t start = 0, end = 0, rule = 0;
  const std::string form = TextEncoding::ToCp932(line, encoding, m_placeholder);
  const std::size_t length = std::strlen(form.c_str());
  std::u16string result;
  TextEncoding::LinePosition at;
  const std::uint32_t before = *count;
  for (std::size_t column = 0;;) {
    if (int rc = FindNext(form, length, column, &found, &start, &end, &rule)) return rc;
    if (!found) break;
    const std::u16string& replacement = m_decodedReplacements[rule];
    if (!TextEncoding::CanWrite(replacement, encoding)) {
      *refusedRule = static_cast<int>(rule);
      return kZorbOk;
    }
    const TextEncoding::LinePosition from = TextEncoding::AdvanceToColumn(line, encoding, at, start);
    const TextEncoding::LinePosition to = TextEncoding::AdvanceToColumn(line, encoding, from, end + 1);
    result.append(line, at.index, from.index - at.index);
    result += replacement;
    at = to;
    ++*count;
    column = end + 1;
  }
  if (*count == before) return kZorbOk;
  result.append(line, at.index);
  line = std::move(result);
  return kZorbOk;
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
  int refused = -1;
  const int rc = EachLine(std::u16string_view(text), result, [&](std::u16string& line) {
    const int lineRc = ReplaceInText(line, out.encoding.encoding, &count, &refused);
    // A refused replacement ends the file's walk: nothing of it is written.
    return lineRc == kZorbOk && refused >= 0 ? kZorbStopped : lineRc;
  });
  if (refused >= 0) {
    out.refusedRule = refused;
    return kZorbOk;
  }
  if (rc != kZorbOk || count == 0) return rc;
  bool complete = true;
  std::string encoded = TextEncoding::Encode(result, out.encoding, &complete);
  // Every replacement written was checked to be characters of the encoding.
  if (!complete) return kZorbInvalidCall;
  out.bytes = std::move(encoded);
  out.replaced = count;
  return kZorbOk;
}
