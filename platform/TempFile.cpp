/*
 * Chooses the temporary folder and creates uniquely named empty files there, returning only their
 * paths.
 */
#include "platform/TempFile.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace platform {

std::string TempFile::Folder() {
  // A relative TMPDIR would move with the current folder.
  const char* env = std::getenv("TMPDIR");
  std::string folder = (env && *env == '/') ? env : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string TempFile::Create(const std::string& prefix) {
  std::string pattern = Folder() + "/" + prefix + "XXXXXX";
  // mkstemp needs a writable, NUL-terminated buffer and replaces the six X's in place.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  if (fd < 0) return std::string();
  ::close(fd);
  return std::string(buf.data());
}

}  // namespace platform
