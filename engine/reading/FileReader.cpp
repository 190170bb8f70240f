#include "engine/reading/FileReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/reading/TextSample.h"
#include "engine/ResultCode.h"
#include "platform/BinaryFile.h"

namespace {

// The first read: enough for the text test, and the whole of most sources.
constexpr std::size_t kFirstRead = 64 * 1024;
// A buffer grown past this for one large file is not kept for the next.
constexpr std::size_t kKeptCapacity = 64u << 20;

class OpenFile {
 public:
  explicit OpenFile(int fd) : m_fd(fd) {}
  ~OpenFile() { platform::BinaryFile::Close(m_fd); }
  int Fd() const { return m_fd; }

 private:
  int m_fd;
};

}  // namespace

FileReader::~FileReader() { std::free(m_buffer); }

bool FileReader::Reserve(std::size_t bytes) {
  if (bytes <= m_capacity && (m_capacity <= kKeptCapacity || bytes > kKeptCapacity)) return true;
  std::free(m_buffer);
  m_capacity = std::max(bytes, kFirstRead + 1);
  m_buffer = static_cast<char*>(std::malloc(m_capacity));
  if (!m_buffer) m_capacity = 0;
  return m_buffer != nullptr;
}

namespace {

bool IsBreak(unsigned char c) { return c == '\n' || c == '\r'; }

// The offset after the last run of line breaks that something else follows
// among the n bytes: a line start whatever the breaks pair into, since a
// break is never the second byte of a character. 0 when there is none at
// `from` or after it.
std::size_t LastLineStart(const unsigned char* p, std::size_t n, std::size_t from) {
  for (std::size_t i = n; i-- > std::max<std::size_t>(from, 1);)
    if (IsBreak(p[i - 1]) && !IsBreak(p[i])) return i;
  return 0;
}

// The same in UTF-16 text whose units start at even offsets: after the
// last run of CR and LF units that another unit follows.
std::size_t LastLineStart16(const unsigned char* p, std::size_t n, std::size_t from, bool bigEndian) {
  auto isBreak = [&](std::size_t at) {
    const unsigned char low = p[at + (bigEndian ? 1 : 0)], high = p[at + (bigEndian ? 0 : 1)];
    return high == 0 && IsBreak(low);
  };
  for (std::size_t i = (n & ~std::size_t{1}); i >= 4 && i - 2 >= from; i -= 2)
    if (isBreak(i - 4) && !isBreak(i - 2)) return i - 2;
  return 0;
}

// Line breaks among the n bytes, a CR LF or LF CR pair counting once.
std::uint32_t CountBreaks(const unsigned char* p, std::size_t n) {
  std::uint32_t count = 0;
  if (!std::memchr(p, '\r', n)) {  // LF only: one break each
    for (const unsigned char* at = p; (at = static_cast<const unsigned char*>(std::memchr(at, '\n', n - (at - p))));
         ++at)
      ++count;
    return count;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsBreak(p[i])) continue;
    ++count;
    if (i + 1 < n && IsBreak(p[i + 1]) && p[i + 1] != p[i]) ++i;
  }
  return count;
}

bool IsAscii(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < n; ++i)
    if (p[i] & 0x80) return false;
  return true;
}

bool IsUtf16(platform::Encoding encoding) {
  return encoding == platform::Encoding::Utf16Le || encoding == platform::Encoding::Utf16Be;
}

}  // namespace

bool FileReader::SeekTo(int fd, std::uint64_t offset) {
  m_blockLimit = m_blockBytes;
  m_filled = 0;
  m_scanned = 0;
  m_read = offset;
  m_atEnd = false;
  return platform::BinaryFile::Seek(fd, offset);
}

bool FileReader::Grow(std::size_t bytes) {
  if (bytes <= m_capacity) return true;
  char* bigger = static_cast<char*>(std::realloc(m_buffer, bytes));
  if (!bigger) return false;
  m_buffer = bigger;
  m_capacity = bytes;
  return true;
}

