/*
 * Finds the regular-expression keywords' matches over a UTF-8 view of a CP932 text and turns them
 * into hits. Find collects each entry's matches, none crossing a line break, as CP932 offsets in
 * text order. During the table's scan, Watch drops those that start inside a comment. Record then
 * gives the rest their line numbers and merges them with the scan's own hits. Find must come first
 * for each text, and Watch calls must move forwards.
 */
#include "engine/match/RegexScan.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/ConditionItem.h"
#include "engine/ResultCode.h"
#include "engine/ResultOutput.h"
#include "engine/ScanState.h"

namespace {

bool IsBreak(unsigned char c) { return c == '\r' || c == '\n'; }

// The first CR or LF at or after from, or n.
std::uint32_t NextBreak(const unsigned char* p, std::uint32_t from, std::uint32_t n) {
  if (from >= n) return n;
  // LF is looked for first and CR only before it, so the second search never passes the first
  // break: over "ab\r\ncd" from 0, LF is at 3 and the CR at 2 is returned.
  const void* lf = std::memchr(p + from, '\n', n - from);
  const std::uint32_t end = lf ? static_cast<std::uint32_t>(static_cast<const unsigned char*>(lf) - p) : n;
  const void* cr = std::memchr(p + from, '\r', end - from);
  return cr ? static_cast<std::uint32_t>(static_cast<const unsigned char*>(cr) - p) : end;
}

// Walks a text's lines forwards, counting them as the scan does (CR LF and
// LF CR are one break).
class LineCursor {
 public:
  LineCursor(const unsigned char* text, std::uint32_t length) : m_text(text), m_length(length) {}
  // Moves to the line that holds offset at (never backwards).
  void MoveTo(std::uint32_t at) {
    for (;;) {
      const std::uint32_t end = LineEnd();
      // An offset on the line's own break byte still belongs to that line; the last line, which
      // has no break, takes every offset beyond.
      if (at <= end || end >= m_length) return;
      std::uint32_t next = end + 1;
      if (next < m_length && IsBreak(m_text[next]) && m_text[next] != m_text[end]) ++next;
      m_start = next;
      m_end = kUnknown;
      ++m_line;
    }
  }
  std::uint32_t Line() const { return m_line; }
  std::uint32_t Start() const { return m_start; }
  std::uint32_t LineEnd() {
    if (m_end == kUnknown) m_end = NextBreak(m_text, m_start, m_length);
    return m_end;
  }

 private:
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
  const unsigned char* m_text;
  std::uint32_t m_length;
  std::uint32_t m_start = 0;
  std::uint32_t m_end = kUnknown;
  std::uint32_t m_line = 1;
};

}  // namespace

RegexScan::RegexScan(const RegexKeywords& keywords, const DelimiterTable& delimiters)
    : m_keywords(keywords), m_delimiters(delimiters), m_found(keywords.Count()), m_cursor(keywords.Count()) {
  m_data = pcre2_match_data_create(1, nullptr);
  m_context = pcre2_match_context_create(nullptr);
  // The JIT stack grows from 32 KiB up to 8 MiB and is assigned only when both it and the context
  // were made.
  m_stack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
  if (m_context && m_stack) pcre2_jit_stack_assign(m_context, nullptr, m_stack);
}

RegexScan::~RegexScan() {
  pcre2_jit_stack_free(m_stack);
  pcre2_match_context_free(m_context);
  pcre2_match_data_free(m_data);
}

bool RegexScan::WordBoundaries(std::uint32_t start, std::uint32_t end) const {
  // UTF-8 offsets; delimiters are single-byte CP932 characters, ASCII here.
  const unsigned char* u = m_view.Data();
  const std::uint32_t size = m_view.Size();
  // Maps a UTF-8 offset to its CP932 offset and looks that CP932 byte up among the delimiters.
  auto delimiterAt = [&](std::uint32_t at) { return m_delimiters.member[m_text[m_view.ToCp932(at)]]; };
  // Starts at a word's first character, or on a delimiter.
  if (start > 0 && !IsBreak(u[start - 1]) && !delimiterAt(start)) {
    // Otherwise the character before the match, found by backing over continuation bytes to its
    // first byte, must be a delimiter.
    std::uint32_t previous = start - 1;
    while (previous > 0 && (u[previous] & 0xC0) == 0x80) --previous;
    if (!delimiterAt(previous)) return false;
  }
  // Ends at a word's last character, or on a delimiter.
  if (end < size && !IsBreak(u[end])) {
    // The match's last character is found the same way; either it or the character after the match
    // must be a delimiter.
    std::uint32_t last = end - 1;
    while (last > start && (u[last] & 0xC0) == 0x80) --last;
    if (!delimiterAt(last) && !delimiterAt(end)) return false;
  }
  return true;
}

