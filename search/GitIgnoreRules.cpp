#include "search/GitIgnoreRules.h"

#include <git2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace {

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
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/git/ignore";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/git/ignore";
  return std::string();
}


}  // namespace

GitIgnoreRules::GitIgnoreRules(const std::string& fsFolder) : m_top(fsFolder) {
  while (!m_top.empty() && m_top.back() == '/') m_top.pop_back();
  git_libgit2_init();
  std::error_code ec;
  const std::filesystem::path top = std::filesystem::canonical(fsFolder, ec);
  if (ec) {
    m_error = ec.message();
    return;
  }
  m_base = top.string();
  if (m_base.back() != '/') m_base += '/';
  // The frames from the base down to the top folder stay for the whole walk.
  auto startFrames = [this] {
    m_frames.emplace_back();
    ReadFrameRules(m_frames.back());
    for (std::size_t at = 0; at < m_topRel.size();) {
      const std::size_t slash = m_topRel.find('/', at);
      Push(std::string_view(m_topRel).substr(at, slash - at));
      at = slash + 1;
    }
    m_fixed = m_frames.size() - 1;
  };
  const int rc = git_repository_open_ext(&m_repo, top.c_str(), 0, nullptr);
  if (rc != 0) {
    if (rc != GIT_ENOTFOUND) m_error = LastGitError();
    m_repo = nullptr;
    startFrames();
    return;
  }
  const char* workdir = git_repository_workdir(m_repo);
  if (!workdir) {  // a bare repository: no working tree, only .ignore files
    git_repository_free(m_repo);
    m_repo = nullptr;
    startFrames();
    return;
  }
  const std::filesystem::path work = std::filesystem::canonical(workdir, ec);
  if (ec || git_repository_index(&m_index, m_repo) != 0) {
    m_error = ec ? ec.message() : LastGitError();
    git_repository_free(m_repo);
    m_repo = nullptr;
    startFrames();
    return;
  }
  m_base = work.string();
  if (m_base.back() != '/') m_base += '/';
  const std::filesystem::path rel = top.lexically_relative(work);
  m_topRel = rel.empty() || rel == "." ? std::string() : rel.generic_string() + "/";
  m_exclude = ReadRules(std::string(git_repository_commondir(m_repo)) + "info/exclude");
  if (const std::string user = UserExcludesFile(m_repo); !user.empty()) m_userExcludes = ReadRules(user);
  startFrames();
}

GitIgnoreRules::~GitIgnoreRules() {
  git_index_free(m_index);
  git_repository_free(m_repo);
  git_libgit2_shutdown();
}

GitIgnoreRules::Rules GitIgnoreRules::ReadRules(const std::string& path) {
  Rules rules;
  std::ifstream in(path, std::ios::binary);
  if (!in) return rules;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // As git reads them: a UTF-8 mark at the start is no part of the first
  // line, and a line may end in CR LF.
  std::string_view rest(text);
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line[0] != '#' && line.back() == '\r') line.remove_suffix(1);
    if (auto rule = IgnorePattern::Parse(line)) rules.push_back(std::move(*rule));
  }
  return rules;
}

void GitIgnoreRules::FolderListed(const std::string& fsPath, bool hasIgnore, bool hasGitignore) {
  std::string_view rest(fsPath);
  rest.remove_prefix(std::min(rest.size(), m_top.size()));
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  m_hintRel.assign(m_topRel).append(rest);
  if (!rest.empty()) m_hintRel += '/';
  m_hintIgnore = hasIgnore;
  m_hintGitignore = hasGitignore;
  m_hinted = true;
}

void GitIgnoreRules::ReadFrameRules(Frame& frame) const {
  // A folder the walk has listed is known to hold its ignore files or not.
  const bool listed = m_hinted && frame.rel == m_hintRel;
  if (!listed || m_hintIgnore) frame.ignore = ReadRules(m_base + frame.rel + ".ignore");
  // Outside a working tree only .ignore counts.
  if (m_repo && (!listed || m_hintGitignore)) frame.gitignore = ReadRules(m_base + frame.rel + ".gitignore");
}

void GitIgnoreRules::Push(std::string_view name) {
  Frame frame;
  frame.rel.reserve(m_frames.back().rel.size() + name.size() + 1);
  frame.rel.append(m_frames.back().rel).append(name);
  // The rules above it say whether the folder itself is ignored.
  frame.ignored = m_frames.back().ignored || Verdict(frame.rel, name, true) == 1;
  frame.rel += '/';
  ReadFrameRules(frame);
  m_frames.push_back(std::move(frame));
}

const GitIgnoreRules::Frame& GitIgnoreRules::FrameFor(std::string_view folder) {
  while (m_frames.size() > m_fixed + 1) {
    const std::string& rel = m_frames.back().rel;
    if (folder.size() >= rel.size() && folder.compare(0, rel.size(), rel) == 0) break;
    m_frames.pop_back();
  }
  while (m_frames.back().rel.size() < folder.size()) {
    const std::size_t from = m_frames.back().rel.size();
    const std::size_t slash = folder.find('/', from);
    Push(folder.substr(from, slash - from));
  }
  return m_frames.back();
}

int GitIgnoreRules::LastMatch(const Rules& rules, std::string_view rel, std::string_view name, bool isFolder) {
  for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule)
    if (rule->Matches(rel, name, isFolder)) return rule->Negated() ? 0 : 1;
  return -1;
}

int GitIgnoreRules::Verdict(std::string_view rel, std::string_view name, bool isFolder) const {
  // .ignore files from the deepest up, then .gitignore files the same way.
  for (const bool dotIgnore : {true, false}) {
    for (std::size_t i = m_frames.size(); i-- > 0;) {
      const Frame& frame = m_frames[i];
      const Rules& rules = dotIgnore ? frame.ignore : frame.gitignore;
      if (rules.empty()) continue;
      if (int v = LastMatch(rules, rel.substr(frame.rel.size()), name, isFolder); v >= 0) return v;
    }
  }
  if (int v = LastMatch(m_exclude, rel, name, isFolder); v >= 0) return v;
  return LastMatch(m_userExcludes, rel, name, isFolder);
}

bool GitIgnoreRules::Ignored(const std::string& fsPath, bool isFolder) {
  std::string_view rest(fsPath);
  rest.remove_prefix(std::min(rest.size(), m_top.size()));
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) return false;
  m_rel.assign(m_topRel).append(rest);
  if (m_index) {
    std::size_t at = 0;
    if (isFolder) {
      m_rel += '/';
      const bool tracked = git_index_find_prefix(&at, m_index, m_rel.c_str()) == 0;
      m_rel.pop_back();
      if (tracked) return false;
    } else if (git_index_get_bypath(m_index, m_rel.c_str(), 0) != nullptr) {
      return false;
    }
  }
  const std::string_view rel(m_rel);
  const std::size_t slash = rel.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? rel : rel.substr(slash + 1);
  if (FrameFor(rel.substr(0, slash == std::string_view::npos ? 0 : slash + 1)).ignored) return true;
  return Verdict(rel, name, isFolder) == 1;
}
