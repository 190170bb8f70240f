#pragma once
// What tells a file changed since it was indexed: its size, modification
// and change times and inode. A file whose times are too close to its
// reading to be trusted gets a stamp that never matches.
#include <cstdint>
#include <string>

struct FileStamp {
  std::int64_t size = -1;
  std::int64_t mtime = -1;  // nanoseconds
  std::int64_t ctime = -1;
  std::uint64_t inode = 0;

  bool operator==(const FileStamp&) const = default;

  // False when the path cannot be asked (the stamp stays unknown).
  static bool Of(const std::string& fsPath, FileStamp* stamp);
  // Of a path below an open folder (fd), relative to it.
  static bool OfAt(int folder, const char* relative, FileStamp* stamp);
  bool Known() const { return mtime >= 0; }
};