int FileReader::NextBlock(int fd, std::size_t* cut, bool* last, bool utf16) {
  for (;;) {
    if (!m_atEnd && m_filled < m_blockLimit) {
      const std::size_t space = m_blockLimit - m_filled;
      bool failed = false;
      const std::size_t got = platform::BinaryFile::Read(fd, m_buffer + m_filled, space, &failed);
      if (failed) return kZorbReadFailed;
      m_filled += got;
      m_read += got;
      m_atEnd = got < space;
    }
    if (m_atEnd && m_filled <= m_blockLimit) {
      *cut = m_filled;
      *last = true;
      return kZorbOk;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(m_buffer);
    const std::size_t n = std::min(m_filled, m_blockLimit);
    // A long line is looked through once: only what was read since the
    // last look can hold its end.
    const std::size_t from = m_scanned > 2 ? m_scanned - 2 : 0;
    if (const std::size_t at = utf16 ? LastLineStart16(p, n, from, m_bigEndian) : LastLineStart(p, n, from)) {
      *cut = at;
      *last = false;
      m_scanned = 0;
      return kZorbOk;
    }
    m_scanned = n;
    // One line fills the whole block: only then does the buffer grow, and
    // no further than a line the engine can search.
    if (m_blockLimit >= m_lineLimit) return kZorbTooLong;
    m_blockLimit = static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{m_blockLimit} * 2, m_lineLimit));
    if (!Grow(m_blockLimit + 1)) return kZorbTooLong;
  }
}

void FileReader::DropBlock(std::size_t cut) {
  std::memmove(m_buffer, m_buffer + cut, m_filled - cut);
  m_filled -= cut;
  m_scanned = 0;
}

int FileReader::DetectUtf8(int fd, bool* utf8) {
  bool multiByte = false;
  for (;;) {
    std::size_t cut = 0;
    bool last = false;
    if (const int rc = NextBlock(fd, &cut, &last)) return rc;
    const auto* p = reinterpret_cast<const unsigned char*>(m_buffer);
    // A block ends at a line start, so no character is cut in two.
    if (!IsAscii(p, cut)) {
      const std::string_view bytes(m_buffer, cut);
      if (platform::TextEncoding::Detect(bytes).encoding != platform::Encoding::Utf8) {
        *utf8 = false;  // not valid UTF-8 somewhere: CP932 as a whole
        return kZorbOk;
      }
      multiByte = true;
    }
    if (last) break;
    DropBlock(cut);
  }
  *utf8 = multiByte;
  return kZorbOk;
}

