#include "search/IgnorePattern.h"

#include <cctype>

namespace {

// What one attempt says: besides a match or none, that no later start of a
// '*' can match either (the text ran out, or the pattern is malformed), or
// that only a "**" further back can still match (the text went past a '/'
// that a single '*' cannot).
enum class Wild { Match, NoMatch, AbortAll, AbortToDoubleStar };

bool GlobSpecial(char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }

// A named class ("[:digit:]" inside a bracket expression), ASCII only as
// git's; -1 for a name that is no class.
int NamedClass(std::string_view name, unsigned char c) {
  if (c >= 0x80) return name == "alnum" || name == "alpha" || name == "blank" || name == "cntrl" ||
                                name == "digit" || name == "graph" || name == "lower" || name == "print" ||
                                name == "punct" || name == "space" || name == "upper" || name == "xdigit"
                            ? 0
                            : -1;
  if (name == "alnum") return std::isalnum(c) != 0;
  if (name == "alpha") return std::isalpha(c) != 0;
  if (name == "blank") return c == ' ' || c == '\t';
  if (name == "cntrl") return std::iscntrl(c) != 0;
  if (name == "digit") return std::isdigit(c) != 0;
  if (name == "graph") return std::isgraph(c) != 0;
  if (name == "lower") return std::islower(c) != 0;
  if (name == "print") return std::isprint(c) != 0;
  if (name == "punct") return std::ispunct(c) != 0;
  if (name == "space") return std::isspace(c) != 0;
  if (name == "upper") return std::isupper(c) != 0;
  if (name == "xdigit") return std::isxdigit(c) != 0;
  return -1;
}

// The bracket expression at pat[p] (a '[') against c: 1 in it, 0 not, -1
// malformed (no closing ']', a lone '\' at the end, an unknown class name),
// which git takes as matching nothing at all. *end: just past its ']'. A
// ']' first (after any '!' or '^') is itself; '-' between two members is a
// range; "[:name:]" is a class; '\' takes the next byte as it is.
int BracketAt(std::string_view pat, std::size_t p, unsigned char c, std::size_t* end) {
  const std::size_t n = pat.size();
  std::size_t i = p + 1;
  bool negated = false;
  if (i < n && (pat[i] == '!' || pat[i] == '^')) {
    negated = true;
    ++i;
  }
  bool matched = false;
  int previous = -1;  // the last single member, which a '-' may start a range from
  for (bool first = true;; first = false) {
    if (i >= n) return -1;
    const unsigned char ch = static_cast<unsigned char>(pat[i]);
    if (!first && ch == ']') break;
    if (ch == '\\') {
      if (++i >= n) return -1;
      const unsigned char escaped = static_cast<unsigned char>(pat[i]);
      matched |= c == escaped;
      previous = escaped;
      ++i;
    } else if (ch == '-' && previous >= 0 && i + 1 < n && pat[i + 1] != ']') {
      unsigned char high = static_cast<unsigned char>(pat[++i]);
      if (high == '\\') {
        if (++i >= n) return -1;
        high = static_cast<unsigned char>(pat[i]);
      }
      matched |= c >= previous && c <= high;
      previous = -1;
      ++i;
    } else if (ch == '[' && i + 1 < n && pat[i + 1] == ':') {
      const std::size_t name = i + 2;
      const std::size_t close = pat.find(']', name);
      if (close == std::string_view::npos) return -1;
      if (close == name || pat[close - 1] != ':') {  // no ":]": the '[' is itself
        matched |= c == '[';
        previous = '[';
        ++i;
        continue;
      }
      const int in = NamedClass(pat.substr(name, close - 1 - name), c);
      if (in < 0) return -1;
      matched |= in == 1;
      previous = -1;
      i = close + 1;
    } else {
      matched |= c == ch;
      previous = ch;
      ++i;
    }
  }
  *end = i + 1;
  return matched != negated ? 1 : 0;
}

// Git's wildmatch with '/' special: '*', '?' and brackets never match it;
// "**" between slashes (or at either end) matches across them.
Wild Match(std::string_view pat, std::size_t p, std::string_view text, std::size_t t) {
  const std::size_t pn = pat.size(), tn = text.size();
  for (; p < pn; ++p, ++t) {
    const char ch = pat[p];
    if (t >= tn && ch != '*') return Wild::AbortAll;
    switch (ch) {
      case '\\':
        if (++p >= pn || text[t] != pat[p]) return Wild::NoMatch;
        continue;
      case '?':
        if (text[t] == '/') return Wild::NoMatch;
        continue;
      case '[': {
        std::size_t end = 0;
        const int in = BracketAt(pat, p, static_cast<unsigned char>(text[t]), &end);
        if (in < 0) return Wild::AbortAll;
        if (in == 0 || text[t] == '/') return Wild::NoMatch;
        p = end - 1;
        continue;
      }
      case '*': break;
      default:
        if (text[t] != ch) return Wild::NoMatch;
        continue;
    }
    // A run of stars: a "**" alone between slashes crosses them.
    std::size_t next = p + 1;
    bool crossSlash = false;
    if (next < pn && pat[next] == '*') {
      while (next < pn && pat[next] == '*') ++next;
      const bool after = next == pn || pat[next] == '/' || (pat[next] == '\\' && next + 1 < pn && pat[next + 1] == '/');
      if ((p == 0 || pat[p - 1] == '/') && after) {
        // "**/" may stand for no folder at all.
        if (next < pn && pat[next] == '/' && Match(pat, next + 1, text, t) == Wild::Match) return Wild::Match;
        crossSlash = true;
      }
    }
    if (next == pn)  // at the end: "**" takes the rest, '*' the rest of this name
      return crossSlash || text.find('/', t) == std::string_view::npos ? Wild::Match : Wild::NoMatch;
    if (!crossSlash && pat[next] == '/') {  // "*/": the rest of this name
      const std::size_t slash = text.find('/', t);
      if (slash == std::string_view::npos) return Wild::NoMatch;
      p = next;
      t = slash;
      continue;
    }
    for (;; ++t) {
      if (t >= tn) return Wild::AbortAll;
      if (!GlobSpecial(pat[next])) {  // skips ahead to the literal that must come next
        while (t < tn && (crossSlash || text[t] != '/') && text[t] != pat[next]) ++t;
        if (t >= tn || text[t] != pat[next]) return Wild::NoMatch;
      }
      const Wild rest = Match(pat, next, text, t);
      if (rest != Wild::NoMatch) {
        if (!crossSlash || rest != Wild::AbortToDoubleStar) return rest;
      } else if (!crossSlash && text[t] == '/') {
        return Wild::AbortToDoubleStar;
      }
    }
  }
  return t == text.size() ? Wild::Match : Wild::NoMatch;
}

}  // namespace

bool IgnorePattern::Wildmatch(std::string_view pattern, std::string_view text) {
  return Match(pattern, 0, text, 0) == Wild::Match;
}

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