int RegexScan::FindOne(std::uint32_t entry, bool firstOnly) {
  const RegexKeywords::Entry& e = m_keywords[entry];
  std::vector<Match>& found = m_found[entry];
  const unsigned char* subject = m_view.Data();
  const std::uint32_t size = m_view.Size();
  const std::string& prefix = e.pattern.Prefix();
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_data);
  // The leftmost match that starts at or after from within the first limit
  // bytes: PCRE2's own search, or the prefix's places tried one by one.
  auto next = [&](std::uint32_t from, std::uint32_t limit) -> int {
    // limit is passed as the subject length, so nothing at or past it is read, and PCRE2_NOTEMPTY
    // keeps every match at least one byte long.
    if (prefix.empty()) {
      pcre2_code* code = e.pattern.Code();
      return e.pattern.Jit() ? pcre2_jit_match(code, subject, limit, from, PCRE2_NOTEMPTY, m_data, m_context)
                             : pcre2_match(code, subject, limit, from, PCRE2_NOTEMPTY, m_data, m_context);
    }
    while (from < limit) {
      const void* at = memmem(subject + from, limit - from, prefix.data(), prefix.size());
      if (!at) break;
      const auto candidate = static_cast<std::uint32_t>(static_cast<const unsigned char*>(at) - subject);
      // Compile keeps a prefix only when the anchored code was made and JIT-compiled, so this call
      // always has that code; it matches only at candidate.
      const int rc =
          pcre2_jit_match(e.pattern.AnchoredCode(), subject, limit, candidate, PCRE2_NOTEMPTY, m_data, m_context);
      if (rc != PCRE2_ERROR_NOMATCH) return rc;
      from = candidate + 1;
    }
    return PCRE2_ERROR_NOMATCH;
  };
  auto failure = [](int rc) { return rc == PCRE2_ERROR_NOMEMORY ? kZorbNoMemory : kZorbInvalidCall; };
  std::uint32_t from = 0;
  while (from < size) {
    int rc = next(from, size);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) return failure(rc);
    auto start = static_cast<std::uint32_t>(ov[0]), end = static_cast<std::uint32_t>(ov[1]);
    // A hit never crosses a line break: look again within the line the match started on.
    const std::uint32_t lineEnd = NextBreak(subject, start, end);
    // A search again with lineEnd as the limit finds the leftmost match within the line; when
    // there is none, the search goes on from the break: "a\s+b" over "a\nb" first matches bytes 0
    // to 3, the retry over byte 0 alone fails, and from becomes 1.
    if (lineEnd < end) {
      rc = next(start, lineEnd);
      if (rc == PCRE2_ERROR_NOMATCH) {
        from = lineEnd;
        continue;
      }
      if (rc < 0) return failure(rc);
      start = static_cast<std::uint32_t>(ov[0]);
      end = static_cast<std::uint32_t>(ov[1]);
    }
    if (e.wholeWord && !WordBoundaries(start, end)) {
      // A match that fails the word test is passed by one UTF-8 character from its start, so a
      // later match overlapping it can still be found.
      from = start + 1;
      while (from < size && (subject[from] & 0xC0) == 0x80) ++from;
      continue;
    }
    // The last byte of the last CP932 character.
    std::uint32_t last = end - 1;
    while (last > start && (subject[last] & 0xC0) == 0x80) --last;
    // lastStart is where the last character begins in CP932, and ToCp932(end) - 1 is the byte
    // before the match's CP932 end; the larger is stored as the inclusive end.
    const std::uint32_t lastStart = m_view.ToCp932(last);
    const std::uint32_t lastEnd = m_view.ToCp932(end) - 1;
    found.push_back({m_view.ToCp932(start), lastEnd >= lastStart ? lastEnd : lastStart, false});
    if (firstOnly) break;
    // One entry's matches thus come without overlap, in ascending order, as Watch's cursor needs.
    from = end;
  }
  return kZorbOk;
}