int FileReader::ReadBlocks(int fd, std::uint64_t size, const BlockSearch& blocks, FileVerdict* verdict) {
  if (!SeekTo(fd, 0) || !Reserve(m_blockBytes + 1)) return kZorbNoMemory;
  // The text test and the encoding look at the first bytes before the rest is read.
  const std::size_t sample = static_cast<std::size_t>(std::min<std::uint64_t>(size, kTextSampleBytes));
  bool failed = false;
  m_filled = platform::BinaryFile::Read(fd, m_buffer, std::max(sample, std::min(kFirstRead, m_blockBytes)), &failed);
  m_read = m_filled;
  if (failed) {
    *verdict = FileVerdict::Unreadable;
    return kZorbOk;
  }
  if (m_filled < sample) return kZorbFileChanged;
  const auto* start = reinterpret_cast<const unsigned char*>(m_buffer);
  if (TextSampleVerdict(start, sample, m_encoding) != 0) {
    *verdict = FileVerdict::NotText;
    return kZorbOk;
  }
  platform::FileEncoding found =
      platform::TextEncoding::Resolve(std::string_view(m_buffer, m_filled), m_encoding, /*cut=*/true);
  const bool utf16 = IsUtf16(found.encoding);
  m_bigEndian = found.encoding == platform::Encoding::Utf16Be;
  // Without a mark the whole file decides between UTF-8 and CP932. ASCII is
  // the same bytes in both: blocks of it are searched before that is known,
  // and the first block that is not ASCII looks ahead as far as needed, to
  // be read again from there.
  bool undecided = m_encoding == platform::EncodingChoice::Auto && !found.bom;
  if (undecided) found.encoding = platform::Encoding::Cp932;

  std::uint64_t offset = 0;
  std::uint32_t lines = 0;
  bool first = true;
  for (;;) {
    std::size_t cut = 0;
    bool last = false;
    if (const int rc = NextBlock(fd, &cut, &last, utf16)) return rc;
    if (undecided && !IsAscii(reinterpret_cast<const unsigned char*>(m_buffer), cut)) {
      const std::uint64_t blockStart = m_read - m_filled;
      bool utf8 = false;
      if (const int rc = DetectUtf8(fd, &utf8)) return rc;
      found.encoding = utf8 ? platform::Encoding::Utf8 : platform::Encoding::Cp932;
      undecided = false;
      if (!SeekTo(fd, blockStart)) return kZorbReadFailed;
      continue;
    }
    // It ended short of its size: it shrank while it was read.
    if (last && m_read < size) return kZorbFileChanged;
    int rc = kZorbOk;
    if (found.encoding == platform::Encoding::Cp932) {
      // The block's text ends in a zero for the scan: the next line's first
      // byte stands there meanwhile.
      const char next = m_buffer[cut];
      m_buffer[cut] = '\0';
      const auto* text = reinterpret_cast<const unsigned char*>(m_buffer);
      rc = blocks(Block{text, cut, offset, lines, last});
      m_buffer[cut] = next;
      offset += cut;
      lines += CountBreaks(text, cut);
    } else {
      try {
        m_form = platform::TextEncoding::ToCp932(std::string_view(m_buffer, cut),
                                                 platform::FileEncoding{found.encoding, first && found.bom}, m_placeholder);
      } catch (const std::bad_alloc&) {
        return kZorbNoMemory;
      }
      const auto* text = reinterpret_cast<const unsigned char*>(m_form.c_str());
      rc = blocks(Block{text, m_form.size(), offset, lines, last});
      offset += m_form.size();
      lines += CountBreaks(text, m_form.size());
    }
    if (rc != kZorbOk) return rc;
    if (last) return kZorbOk;
    DropBlock(cut);
    first = false;
    if (m_betweenBlocks) m_betweenBlocks();
  }
}

void FileReader::SetFolder(int folder, std::string path) {
  m_folder = folder;
  m_folderPath = std::move(path);
  while (m_folderPath.size() > 1 && m_folderPath.back() == '/') m_folderPath.pop_back();
}

const char* FileReader::Below(const char* path) const {
  const std::size_t n = m_folderPath.size();
  if (m_folder < 0 || n == 0 || std::strncmp(path, m_folderPath.c_str(), n) != 0) return nullptr;
  if (path[n] != '/' && m_folderPath != "/") return nullptr;
  const char* below = path + n;
  while (*below == '/') ++below;
  return *below ? below : nullptr;
}

int FileReader::Read(const char* path, FileVerdict* verdict, const BlockSearch* blocks,
                     const std::uint64_t* listedSize) {
  m_text = nullptr;
  m_length = 0;
  m_form.clear();
  m_size = 0;
  *verdict = FileVerdict::Text;
  if (!path || !*path) return kZorbInvalidCall;
  int fd = -1;
  std::uint64_t size = 0;
  // The listing's size saves asking the file for it again, for files read
  // whole (they are read to their end whatever it says).
  const bool listed = listedSize && (!blocks || *listedSize <= m_blockBytes);
  const platform::BinaryFile::Place place{m_folder, Below(path)};
  switch (platform::BinaryFile::Open(path, &fd, &size, place, listed ? listedSize : nullptr)) {
    case platform::ReadStatus::Ok: break;
    case platform::ReadStatus::NoStatus: return kZorbFileMissing;
    case platform::ReadStatus::NotPermitted: *verdict = FileVerdict::Unreadable; return kZorbOk;
    default: return kZorbCannotOpen;
  }
  OpenFile file(fd);
  m_size = size;
  const int rc = ReadOpen(fd, size, blocks, verdict);
  if (rc != kZorbFileChanged) return rc;
  // It shrank while it was read in blocks: read as it is now, once more.
  *verdict = FileVerdict::Text;
  if (!platform::BinaryFile::SizeOf(fd, &size)) return kZorbFileMissing;
  m_size = size;
  if (!SeekTo(fd, 0)) return kZorbReadFailed;
  return ReadOpen(fd, size, blocks, verdict);
}

