#pragma once
// Whole-file and prefix reading in binary mode, with the failure kinds callers
// need to tell apart (no status, cannot open, short read, no memory).
#include <cstddef>
#include <cstdint>

namespace platform {

enum class ReadStatus { Ok, NoStatus, CannotOpen, ShortRead, NoMemory, TooLarge };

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

  // Reads the first min(size, max) bytes into out.
  static ReadStatus ReadPrefix(const char* path, std::size_t max, unsigned char* out,
                               std::size_t* got);
};

}  // namespace platform
