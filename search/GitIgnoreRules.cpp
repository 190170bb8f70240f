/*
 * Decides whether a path below a top folder is ignored by git-style ignore files. The constructor
 * opens the repository that holds the folder, takes its working tree as the base and the top's
 * path relative to it, and reads info/exclude and the user's excludes file once. Ignored turns a
 * file-system path into a base-relative one and keeps anything the index tracks. Otherwise it asks
 * Verdict, which tries .ignore and then .gitignore files from the nearest folder upward, then the
 * two exclude lists. Per-folder files are read on first use and cached, as are folder verdicts.
 * Outside a repository the top folder is the base and only .ignore files count.
 */
#include "search/GitIgnoreRules.h"

#include <git2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace {

// Falls back to a fixed text when libgit2 reports no last error or it has no message.
std::string LastGitError() {
  const git_error* e = git_error_last();
  return e && e->message ? e->message : "unknown libgit2 error";
}

// The user's excludes file: core.excludesFile, else git's default place.
std::string UserExcludesFile(git_repository* repo) {
  git_config* config = nullptr;
  std::string path;
  if (git_repository_config_snapshot(&config, repo) == 0) {
    git_buf buf = {};
    if (git_config_get_path(&buf, config, "core.excludesFile") == 0) path = buf.ptr;
    git_buf_dispose(&buf);
    git_config_free(config);
  }
  if (!path.empty()) return path;
  // Without core.excludesFile this is git's default place: $XDG_CONFIG_HOME/git/ignore, else
  // $HOME/.config/git/ignore. An empty result means no user file is read.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/git/ignore";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/git/ignore";
  return std::string();
}

// "a/b/c" gives "a/b" and "c" gives "", which stands for the base itself.
std::string Parent(const std::string& rel) {
  const std::size_t slash = rel.rfind('/');
  return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

}  // namespace

// Every early return below still completes construction, so the destructor's shutdown always
// balances this init.
GitIgnoreRules::GitIgnoreRules(const std::string& fsFolder) : m_top(fsFolder) {
  git_libgit2_init();
  std::error_code ec;
  // Both the top and the working tree are made canonical so that lexically_relative compares like
  // with like. On failure m_repo stays null and m_base empty.
  const std::filesystem::path top = std::filesystem::canonical(fsFolder, ec);
  if (ec) {
    m_error = ec.message();
    return;
  }
  m_base = top.string() + "/";
  // Flags 0 let libgit2 search upward from the top for a repository. GIT_ENOTFOUND just means no
  // repository, so m_error stays empty and the base stays the top folder.
  const int rc = git_repository_open_ext(&m_repo, top.c_str(), 0, nullptr);
  if (rc != 0) {
    if (rc != GIT_ENOTFOUND) m_error = LastGitError();
    m_repo = nullptr;
    return;
  }
  const char* workdir = git_repository_workdir(m_repo);
  if (!workdir) {  // a bare repository: no working tree, only .ignore files
    git_repository_free(m_repo);
    m_repo = nullptr;
    return;
  }
  const std::filesystem::path work = std::filesystem::canonical(workdir, ec);
  // The index is what Ignored checks for tracked paths, so without it the repository is given up.
  if (ec || git_repository_index(&m_index, m_repo) != 0) {
    m_error = ec ? ec.message() : LastGitError();
    git_repository_free(m_repo);
    m_repo = nullptr;
    return;
  }
  m_base = work.string();
  if (m_base.back() != '/') m_base += '/';
  // For example, a working tree /r with top /r/a/b gives m_topRel "a/b/". A top equal to the tree
  // gives "." and so "".
  const std::filesystem::path rel = top.lexically_relative(work);
  m_topRel = rel.empty() || rel == "." ? std::string() : rel.generic_string() + "/";
  // info/exclude is read from the common directory, which linked worktrees share.
  m_exclude = ReadRules(std::string(git_repository_commondir(m_repo)) + "info/exclude");
  if (const std::string user = UserExcludesFile(m_repo); !user.empty()) m_userExcludes = ReadRules(user);
}

GitIgnoreRules::~GitIgnoreRules() {
  git_index_free(m_index);
  git_repository_free(m_repo);
  git_libgit2_shutdown();
}

