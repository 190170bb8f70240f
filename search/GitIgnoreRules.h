#pragma once
// The ignore files of the git working tree that holds a folder, with git's
// precedence: a deeper .gitignore over the ones above it, those over the
// repository's info/exclude, that over the user's excludes file (the last
// matching line of a file decides); nothing below an ignored folder comes
// back. Files git tracks are never ignored, as git lists them. .ignore files
// take the same syntax and rank above every .gitignore. libgit2 finds the
// repository, its index and its settings. Outside a working tree only the
// .ignore files from the top folder down count.
//
// The rules are kept as one frame per folder from the working tree's top
// down to the folder last asked about, so a depth-first walk reads each
// folder's ignore files once and asks no map for them.
#include <memory>
#include <string>
#include <string_view>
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

  // The walk has listed the folder at fsPath and knows which ignore files
  // it holds: they are read without trying the others.
  void FolderListed(const std::string& fsPath, bool hasIgnore, bool hasGitignore);

 private:
  using Rules = std::vector<IgnorePattern>;
  struct Frame {
    std::string rel;      // its path relative to the base, with a '/' after it ("" for the base)
    Rules ignore, gitignore;
    bool ignored = false;  // it, or a folder above it, is ignored
  };
  // The frames from the base down to folder (relative to the base, with a
  // '/' after it), the top folder's and those above it kept.
  const Frame& FrameFor(std::string_view folder);
  // Adds the frame of the last frame's folder `name`.
  void Push(std::string_view name);
  void ReadFrameRules(Frame& frame) const;
  // What the rules of the ignore files say of rel (relative to the base,
  // name its last part): 1 ignored, 0 kept by a negation, -1 nothing matched.
  int Verdict(std::string_view rel, std::string_view name, bool isFolder) const;
  static Rules ReadRules(const std::string& path);
  static int LastMatch(const Rules& rules, std::string_view rel, std::string_view name, bool isFolder);

  git_repository* m_repo = nullptr;
  git_index* m_index = nullptr;
  std::string m_base;    // the working tree's top (or the folder outside one), ending in '/'
  std::string m_top;     // the top folder, as given, without a '/' at its end
  std::string m_topRel;  // the top folder relative to the base: "" or "a/b/"
  Rules m_exclude, m_userExcludes;
  std::vector<Frame> m_frames;  // from the base to the top's parent, then the top's and below
  std::size_t m_fixed = 0;      // the top's frame
  std::string m_rel;            // the path asked about, relative to the base (kept for its memory)
  std::string m_hintRel;        // the folder the walk listed last (as Frame::rel), and what it holds
  bool m_hinted = false, m_hintIgnore = false, m_hintGitignore = false;
  std::string m_error;
};
