/*
 * Serialises a folder's entries to bytes and back: a varint entry count, then per entry a
 * length-prefixed name, one flags byte and, for stamped entries, varint size, zigzag times, inode
 * and id. Pack writes stamps only for sized files without a problem; Unpack rejects truncation,
 * overlong varints, unknown problem codes, ids above 32 bits and trailing bytes.
 */
#include "index/FolderListing.h"

#include <cstdint>

namespace {

// Little-endian base 128: seven bits per byte, high bit set on all but the last. Example: 300 is
// written as 0xAC 0x02.
void Put(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Times before 1970 are negative: zigzag keeps them short and exact.
void PutSigned(std::string& out, std::int64_t v) {
  // Example: -1 maps to 1, 1 to 2 and -2 to 3.
  Put(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

bool Get(const unsigned char*& p, const unsigned char* end, std::uint64_t* v) {
  std::uint64_t value = 0;
  // Gives up after ten bytes or at the end of the buffer; without a byte whose high bit is clear
  // it returns false and leaves *v unset.
  for (unsigned shift = 0; p < end && shift < 64; shift += 7) {
    const unsigned char b = *p++;
    value |= std::uint64_t{b & 0x7Fu} << shift;
    if (!(b & 0x80)) {
      *v = value;
      return true;
    }
  }
  return false;
}

bool GetSigned(const unsigned char*& p, const unsigned char* end, std::int64_t* v) {
  std::uint64_t u;
  if (!Get(p, end, &u)) return false;
  *v = static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
  return true;
}

// Flags byte: bit 0 folder, bit 1 sized, bit 2 stamped, bits 3 and up the problem code.
constexpr unsigned kFolder = 1, kSized = 2, kStamped = 4;
constexpr unsigned kProblemShift = 3;

}  // namespace

std::string FolderListing::Pack(const std::vector<platform::DirectoryEntry>& entries,
                                const std::vector<std::uint32_t>& ids) {
  std::string out;
  out.reserve(entries.size() * 32);
  Put(out, entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const platform::DirectoryEntry& e = entries[i];
    Put(out, e.name.size());
    out += e.name;
    // Folders and entries with a problem store only name and flags; their id is then read back as
    // 0.
    const bool stamped = e.sized && !e.isFolder && e.problem == platform::EntryProblem::None;
    out.push_back(static_cast<char>((e.isFolder ? kFolder : 0) | (e.sized ? kSized : 0) | (stamped ? kStamped : 0) |
                                    static_cast<unsigned>(e.problem) << kProblemShift));
    if (!stamped) continue;
    Put(out, e.size);
    PutSigned(out, e.mtime);
    PutSigned(out, e.ctime);
    Put(out, e.inode);
    // An entry beyond the end of ids is stored with id 0.
    Put(out, i < ids.size() ? ids[i] : 0);
  }
  return out;
}

bool FolderListing::Unpack(const void* bytes, std::size_t length, std::vector<platform::DirectoryEntry>& entries,
                           std::vector<std::uint32_t>& ids) {
  entries.clear();
  ids.clear();
  const auto* p = static_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + length;
  std::uint64_t count;
  // Every entry takes at least one byte, so a count above the length marks corrupt bytes and would
  // otherwise reserve huge vectors.
  if (!Get(p, end, &count) || count > length) return false;
  entries.reserve(static_cast<std::size_t>(count));
  ids.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t n;
    // Comparing n with the remaining length, instead of forming p + n, cannot overflow the pointer
    // on a huge n.
    if (!Get(p, end, &n) || n >= static_cast<std::uint64_t>(end - p)) return false;  // the name and its flags
    platform::DirectoryEntry e{std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)), false, 0};
    p += n;
    const unsigned flags = *p++;
    const unsigned problem = flags >> kProblemShift;
    // Codes above Unreadable are rejected, so the cast below only sees known values.
    if (problem > static_cast<unsigned>(platform::EntryProblem::Unreadable)) return false;
    e.isFolder = flags & kFolder;
    e.sized = flags & kSized;
    e.problem = static_cast<platform::EntryProblem>(problem);
    std::uint64_t id = 0;
    if (flags & kStamped) {
      std::uint64_t size, inode;
      if (!Get(p, end, &size) || !GetSigned(p, end, &e.mtime) || !GetSigned(p, end, &e.ctime) ||
          !Get(p, end, &inode) || !Get(p, end, &id) || id > UINT32_MAX)
        return false;
      e.size = size;
      e.inode = inode;
    }
    entries.push_back(std::move(e));
    ids.push_back(static_cast<std::uint32_t>(id));
  }
  // Bytes left after the last entry make the whole form invalid.
  return p == end;
}
