#include "model/StructureSearch.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/Records.h"
#include "model/CFuncMap.h"
#include "model/CSearchListDoc.h"
#include "model/FileKind.h"
#include "platform/LeadByte.h"

namespace {

bool IsNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c >= 0x80;
}

// What the line holds at each byte before `end`: whether `end` lies inside a
// literal or a comment opened on the line.
bool InsideLiteralOrComment(std::string_view text, std::size_t end) {
  char quote = 0;
  bool block = false;
  for (std::size_t i = 0; i < end && i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (platform::IsLeadByte(c) && i + 1 < text.size()) {
      i += 2;
      continue;
    }
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (block) {
      if (c == '*' && next == '/') {
        block = false;
        ++i;
      }
    } else if (quote) {
      if (c == '\\') ++i;
      else if (c == static_cast<unsigned char>(quote)) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = static_cast<char>(c);
    } else if (c == '/' && next == '*') {
      block = true;
      ++i;
    } else if (c == '/' && next == '/') {
      return true;
    }
    ++i;
  }
  return quote != 0 || block;
}

enum class Verdict { Call, NotCall, LineEnds, LineEndsInComment };

// What follows a name that ends at `from`: "(" past blanks and comments, or
// the line's end (inside a comment that is still open there).
Verdict ParenthesisFrom(std::string_view text, std::size_t from, bool inComment) {
  std::size_t i = from;
  if (inComment) {
    const std::size_t close = text.find("*/", i);
    if (close == std::string_view::npos) return Verdict::LineEndsInComment;
    i = close + 2;
  }
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t close = text.find("*/", i + 2);
      if (close == std::string_view::npos) return Verdict::LineEndsInComment;
      i = close + 2;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      return Verdict::LineEnds;
    } else {
      return c == '(' ? Verdict::Call : Verdict::NotCall;
    }
  }
  return Verdict::LineEnds;
}

// The name at [start, end) of the line: a call by the rules above, or the
// line ends before it tells.
Verdict CallAt(std::string_view text, std::size_t start, std::size_t end, bool memberRule) {
  if (InsideLiteralOrComment(text, start)) return Verdict::NotCall;
  if (memberRule) {
    std::size_t b = start;
    while (b > 0 && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
    if (b > 0 && text[b - 1] == '.') return Verdict::NotCall;
    if (b > 1 && text[b - 1] == '>' && text[b - 2] == '-') return Verdict::NotCall;
  }
  return ParenthesisFrom(text, end, false);
}

bool IsCut(std::string_view text) { return text.size() + 1 >= kWordBytes; }

// A name at the end of line `line` of its file: whether "(" comes first on
// the lines after it, past blanks and comments.
bool CallOnLaterLines(const SourceLines& lines, const std::string& path, std::uint32_t line, bool inComment) {
  for (std::uint32_t next = line + 1;; ++next) {
    const std::optional<std::string_view> text = lines(path, next);
    if (!text) return false;  // the file ends
    switch (ParenthesisFrom(*text, 0, inComment)) {
      case Verdict::Call: return true;
      case Verdict::NotCall: return false;
      case Verdict::LineEnds: inComment = false; break;
      case Verdict::LineEndsInComment: inComment = true; break;
    }
  }
}

std::uint32_t LineNumber(const CSearchResult& hit) {
  std::uint32_t n = 0;
  for (const char c : hit.m_strLine) {
    if (c < '0' || c > '9' || n > 100000000) return 0;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return n;
}

}  // namespace

bool IsCallSite(const CSearchResult& hit, std::int32_t fileKind, const SourceLines& lines) {
  if (fileKind != kFileKindCpp && fileKind != kFileKindJava) return true;
  std::string_view text = hit.m_strText;
  const std::string_view name = hit.m_strName;
  if (text.empty() || name.empty()) return true;
  const std::uint32_t line = LineNumber(hit);
  // A cut line is judged on the whole line of the file, when it still holds
  // the stored text.
  bool cut = IsCut(text);
  if (cut && lines && line > 0) {
    if (const auto whole = lines(hit.m_strFile, line); whole && whole->substr(0, text.size()) == text) {
      text = *whole;
      cut = false;
    }
  }
  // At the line's end the "(" may follow on a later line; past a cut, the
  // hit counts.
  auto judge = [&](Verdict verdict) {
    switch (verdict) {
      case Verdict::Call: return true;
      case Verdict::NotCall: return false;
      case Verdict::LineEnds:
      case Verdict::LineEndsInComment:
        if (cut) return true;
        if (!lines || line == 0) return false;
        return CallOnLaterLines(lines, hit.m_strFile, line, verdict == Verdict::LineEndsInComment);
    }
    return true;
  };
  // Java reaches other objects' methods only through ".": those are calls.
  const bool memberRule = fileKind == kFileKindCpp;
  if (hit.m_nMatchStart >= 0 && hit.m_nMatchEnd >= hit.m_nMatchStart &&
      static_cast<std::size_t>(hit.m_nMatchEnd) < text.size())
    return judge(CallAt(text, static_cast<std::size_t>(hit.m_nMatchStart), static_cast<std::size_t>(hit.m_nMatchEnd) + 1,
                        memberRule));
  // A row read back from a file: any whole-word occurrence that is a call;
  // a line that does not show the name (cut before it) tells nothing.
  bool seen = false;
  for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if (at > 0 && IsNameByte(static_cast<unsigned char>(text[at - 1]))) continue;
    if (end < text.size() && IsNameByte(static_cast<unsigned char>(text[end]))) continue;
    if (judge(CallAt(text, at, end, memberRule))) return true;
    seen = true;
  }
  return !seen;
}

void FillFuncMap(const std::vector<CSearchResult*>& functionRows, CFuncMap& funcMap) {
  for (const CSearchResult* row : functionRows) {
    if (!row) continue;
    auto copy = std::make_unique<CSearchResult>();
    copy->Assign(*row);
    funcMap.Add(std::move(copy));
  }
}

void PrepareStructureSearch(const std::vector<CSearchResult*>& functionRows, CSearchListDoc& keywords,
                            CFuncMap& funcMap) {
  std::set<std::string> names;
  for (const CSearchResult* row : functionRows) {
    if (!row || !names.insert(row->m_strName).second) continue;
    auto cond = std::make_unique<CSearchCond>();
    cond->m_strKeyword = row->m_strName;
    cond->m_nWholeWord = 1;
    cond->m_nSkipComments = 1;
    keywords.m_conditions.push_back(std::move(cond));
  }
  FillFuncMap(functionRows, funcMap);
}

void CopySearchSettings(const CSearchListDoc& list, CSearchListDoc& keywords) {
  keywords.m_strFolder = list.m_strFolder;
  keywords.m_bSubFolders = list.m_bSubFolders;
  keywords.m_strFileMask = list.m_strFileMask;
  keywords.m_nFileKind = list.m_nFileKind;
  keywords.m_listing = list.m_listing;
}