// Every match starts with its pattern's literal prefix. An ASCII prefix
// stands byte for byte in the CP932 text too (no other CP932 byte or pair
// reads as ASCII), so a text that holds no keyword's prefix is not converted.
bool RegexScan::MayMatch(const unsigned char* text, std::uint32_t length) const {
  for (std::uint32_t i = 0; i < m_keywords.Count(); ++i) {
    const std::string& prefix = m_keywords[i].pattern.Prefix();
    if (prefix.empty()) return true;
    for (const char c : prefix)
      if (static_cast<unsigned char>(c) >= 0x80) return true;
    if (memmem(text, length, prefix.data(), prefix.size())) return true;
  }
  return false;
}

int RegexScan::Find(const unsigned char* text, std::uint32_t length, bool firstOnly) {
  try {
    m_text = text;
    m_length = length;
    if (!m_data || !m_context) return kZorbNoMemory;
    for (std::uint32_t i = 0; i < m_keywords.Count(); ++i) {
      m_found[i].clear();
      m_cursor[i] = 0;
    }
    if (!MayMatch(text, length)) {
      m_view.Assign(text, 0);
      return kZorbOk;
    }
    m_view.Assign(text, length);
    for (std::uint32_t i = 0; i < m_keywords.Count(); ++i) {
      // A dropped first match must not hide the next one.
      const bool first = firstOnly && !(m_keywords.Watched() && m_keywords[i].skipComments);
      if (int rc = FindOne(i, first)) return rc;
    }
  } catch (const std::bad_alloc&) {
    return kZorbNoMemory;
  }
  return kZorbOk;
}

void RegexScan::Watch(const ScanState& state, std::uint32_t item) {
  // Watch items exist only when the table holds every plan keyword, so the item index is the
  // keyword index.
  const std::uint32_t entry = m_keywords.EntryOfKeyword(item);
  if (entry >= m_keywords.Count() || !m_keywords[entry].skipComments) return;
  std::vector<Match>& found = m_found[entry];
  std::uint32_t& cursor = m_cursor[entry];
  while (cursor < found.size() && found[cursor].end < state.position) ++cursor;
  if (cursor < found.size() && found[cursor].start <= state.position && state.commentState != kNoComment)
    found[cursor].dropped = true;
}

int RegexScan::Record(ScanState& state, bool firstOnly) {
  const std::uint32_t scanHits = state.hits.Count();
  // Scan hits carry table item indices; they become plan keyword indices, so both kinds of hit
  // share one numbering.
  for (HitRecord& hit : state.hits) hit.condition = m_keywords.KeywordOfItem(hit.condition);
  struct Pending {
    std::uint32_t start, end, entry;
  };
  std::vector<Pending> pending;
  try {
    for (std::uint32_t i = 0; i < m_keywords.Count(); ++i)
      for (const Match& m : m_found[i])
        if (!m.dropped) pending.push_back({m.start, m.end, i});
  } catch (const std::bad_alloc&) {
    return kZorbNoMemory;
  }
  std::sort(pending.begin(), pending.end(), [this](const Pending& a, const Pending& b) {
    if (a.end != b.end) return a.end < b.end;
    return m_keywords[a.entry].keyword < m_keywords[b.entry].keyword;
  });
  // Each match lies on one line, so in end order the lines of their starts never go back and the
  // forward-only cursor serves them all.
  LineCursor lines(state.text, state.length);
  for (const Pending& p : pending) {
    const RegexKeywords::Entry& e = m_keywords[p.entry];
    lines.MoveTo(p.start);
    state.lineNumber = lines.Line();
    state.lineMarker = lines.Start() - 1;  // unused on the first line
    state.lineEnd = lines.LineEnd();
    ConditionItem item{};
    item.flags = MakeItemFlags(0, e.outputWord, 0, kItemRegex);
    item.matchStart = p.start;
    item.matchEnd = p.end;
    if (int rc = RecordHit(state, item, e.keyword)) return rc;
    if (firstOnly) break;
  }
  HitRecord* hits = state.hits.begin();
  const std::uint32_t count = state.hits.Count();
  // Scan hits and regex hits are merged as two runs, each in end-then-keyword order; there is
  // nothing to merge when either run is empty.
  if (count > scanHits && scanHits > 0) {
    std::inplace_merge(hits, hits + scanHits, hits + count, [](const HitRecord& a, const HitRecord& b) {
      if (a.matchEnd != b.matchEnd) return a.matchEnd < b.matchEnd;
      return a.condition < b.condition;
    });
  }
  // Only the earliest hit of the merged list is kept, whichever kind it is.
  if (firstOnly && state.hits.Count() > 1) {
    const HitRecord first = hits[0];
    if (!state.hits.Assign(&first, 1)) return kZorbNoMemory;
  }
  return kZorbOk;
}
