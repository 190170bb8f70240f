/*
 * Reads a file's status with stat or fstatat and copies size, modification and change times in
 * nanoseconds, and inode into a stamp; a failed call returns false and leaves the stamp untouched.
 */
#include "index/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

void Fill(const struct stat& st, FileStamp* stamp) {
  stamp->size = st.st_size;
  stamp->mtime = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  stamp->ctime = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  stamp->inode = st.st_ino;
}

}  // namespace

bool FileStamp::Of(const std::string& fsPath, FileStamp* stamp) {
  struct stat st {};
  if (::stat(fsPath.c_str(), &st) != 0) return false;
  Fill(st, stamp);
  return true;
}

bool FileStamp::OfAt(int folder, const char* relative, FileStamp* stamp) {
  struct stat st {};
  // Flags 0 follows a final symbolic link, as stat does.
  if (::fstatat(folder, relative, &st, 0) != 0) return false;
  Fill(st, stamp);
  return true;
}
