/*
 * Works on file-system paths byte by byte with the platform separator: creating a path folder by
 * folder, joining a folder and a name, and taking the part of a path below a folder.
 */
#include "replace/FolderPath.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/PathNames.h"

namespace {

constexpr char kSep = platform::PathNames::kSeparator;

bool EnsureFolder(const std::string& path) {
  struct stat info;
  // An existing entry passes only when it is a folder; any stat error other than a missing entry
  // fails.
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  if (errno != ENOENT) return false;
  // EEXIST also passes, so a folder made between stat and mkdir still counts.
  return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace

bool CreateFolderPath(std::string_view fullPath, std::string* built) {
  std::string path;
  path.reserve(fullPath.size() + 1);
  for (char c : fullPath) {
    if (c != kSep) {
      path += c;
      continue;
    }
    // For "/a//b" the root is not ensured, then "/a" and, at the end, "/a/b" are; built becomes
    // "/a/b/".
    if (!path.empty() && path.back() == kSep) continue;  // doubled separator
    if (!path.empty() && !EnsureFolder(path)) return false;
    path += c;
  }
  if (!path.empty() && path.back() != kSep) {
    if (!EnsureFolder(path)) return false;
    path += kSep;
  }
  if (built) *built = path;
  // Empty input sets *built to empty and fails.
  return !path.empty();
}

std::string JoinFolderAndName(std::string_view folder, std::string_view name) {
  std::string out(folder);
  while (out.size() > 1 && out.back() == kSep) out.pop_back();
  if (out.empty() || out.back() != kSep) out += kSep;
  out += name;
  return out;
}

std::string PathBelowFolder(std::string_view folder, std::string_view path) {
  while (folder.size() > 1 && folder.back() == kSep) folder.remove_suffix(1);
  // The path must be strictly longer than the folder, so rest below is never empty.
  if (folder.empty() || path.size() <= folder.size() || path.substr(0, folder.size()) != folder) return std::string();
  std::string_view rest = path.substr(folder.size());
  if (folder.back() != kSep && rest.front() != kSep) return std::string();  // /p/xy is not below /p/x
  while (!rest.empty() && rest.front() == kSep) rest.remove_prefix(1);
  return std::string(rest);
}
