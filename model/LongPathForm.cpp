#include "model/LongPathForm.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/PathNames.h"

namespace {

constexpr char kSep = platform::PathNames::kSeparator;

void DropTrailingSeparators(std::string& path) {
  while (!path.empty() && path.back() == kSep) path.pop_back();
}

// The name under which folder lists the entry `name` (whose status is st):
// the same bytes when listed so, else the entry that is the same file (a file
// system that ignores case). Unlistable folders keep the given name.
std::string SpelledName(const std::string& folder, const std::string& name, const struct stat& st) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return name;
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    if (name == entry->d_name) {
      found = name;
      break;
    }
    struct stat other;
    if (found.empty() && entry->d_ino == st.st_ino &&
        ::fstatat(::dirfd(dir), entry->d_name, &other, AT_SYMLINK_NOFOLLOW) == 0 &&
        other.st_dev == st.st_dev && other.st_ino == st.st_ino)
      found = entry->d_name;
  }
  ::closedir(dir);
  return found.empty() ? name : found;
}

}  // namespace

bool GetLongPathForm(const std::string& path, std::string& longPath) {
  std::string rest = path;
  DropTrailingSeparators(rest);
  if (rest.empty()) {
    if (path.empty()) return false;
    longPath = path;  // the root itself
    return true;
  }
  struct stat st;
  if (::lstat(rest.c_str(), &st) != 0) return false;

  std::string result;
  for (;;) {
    std::size_t p = rest.rfind(kSep);
    if (p == std::string::npos) {
      // The first component (or the empty text before the root's separator).
      result = result.empty() ? rest : rest + kSep + result;
      break;
    }
    std::string folder = rest.substr(0, p);
    std::string name = SpelledName(folder.empty() ? std::string(1, kSep) : folder, rest.substr(p + 1), st);
    result = result.empty() ? name : name + kSep + result;
    rest = std::move(folder);
    DropTrailingSeparators(rest);
    if (!rest.empty() && ::lstat(rest.c_str(), &st) != 0) return false;
  }
  if (result.size() >= platform::PathNames::MaxPath()) return false;
  longPath = std::move(result);
  return true;
}
