#pragma once
// The ignore files of the git working tree that holds a folder, with git's
// precedence: a deeper .gitignore over the ones above it, those over the
// repository's info/exclude, that over the user's excludes file (the last
// matching line of a file decides); nothing below an ignored folder comes
// back. Files git tracks are never ignored, as git lists them. .ignore files
// take the same syntax and rank above every .gitignore. libgit2 finds the
// repository, its index and its settings. Outside a working tree only the
// .ignore files from the top folder down count.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "search/IgnorePattern.h"

struct git_index;
struct git_repository;

class GitIgnoreRules {
 public:
  // fsFolder: the file-system path of the listing's top folder.
  explicit GitIgnoreRules(const std::string& fsFolder);
  ~GitIgnoreRules();
  GitIgnoreRules(const GitIgnoreRules&) = delete;
  GitIgnoreRules& operator=(const GitIgnoreRules&) = delete;

  // Why the repository could not be read (empty when it could, or when the
  // folder is in none).
  const std::string& Error() const { return m_error; }

  // fsPath: the top folder's path as given, then '/' and the names below it.
  // A folder that holds a tracked file is not ignored.
  bool Ignored(const std::string& fsPath, bool isFolder);

 private:
  using Rules = std::vector<IgnorePattern>;
  // What the rules of the ignore files say of rel (relative to the base):
  // 1 ignored, 0 kept by a negation, -1 nothing matched.
  int Verdict(const std::string& rel, bool isFolder);
  // Whether a folder above rel (below the base) is ignored.
  bool InIgnoredFolder(const std::string& rel);
  bool IgnoredFolder(const std::string& rel);
  // The rules of folder's ignore file of that name, read once.
  const Rules& FileRules(const std::string& folder, const char* name);
  static Rules ReadRules(const std::string& path);
  static int LastMatch(const Rules& rules, const std::string& rel, bool isFolder);

  git_repository* m_repo = nullptr;
  git_index* m_index = nullptr;
  std::string m_base;    // the working tree's top (or the folder outside one), ending in '/'
  std::string m_top;     // the top folder, as given
  std::string m_topRel;  // the top folder relative to the base: "" or "a/b/"
  Rules m_exclude, m_userExcludes;
  std::unordered_map<std::string, Rules> m_files;      // by folder + '\n' + file name
  std::unordered_map<std::string, bool> m_folders;     // ignored folders, by path
  std::string m_error;
};
