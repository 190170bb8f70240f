#include "search/IgnorePattern.h"

namespace {

// At p (a '['): whether the class matches c; end is set past the class. A
// class without its closing ']' is no class: false with end unset.
bool MatchClass(std::string_view pat, std::size_t p, char c, std::size_t& end) {
  std::size_t i = p + 1;
  bool negated = false;
  if (i < pat.size() && (pat[i] == '!' || pat[i] == '^')) {
    negated = true;
    ++i;
  }
  bool matched = false;
  bool first = true;
  while (i < pat.size() && (first || pat[i] != ']')) {
    first = false;
    char lo = pat[i];
    if (lo == '\\' && i + 1 < pat.size()) lo = pat[++i];
    char hi = lo;
    if (i + 2 < pat.size() && pat[i + 1] == '-' && pat[i + 2] != ']') {
      hi = pat[i + 2];
      if (hi == '\\' && i + 3 < pat.size()) hi = pat[++i + 2];
      i += 2;
    }
    if (c >= lo && c <= hi) matched = true;
    ++i;
  }
  if (i >= pat.size()) return false;
  end = i + 1;
  return matched != negated;
}

bool Match(std::string_view pat, std::size_t p, std::string_view text, std::size_t t) {
  while (p < pat.size()) {
    const char c = pat[p];
    if (c == '*') {
      std::size_t after = p;
      while (after < pat.size() && pat[after] == '*') ++after;
      const bool doubled = after - p >= 2;
      const bool alone = (p == 0 || pat[p - 1] == '/') && (after == pat.size() || pat[after] == '/');
      if (doubled && alone) {
        if (after == pat.size()) return true;  // "**" at the end: everything below
        // "**/": no folder, or any number of them.
        for (std::size_t s = t;;) {
          if (Match(pat, after + 1, text, s)) return true;
          s = text.find('/', s);
          if (s == std::string_view::npos) return false;
          ++s;
        }
      }
      for (std::size_t s = t;; ++s) {
        if (Match(pat, after, text, s)) return true;
        if (s >= text.size() || text[s] == '/') return false;
      }
    }
    if (t >= text.size()) return false;
    if (c == '?') {
      if (text[t] == '/') return false;
    } else if (c == '[') {
      std::size_t end = 0;
      const bool in = MatchClass(pat, p, text[t], end);
      if (end == 0) {
        if (text[t] != '[') return false;  // a lone '[' is itself
      } else {
        if (!in || text[t] == '/') return false;
        p = end;
        ++t;
        continue;
      }
    } else if (c == '\\' && p + 1 < pat.size()) {
      if (text[t] != pat[++p]) return false;
    } else if (text[t] != c) {
      return false;
    }
    ++p;
    ++t;
  }
  return t == text.size();
}

}  // namespace

bool IgnorePattern::Wildmatch(std::string_view pattern, std::string_view text) { return Match(pattern, 0, text, 0); }

std::optional<IgnorePattern> IgnorePattern::Parse(std::string_view line) {
  if (line.empty() || line[0] == '#') return std::nullopt;
  // Trailing blanks go unless escaped.
  std::size_t end = line.size();
  while (end > 0 && line[end - 1] == ' ') {
    std::size_t slashes = 0;
    for (std::size_t i = end - 1; i > 0 && line[i - 1] == '\\'; --i) ++slashes;
    if (slashes % 2 == 1) break;
    --end;
  }
  std::string_view s = line.substr(0, end);
  IgnorePattern rule;
  if (!s.empty() && s[0] == '!') {
    rule.m_negated = true;
    s.remove_prefix(1);
  }
  if (!s.empty() && s.back() == '/') {
    rule.m_foldersOnly = true;
    s.remove_suffix(1);
  }
  if (s.empty()) return std::nullopt;
  rule.m_anchored = s.find('/') != std::string_view::npos;
  if (s[0] == '/') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  rule.m_pattern = std::string(s);
  return rule;
}

bool IgnorePattern::Matches(std::string_view rel, bool isFolder) const {
  if (m_foldersOnly && !isFolder) return false;
  if (m_anchored) return Wildmatch(m_pattern, rel);
  const std::size_t slash = rel.rfind('/');
  return Wildmatch(m_pattern, slash == std::string_view::npos ? rel : rel.substr(slash + 1));
}
