#include "platform/DirectoryList.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

void* DefaultOpen(const char* folder) { return ::opendir(folder); }

DirectoryList::OpenFunction g_open = DefaultOpen;

// Fills e from the status of name in the folder at; false when the entry is
// not listed (it vanished, or it is a link to a folder).
bool StatEntry(int at, const char* name, DirectoryEntry& e) {
  struct stat st {};
  if (::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;  // vanished meanwhile
  e.isFolder = false;
  e.sized = true;
  e.size = 0;
  e.problem = EntryProblem::None;
  e.mtime = e.ctime = -1;
  e.inode = 0;
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    if (::fstatat(at, name, &target, 0) != 0) {
      e.problem = errno == ELOOP                      ? EntryProblem::LinkLoop
                  : errno == ENOENT || errno == ENOTDIR ? EntryProblem::BrokenLink
                                                        : EntryProblem::Unreadable;
      return true;
    }
    if (S_ISDIR(target.st_mode)) return false;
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
  return true;
}

}  // namespace

bool DirectoryList::Restat(const std::string& folder, DirectoryEntry& entry) {
  const int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) return false;
  const bool listed = StatEntry(at, entry.name.c_str(), entry);
  ::close(at);
  return listed;
}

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
    if (!StatEntry(at, d->d_name, e)) continue;
    entries.push_back(std::move(e));
  }
  ::closedir(dir);
  return true;
}

}  // namespace platform
