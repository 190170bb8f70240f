#include "platform/DirectoryList.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace platform {

bool DirectoryList::Read(const std::string& folder, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  const std::string prefix = (!folder.empty() && folder.back() == '/') ? folder : folder + "/";
  while (dirent* d = ::readdir(dir)) {
    DirectoryEntry e{d->d_name, false, 0};
    struct stat st {};
    const std::string full = prefix + e.name;
    if (::lstat(full.c_str(), &st) != 0) continue;  // vanished meanwhile
    if (S_ISLNK(st.st_mode)) {
      struct stat target {};
      if (::stat(full.c_str(), &target) != 0 || S_ISDIR(target.st_mode)) continue;
      st = target;
    }
    if (S_ISDIR(st.st_mode)) {
      e.isFolder = true;
    } else if (!S_ISREG(st.st_mode)) {
      continue;  // devices, sockets and pipes are not files to search
    } else {
      e.size = static_cast<std::uint64_t>(st.st_size);
    }
    entries.push_back(std::move(e));
  }
  ::closedir(dir);
  return true;
}

bool DirectoryList::MatchesPattern(const std::string& pattern, const std::string& name) {
  // "*.*" means every file, whether its name has a dot or not.
  if (pattern == "*.*" || pattern == "*") return true;
  return ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

}  // namespace platform
