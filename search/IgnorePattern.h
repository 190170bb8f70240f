#pragma once
// One line of an ignore file (.gitignore syntax): negation, a trailing '/'
// for folders only, anchoring by a '/' at the start or in the middle, and
// the wildcards '*', '?', "[...]" and "**" with git's meaning.
#include <optional>
#include <string>
#include <string_view>

class IgnorePattern {
 public:
  // None for a blank line or a comment.
  static std::optional<IgnorePattern> Parse(std::string_view line);

  bool Negated() const { return m_negated; }
  // rel: the path below the ignore file's folder ('/' between names).
  bool Matches(std::string_view rel, bool isFolder) const;
  // The same with rel's last name (what follows its last '/') given.
  bool Matches(std::string_view rel, std::string_view name, bool isFolder) const;

  // Git's wildmatch with '/' never matched by '*', '?' or a class.
  static bool Wildmatch(std::string_view pattern, std::string_view text);

 private:
  std::string m_pattern;
  bool m_negated = false;
  bool m_foldersOnly = false;
  bool m_anchored = false;  // matched against the whole path, not the name
  // Most lines of real ignore files are a name or "*" and an ending: those
  // are compared as they are, without the wildcard walk.
  enum class Kind : unsigned char { Literal, Ending, Glob };
  Kind m_kind = Kind::Glob;
};