// A missing or unreadable file yields empty text and so no rules.
GitIgnoreRules::Rules GitIgnoreRules::ReadRules(const std::string& path) {
  Rules rules;
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // As git reads them: a UTF-8 mark at the start is no part of the first
  // line, and a line may end in CR LF.
  std::string_view rest(text);
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // The CR is dropped only on non-comment lines, since Parse discards comments anyway.
    if (!line.empty() && line[0] != '#' && line.back() == '\r') line.remove_suffix(1);
    if (auto rule = IgnorePattern::Parse(line)) rules.push_back(std::move(*rule));
  }
  return rules;
}

// The '\n' separator keeps folder and file name apart in the key. Missing files are cached as
// empty rules, so they are never tried again. For example, folder "src" and ".gitignore" read
// m_base + "src/.gitignore".
const GitIgnoreRules::Rules& GitIgnoreRules::FileRules(const std::string& folder, const char* name) {
  const std::string key = folder + '\n' + name;
  auto it = m_files.find(key);
  if (it == m_files.end())
    it = m_files.emplace(key, ReadRules(m_base + (folder.empty() ? "" : folder + "/") + name)).first;
  return it->second;
}

// Rules are scanned from the end, so the last matching line decides: 1 ignored, 0 re-included by
// '!', -1 no match.
int GitIgnoreRules::LastMatch(const Rules& rules, const std::string& rel, bool isFolder) {
  for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule)
    if (rule->Matches(rel, isFolder)) return rule->Negated() ? 0 : 1;
  return -1;
}

int GitIgnoreRules::Verdict(const std::string& rel, bool isFolder) {
  // Outside a working tree the top folder is the base, and only .ignore counts.
  for (const char* name : {".ignore", ".gitignore"}) {
    // name[1] tells ".gitignore" from ".ignore". Outside a repository the exclude lists are empty
    // too, so they yield -1.
    if (!m_repo && name[1] == 'g') break;
    std::string folder = Parent(rel);
    for (;;) {
      const std::string below = folder.empty() ? rel : rel.substr(folder.size() + 1);
      if (int v = LastMatch(FileRules(folder, name), below, isFolder); v >= 0) return v;
      if (folder.empty()) break;
      folder = Parent(folder);
    }
  }
  if (int v = LastMatch(m_exclude, rel, isFolder); v >= 0) return v;
  return LastMatch(m_userExcludes, rel, isFolder);
}

// A folder is ignored when an ancestor is or its own verdict is 1. Through InIgnoredFolder each
// ancestor is computed once and cached. A negation can therefore never bring back a path below an
// ignored folder.
bool GitIgnoreRules::IgnoredFolder(const std::string& rel) {
  auto it = m_folders.find(rel);
  if (it != m_folders.end()) return it->second;
  const bool ignored = InIgnoredFolder(rel) || Verdict(rel, true) == 1;
  m_folders.emplace(rel, ignored);
  return ignored;
}

bool GitIgnoreRules::InIgnoredFolder(const std::string& rel) {
  const std::string parent = Parent(rel);
  return !parent.empty() && IgnoredFolder(parent);
}

// For example, m_top "/w/a", m_topRel "a/" and fsPath "/w/a/x/y.c" give rel "a/x/y.c". The empty
// rel is the base itself, which is never ignored.
bool GitIgnoreRules::Ignored(const std::string& fsPath, bool isFolder) {
  std::string rest = fsPath.size() > m_top.size() ? fsPath.substr(m_top.size()) : std::string();
  while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  const std::string rel = m_topRel + rest;
  if (rel.empty()) return false;
  // A file counts as tracked if it has a stage-0 entry. A folder counts as tracked if any index
  // entry starts with "rel/". Either case is kept.
  if (m_index) {
    std::size_t at = 0;
    if (isFolder ? git_index_find_prefix(&at, m_index, (rel + "/").c_str()) == 0
                 : git_index_get_bypath(m_index, rel.c_str(), 0) != nullptr)
      return false;
  }
  if (isFolder) return IgnoredFolder(rel);
  return InIgnoredFolder(rel) || Verdict(rel, false) == 1;
}