int FileReader::ReadOpen(int fd, std::uint64_t size, const BlockSearch* blocks, FileVerdict* verdict) {
  if (blocks && size > m_blockBytes) return ReadBlocks(fd, size, *blocks, verdict);
  return ReadWhole(fd, size, verdict);
}

int FileReader::ReadWhole(int fd, std::uint64_t size, FileVerdict* verdict) {
  // The size only sizes the buffer and saves the read that would find the
  // end: a file of /proc says 0 and one of /sys 4096 whatever they hold, and
  // a file may change while it is read.
  if (size > m_lineLimit) return kZorbTooLong;
  const std::size_t hint = static_cast<std::size_t>(size);
  if (!Reserve(hint + 2)) return kZorbTooLong;
  std::size_t got = 0;
  bool end = false;
  // Reads on up to `upTo` bytes, or to the end; false when a read failed.
  auto fill = [&](std::size_t upTo) {
    while (!end && got < upTo) {
      const std::size_t asked = upTo - got;
      bool failed = false;
      const std::size_t r = platform::BinaryFile::ReadOnce(fd, m_buffer + got, asked, &failed);
      if (failed) return false;
      got += r;
      // Fewer bytes than asked, ending where the size said: the end of a
      // regular file, with no read more to say so.
      end = r == 0 || (r < asked && got == size);
    }
    return true;
  };
  // The first read: the text test needs only the start of the file.
  if (!fill(std::min(kFirstRead, m_capacity - 1))) {
    *verdict = FileVerdict::Unreadable;
    return kZorbOk;
  }
  if (got > m_size) m_size = got;
  if (TextSampleVerdict(reinterpret_cast<const unsigned char*>(m_buffer), std::min(got, kTextSampleBytes),
                        m_encoding) != 0) {
    *verdict = FileVerdict::NotText;
    return kZorbOk;
  }
  while (!end) {
    if (got + 1 >= m_capacity) {
      if (got >= m_lineLimit) return kZorbTooLong;
      const std::uint64_t grown = std::min<std::uint64_t>(std::max<std::uint64_t>(std::uint64_t{m_capacity} * 2, size + 2),
                                                          m_lineLimit + 2);
      if (!Grow(static_cast<std::size_t>(grown))) return kZorbTooLong;
    }
    if (!fill(m_capacity - 1)) return kZorbReadFailed;
  }
  if (got > m_lineLimit) return kZorbTooLong;
  if (got > m_size) m_size = got;
  const std::size_t length = got;
  m_buffer[length] = '\0';

  const std::string_view bytes(m_buffer, length);
  const platform::FileEncoding found = platform::TextEncoding::Resolve(bytes, m_encoding);
  if (found.encoding == platform::Encoding::Cp932) {
    m_text = reinterpret_cast<const unsigned char*>(m_buffer);
    m_length = static_cast<std::uint32_t>(length);
    return kZorbOk;
  }
  try {
    m_form = platform::TextEncoding::ToCp932(bytes, found, m_placeholder);
  } catch (const std::bad_alloc&) {
    return kZorbNoMemory;
  }
  if (m_form.size() > m_lineLimit) return kZorbTooLong;
  m_text = reinterpret_cast<const unsigned char*>(m_form.c_str());
  m_length = static_cast<std::uint32_t>(m_form.size());
  return kZorbOk;
}
