#include "engine/parsers/ParserRuns.h"

#include "platform/LeadByte.h"

ParserRuns::ParserRuns(const ScanState& s, HeaderLanguage language) {
  for (unsigned b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    // Token item starts, line breaks, the terminating zero, lead bytes and
    // braces always need the full step.
    const bool stop = c == 0 || c == '\r' || c == '\n' || platform::IsLeadByte(c) || c == '/' || c == '*' ||
                      c == '"' || c == '\'' || c == '#' || c == '{' || c == '}';
    // Outside comments "*" opens nothing: only inside one does "*/" start.
    if (c == '*') m_open[b] = kBlank;
    else if (stop) m_open[b] = kStop;
    else if (s.parserDelimiters.member[c]) m_open[b] = kBlank;
    else if (IsHeaderTokenByte(c)) m_open[b] = kToken;
    else m_open[b] = kSingle;
    // Parentheses and ";" still count inside a literal among the parameters;
    // braces are not followed there.
    if (c == '(' || c == ')' || c == ';' || c == '{' || c == '}') m_hidden[b] = kSingle;
    else m_hidden[b] = stop ? kStop : kToken;
  }
  // Inside a comment quotes and slashes open nothing, and a "*" matters
  // only right before the "/" (or "*") that may close it.
  m_hidden['"'] = m_hidden['\''] = m_hidden['/'] = kInComment;
  m_hidden['*'] = kLoneStar;
  if (language == HeaderLanguage::kJava) m_open['c'] = m_hidden['c'] = kMaybeClass;
}

// The Java "class" item starts only where its whole word may follow (the end
// of the text counts as a match too). Inlined: it runs for nearly every byte
// a run passes over.
[[gnu::always_inline]] inline ParserRuns::Class ParserRuns::Resolve(const ScanState& s, const unsigned char* at,
                                                                    Class k, Class otherwise) const {
  if (k < kMaybeClass) return k;
  switch (k) {
    case kMaybeClass: return at[1] == 'l' || at[1] == 0 ? kStop : otherwise;
    case kInComment: return s.commentState != kNoComment ? otherwise : kStop;
    case kLoneStar: return at[1] == '/' || at[1] == '*' || at[1] == 0 ? kStop : otherwise;
    default: return k;
  }
}

std::uint32_t ParserRuns::RunEnd(const ScanState& s, std::uint32_t position, std::uint32_t limit,
                                 bool* tokenRun) const {
  const unsigned char* text = s.text;
  const bool hidden = s.OutsideCode();
  const Class* table = hidden ? m_hidden : m_open;
  const Class k = Resolve(s, text + position, table[text[position]], kToken);
  if (k == kStop || position >= limit) return position;
  *tokenRun = !hidden && k == kToken;
  if (k == kSingle) return position + 1;
  std::uint32_t q = position + 1;
  while (q < limit) {
    const Class next = table[text[q]];
    if (next != k && Resolve(s, text + q, next, kToken) != k) break;
    ++q;
  }
  return q;
}
