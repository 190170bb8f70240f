#pragma once
// Whole-file and prefix reading in binary mode, with the failure kinds callers
// need to tell apart (no status, cannot open, short read, no memory), and
// whole-file replacing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// NotPermitted: the file is there but its permissions do not let this user
// read it (a kind of CannotOpen that no retry mends).
enum class ReadStatus { Ok, NoStatus, CannotOpen, ShortRead, NoMemory, TooLarge, NotPermitted };

// A file of a listed folder tree: opened from the tree's open folder, so
// the folder's own path is not walked again for each file.
struct FilePlace {
  int folder = -1;              // an open folder (BinaryFile::OpenFolder), or -1: path alone
  const char* below = nullptr;  // the path's part below that folder
};

class BinaryFile {
 public:
  // The open step; returns a file descriptor or -1. Replaceable so tests can
  // produce "cannot open" even when they run as root.
  using OpenFunction = int (*)(const char* path);
  static void SetOpenFunction(OpenFunction fn);  // nullptr restores the default

  static ReadStatus Size(const char* path, std::uint64_t* size);

  // Reads the whole file into a malloc'd buffer of size + 1 bytes, the last one
  // zero. The caller frees it with std::free. Files of 4 GiB or more are refused.
  static ReadStatus ReadAll(const char* path, char** buffer, std::uint32_t* length);

  using Place = FilePlace;
  // Opens the file for reading, from place when it has a folder, and takes
  // its size from the open file, or with knownSize (the listing's) as it is,
  // without asking the file. On Ok *fd is open and the caller closes it with
  // Close.
  static ReadStatus Open(const char* path, int* fd, std::uint64_t* size, const Place& place = {},
                         const std::uint64_t* knownSize = nullptr);
  // The size of an open file; false when it has no status.
  static bool SizeOf(int fd, std::uint64_t* size);
  // A folder opened only to open the files below it (-1 when it cannot be);
  // closed with Close.
  static int OpenFolder(const char* path);
  // Reads up to n bytes from fd, through short reads; the bytes read.
  // *failed (when given): a read failed, rather than the file ending.
  static std::size_t Read(int fd, char* out, std::size_t n, bool* failed = nullptr);
  // One read of up to n bytes (fewer is the end of a regular file, or a
  // short read; 0 the end, or a failure as *failed says); the bytes read.
  static std::size_t ReadOnce(int fd, char* out, std::size_t n, bool* failed = nullptr);
  static void Close(int fd);
  // To the byte at offset; false when the file cannot seek.
  static bool Seek(int fd, std::uint64_t offset);

  // Reads the first max bytes into out, or the whole file when it is
  // shorter, whatever size it says it has (files of /proc say 0).
  static ReadStatus ReadPrefix(const char* path, std::size_t max, unsigned char* out,
                               std::size_t* got);

  // Replaces the file at path with bytes: they are written to path + ".new"
  // and that is renamed over path, so a failed write leaves the old file as it
  // was. mode: the permission bits of the new file, or -1 for the default.
  static bool WriteReplacing(const std::string& path, std::string_view bytes, int mode = -1);
};

}  // namespace platform
