/*
 * Wraps POSIX open, read, fstat and rename for reading files in binary mode and for replacing
 * them. ReadAll, ReadPrefix and Open all go through OpenSized, which opens the file, takes its
 * size and sorts each failure into a ReadStatus kind. g_open, set by SetOpenFunction, swaps in the
 * open step of the tests; when it is set, OpenSized asks for the status before it opens.
 */
#include "platform/BinaryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int DefaultOpen(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC); }

BinaryFile::OpenFunction g_open = DefaultOpen;

// Reads up to n bytes, retrying short reads; returns bytes read.
std::size_t ReadFully(int fd, char* out, std::size_t n, bool* failed = nullptr) {
  std::size_t done = 0;
  if (failed) *failed = false;
  while (done < n) {
    ssize_t r = ::read(fd, out + done, n - done);
    if (r < 0) {
      // A read cut off by a signal is retried. Any other error stops with what has been read so
      // far, and a read of 0 is the end of the file.
      if (errno == EINTR) continue;
      if (failed) *failed = true;
      break;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

// Large files go into huge-page backed memory: faulting in 4 KiB pages one by
// one costs as much as scanning them.
char* AllocateBuffer(std::size_t bytes) {
  constexpr std::size_t kHugePage = 2u << 20;
  // Below 8 MiB this is plain malloc. Above it, the size is rounded up to whole 2 MiB pages (9 MiB
  // becomes 10 MiB) and aligned to 2 MiB. Both kinds are released with std::free.
  if (bytes < 4 * kHugePage) return static_cast<char*>(std::malloc(bytes));
  void* p = nullptr;
  std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  if (posix_memalign(&p, kHugePage, rounded) != 0) return nullptr;
  ::madvise(p, rounded, MADV_HUGEPAGE);  // only advice; fine if refused
  return static_cast<char*>(p);
}

}  // namespace

void BinaryFile::SetOpenFunction(OpenFunction fn) { g_open = fn ? fn : DefaultOpen; }

ReadStatus BinaryFile::Size(const char* path, std::uint64_t* size) {
  struct stat st {};
  if (!path || !*path || ::stat(path, &st) != 0) return ReadStatus::NoStatus;
  *size = static_cast<std::uint64_t>(st.st_size);
  return ReadStatus::Ok;
}

namespace {

// Opens the file and takes its size from the open file: one walk of the
// path instead of two. A file that cannot be opened is told apart as the
// status-then-open order would: no status, or there but not readable.
ReadStatus OpenSized(const char* path, const BinaryFile::Place& place, int* fd, std::uint64_t* size,
                     const std::uint64_t* knownSize) {
  *fd = -1;
  if (!path || !*path) return ReadStatus::NoStatus;
  // Under a test open function the Place is ignored and stat runs first, so a failing open reads
  // as CannotOpen after a good status.
  if (g_open != DefaultOpen) {  // an open function of the tests: ask for the status first
    if (ReadStatus status = BinaryFile::Size(path, size); status != ReadStatus::Ok) return status;
    *fd = g_open(path);
    return *fd < 0 ? ReadStatus::CannotOpen : ReadStatus::Ok;
  }
  *fd = place.folder >= 0 && place.below && *place.below
            ? ::openat(place.folder, place.below, O_RDONLY | O_CLOEXEC)
            : DefaultOpen(path);
  // The failure is sorted after the fact: a failing stat gives NoStatus, a read-access check
  // refused with EACCES gives NotPermitted, and anything else gives CannotOpen.
  if (*fd < 0) {
    std::uint64_t ignored = 0;
    if (BinaryFile::Size(path, &ignored) != ReadStatus::Ok) return ReadStatus::NoStatus;
    return ::access(path, R_OK) != 0 && errno == EACCES ? ReadStatus::NotPermitted : ReadStatus::CannotOpen;
  }
  // The listing's size is taken without fstat, so a file changed since the listing reports its
  // listed size.
  if (knownSize) {
    *size = *knownSize;
    return ReadStatus::Ok;
  }
  if (!BinaryFile::SizeOf(*fd, size)) {
    ::close(*fd);
    *fd = -1;
    return ReadStatus::NoStatus;
  }
  return ReadStatus::Ok;
}

ReadStatus OpenSized(const char* path, int* fd, std::uint64_t* size) {
  return OpenSized(path, BinaryFile::Place{}, fd, size, nullptr);
}

}  // namespace

bool BinaryFile::SizeOf(int fd, std::uint64_t* size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  *size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

int BinaryFile::OpenFolder(const char* path) {
  if (!path || !*path) return -1;
  return ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

ReadStatus BinaryFile::Open(const char* path, int* fd, std::uint64_t* size, const Place& place,
                            const std::uint64_t* knownSize) {
  return OpenSized(path, place, fd, size, knownSize);
}

std::size_t BinaryFile::Read(int fd, char* out, std::size_t n, bool* failed) {
  return ReadFully(fd, out, n, failed);
}

std::size_t BinaryFile::ReadOnce(int fd, char* out, std::size_t n, bool* failed) {
  if (failed) *failed = false;
  for (;;) {
    const ssize_t r = ::read(fd, out, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno != EINTR) {
      if (failed) *failed = true;
      return 0;
    }
  }
}

bool BinaryFile::Seek(int fd, std::uint64_t offset) {
  return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

void BinaryFile::Close(int fd) {
  if (fd >= 0) ::close(fd);
}

ReadStatus BinaryFile::ReadAll(const char* path, char** buffer, std::uint32_t* length) {
  *buffer = nullptr;
  *length = 0;
  std::uint64_t size = 0;
  int fd = -1;
  if (ReadStatus status = OpenSized(path, &fd, &size); status != ReadStatus::Ok) return status;
  // length has 32 bits and the buffer needs one byte more for the terminating zero, so files of
  // 0xFFFFFFFF bytes and up are refused.
  if (size >= 0xFFFFFFFFull) {
    ::close(fd);
    return ReadStatus::TooLarge;
  }
  char* data = AllocateBuffer(static_cast<std::size_t>(size) + 1);
  if (!data) {
    ::close(fd);
    return ReadStatus::NoMemory;
  }
  std::size_t got = ReadFully(fd, data, static_cast<std::size_t>(size));
  ::close(fd);
  // Getting fewer bytes than fstat reported (a failed read, or a file that shrank) frees the
  // buffer. An empty file still gets a one-byte buffer that holds the zero.
  if (got < size) {
    std::free(data);
    return ReadStatus::ShortRead;
  }
  data[size] = '\0';
  *buffer = data;
  *length = static_cast<std::uint32_t>(size);
  return ReadStatus::Ok;
}

ReadStatus BinaryFile::ReadPrefix(const char* path, std::size_t max, unsigned char* out,
                                  std::size_t* got) {
  *got = 0;
  std::uint64_t size = 0;
  int fd = -1;
  if (ReadStatus status = OpenSized(path, &fd, &size); status != ReadStatus::Ok) return status;
  // The size only saves the read that would find the end: a file of /proc
  // says 0 and one of /sys 4096, whatever they hold.
  std::size_t n = 0;
  bool failed = false;
  while (n < max) {
    const std::size_t r = BinaryFile::ReadOnce(fd, reinterpret_cast<char*>(out) + n, max - n, &failed);
    if (r == 0) break;
    n += r;
    // Reaching the reported size stops the loop without the extra read that would return 0. For a
    // file that says 0, n is never 0 after a read, so reading goes on to max or to the end.
    if (n == size) break;
  }
  ::close(fd);
  *got = n;
  // *got keeps the bytes read even when a failed read makes this ShortRead.
  return failed ? ReadStatus::ShortRead : ReadStatus::Ok;
}

bool BinaryFile::WriteReplacing(const std::string& path, std::string_view bytes, int mode) {
  const std::string temp = path + ".new";
  {
    // The stream's scope ends before chmod and rename, so the file is closed first. A failed write
    // removes the partial temp file and leaves path untouched.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (mode >= 0) ::chmod(temp.c_str(), static_cast<mode_t>(mode));
  std::error_code ec;
  // The rename puts the new file in place of path in one step. If it fails, the temp file is
  // removed and the old file stays.
  std::filesystem::rename(temp, path, ec);
  if (ec) std::remove(temp.c_str());
  return !ec;
}

}  // namespace platform
