#include "model/LineReplacer.h"

#include <cstring>

#include "engine/ZorbFind.h"
#include "engine/ZorbSearch.h"

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

LineReplacer::~LineReplacer() {
  if (m_prepared) ZorbFindRelease();
}

int LineReplacer::Prepare(const std::vector<ReplaceRule>& rules) {
  if (m_prepared) ZorbFindRelease();
  m_prepared = false;
  m_replacements.clear();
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
    m_replacements.push_back(platform::TextEncoding::Decode(r.replacement, {platform::Encoding::Cp932, false}));
  }
  if (rules.empty()) return kZorbInvalidCall;
  const int rc = ZorbFindPrepare("000", keywords.c_str(), options.c_str(), kGeneralDelimiters);
  m_prepared = rc == kZorbOk;
  return rc;
}

int LineReplacer::ReplaceInLine(std::u16string& line, platform::Encoding encoding,
                                std::uint32_t* count) const {
  using platform::TextEncoding;
  std::string form = TextEncoding::ToCp932(line, encoding);
  std::size_t column = 0;
  // The engine reads the line up to its first zero byte.
  while (column < std::strlen(form.c_str())) {
    int hits = 0, start = 0, end = 0, index = 0;
    if (int rc = ZorbFindNext(form.c_str(), static_cast<int>(column), &hits, &start, &end, &index)) return rc;
    if (hits == 0) break;
    if (index < 0 || static_cast<std::size_t>(index) >= m_replacements.size()) return kZorbInvalidCall;
    const std::u16string& replacement = m_replacements[static_cast<std::size_t>(index)];
    const std::size_t from = TextEncoding::Cp932ColumnToIndex(line, encoding, static_cast<std::size_t>(start));
    const std::size_t to = TextEncoding::Cp932ColumnToIndex(line, encoding, static_cast<std::size_t>(end) + 1);
    line.replace(from, to - from, replacement);
    ++*count;
    // Go on behind the inserted text.
    form = TextEncoding::ToCp932(line, encoding);
    column = TextEncoding::IndexToCp932Column(line, encoding, from + replacement.size());
  }
  return kZorbOk;
}

int LineReplacer::Replace(std::string_view bytes, platform::EncodingChoice choice, Outcome& out) const {
  using platform::TextEncoding;
  out = Outcome{};
  out.encoding = TextEncoding::Resolve(bytes, choice);
  out.bytes.assign(bytes);
  if (!m_prepared) return kZorbInvalidCall;
  const std::u16string text = TextEncoding::Decode(bytes, out.encoding);
  std::u16string result;
  result.reserve(text.size());
  std::u16string line;
  std::uint32_t count = 0;
  // Every CR and every LF ends a line, as in the engine: the line-end
  // characters themselves are copied untouched.
  for (std::size_t i = 0; i <= text.size();) {
    const std::size_t end = text.find_first_of(u"\r\n", i);
    const std::size_t stop = end == std::u16string::npos ? text.size() : end;
    line.assign(text, i, stop - i);
    if (!line.empty()) {
      if (int rc = ReplaceInLine(line, out.encoding.encoding, &count)) return rc;
    }
    result += line;
    if (end == std::u16string::npos) break;
    result += text[end];
    i = end + 1;
  }
  if (count == 0) return kZorbOk;
  bool complete = true;
  std::string encoded = TextEncoding::Encode(result, out.encoding, &complete);
  // Replacements come from CP932, which every encoding of ours can write.
  if (!complete) return kZorbInvalidCall;
  out.bytes = std::move(encoded);
  out.replaced = count;
  return kZorbOk;
}
