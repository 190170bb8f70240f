#include "platform/DirectoryList.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

void* DefaultOpen(const char* folder) { return ::opendir(folder); }

DirectoryList::OpenFunction g_open = DefaultOpen;

}  // namespace

void DirectoryList::SetOpenFunction(OpenFunction fn) { g_open = fn ? fn : DefaultOpen; }

bool DirectoryList::Read(const std::string& folder, std::vector<DirectoryEntry>& entries, bool sizes) {
  entries.clear();
  DIR* dir = static_cast<DIR*>(g_open(folder.c_str()));
  if (!dir) return false;
  // Names are looked up from the open folder: no walk of the whole path per entry.
  const int at = ::dirfd(dir);
  while (dirent* d = ::readdir(dir)) {
    DirectoryEntry e{d->d_name, false, 0};
    // A folder says so in its entry: no status needed, nor for "." and "..".
    if (d->d_type == DT_DIR) {
      e.isFolder = true;
      entries.push_back(std::move(e));
      continue;
    }
    if (!sizes && d->d_type == DT_REG) {
      e.sized = false;
      entries.push_back(std::move(e));
      continue;
    }
    struct stat st {};
    if (::fstatat(at, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished meanwhile
    if (S_ISLNK(st.st_mode)) {
      struct stat target {};
      if (::fstatat(at, d->d_name, &target, 0) != 0) {
        e.problem = errno == ELOOP                      ? EntryProblem::LinkLoop
                    : errno == ENOENT || errno == ENOTDIR ? EntryProblem::BrokenLink
                                                          : EntryProblem::Unreadable;
        entries.push_back(std::move(e));
        continue;
      }
      if (S_ISDIR(target.st_mode)) continue;
      st = target;
    }
    if (S_ISDIR(st.st_mode)) {
      e.isFolder = true;
    } else if (!S_ISREG(st.st_mode)) {
      e.problem = EntryProblem::NotRegular;  // devices, sockets and pipes hold no file to search
    } else {
      e.size = static_cast<std::uint64_t>(st.st_size);
      e.mtime = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
      e.ctime = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
      e.inode = st.st_ino;
    }
    entries.push_back(std::move(e));
  }
  ::closedir(dir);
  return true;
}

}  // namespace platform
