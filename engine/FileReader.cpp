#include "engine/FileReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/ResultCode.h"
#include "engine/ZorbSearch.h"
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
// break is never the second byte of a character. 0 when there is none.
std::size_t LastLineStart(const unsigned char* p, std::size_t n) {
  for (std::size_t i = n; i-- > 1;)
    if (IsBreak(p[i - 1]) && !IsBreak(p[i])) return i;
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

}  // namespace

bool FileReader::SeekTo(int fd, std::uint64_t offset) {
  m_blockLimit = m_blockBytes;
  m_filled = 0;
  m_read = offset;
  m_atEnd = false;
  return platform::BinaryFile::Seek(fd, offset);
}

bool FileReader::NextBlock(int fd, std::size_t* cut, bool* last) {
  for (;;) {
    if (!m_atEnd && m_filled < m_blockLimit) {
      const std::size_t space = m_blockLimit - m_filled;
      const std::size_t got = platform::BinaryFile::Read(fd, m_buffer + m_filled, space);
      m_filled += got;
      m_read += got;
      m_atEnd = got < space;
    }
    if (m_atEnd && m_filled <= m_blockLimit) {
      *cut = m_filled;
      *last = true;
      return true;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(m_buffer);
    if (const std::size_t at = LastLineStart(p, std::min(m_filled, m_blockLimit))) {
      *cut = at;
      *last = false;
      return true;
    }
    // One line fills the whole block: only then does the buffer grow.
    m_blockLimit *= 2;
    if (m_blockLimit + 1 > m_capacity) {
      char* bigger = static_cast<char*>(std::realloc(m_buffer, m_blockLimit + 1));
      if (!bigger) return false;
      m_buffer = bigger;
      m_capacity = m_blockLimit + 1;
    }
  }
}

void FileReader::DropBlock(std::size_t cut) {
  std::memmove(m_buffer, m_buffer + cut, m_filled - cut);
  m_filled -= cut;
}

bool FileReader::DetectUtf8(int fd, bool* utf8) {
  bool multiByte = false;
  for (;;) {
    std::size_t cut = 0;
    bool last = false;
    if (!NextBlock(fd, &cut, &last)) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(m_buffer);
    // A block ends at a line start, so no character is cut in two.
    if (!IsAscii(p, cut)) {
      const std::string_view bytes(m_buffer, cut);
      if (platform::TextEncoding::Detect(bytes).encoding != platform::Encoding::Utf8) {
        *utf8 = false;  // not valid UTF-8 somewhere: CP932 as a whole
        return true;
      }
      multiByte = true;
    }
    if (last) break;
    DropBlock(cut);
  }
  *utf8 = multiByte;
  return true;
}

int FileReader::ReadBlocks(int fd, std::uint64_t size, const BlockSearch& blocks, FileVerdict* verdict,
                           bool* whole) {
  *whole = false;
  if (!SeekTo(fd, 0) || !Reserve(m_blockBytes + 1)) return kZorbNoMemory;
  // The text test and the encoding look at the first bytes before the rest is read.
  const std::size_t sample = static_cast<std::size_t>(std::min<std::uint64_t>(size, kTextSampleBytes));
  m_filled = platform::BinaryFile::Read(fd, m_buffer, std::max(sample, std::min(kFirstRead, m_blockBytes)));
  m_read = m_filled;
  if (m_filled < sample) {
    *verdict = FileVerdict::Unreadable;
    return kZorbOk;
  }
  const auto* start = reinterpret_cast<const unsigned char*>(m_buffer);
  if (TextSampleVerdict(start, sample, m_encoding) != 0) {
    *verdict = FileVerdict::NotText;
    return kZorbOk;
  }
  platform::FileEncoding found =
      platform::TextEncoding::Resolve(std::string_view(m_buffer, m_filled), m_encoding, /*cut=*/true);
  if (found.encoding == platform::Encoding::Utf16Le || found.encoding == platform::Encoding::Utf16Be) {
    *whole = true;
    return kZorbOk;
  }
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
    if (!NextBlock(fd, &cut, &last)) return kZorbNoMemory;
    if (undecided && !IsAscii(reinterpret_cast<const unsigned char*>(m_buffer), cut)) {
      const std::uint64_t blockStart = m_read - m_filled;
      bool utf8 = false;
      if (!DetectUtf8(fd, &utf8)) return kZorbNoMemory;
      found.encoding = utf8 ? platform::Encoding::Utf8 : platform::Encoding::Cp932;
      undecided = false;
      if (!SeekTo(fd, blockStart)) return kZorbReadFailed;
      continue;
    }
    if (last && m_read < size) return kZorbReadFailed;
    int rc = kZorbOk;
    if (found.encoding == platform::Encoding::Cp932) {
      // The block's text ends in a zero for the scan: the next line's first
      // byte stands there meanwhile.
      const char next = m_buffer[cut];
      m_buffer[cut] = '\0';
      const auto* text = reinterpret_cast<const unsigned char*>(m_buffer);
      rc = blocks(Block{text, static_cast<std::uint32_t>(cut), offset, lines});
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
      rc = blocks(Block{text, static_cast<std::uint32_t>(m_form.size()), offset, lines});
      offset += m_form.size();
      lines += CountBreaks(text, m_form.size());
    }
    if (rc != kZorbOk) return rc;
    if (last) return kZorbOk;
    DropBlock(cut);
    first = false;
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
  // whole; a read that comes up short asks after all.
  const bool listed = listedSize && (!blocks || *listedSize <= m_blockBytes);
  const platform::BinaryFile::Place place{m_folder, Below(path)};
  switch (platform::BinaryFile::Open(path, &fd, &size, place, listed ? listedSize : nullptr)) {
    case platform::ReadStatus::Ok: break;
    case platform::ReadStatus::NoStatus: return kZorbFileMissing;
    case platform::ReadStatus::NotPermitted: *verdict = FileVerdict::Unreadable; return kZorbOk;
    default: return kZorbCannotOpen;
  }
  OpenFile file(fd);
  bool changed = false;
  m_size = size;
  const int rc = ReadOpen(fd, size, listed, blocks, verdict, &changed);
  if (!changed) return rc;
  // The file changed since it was listed: read as it is now.
  *verdict = FileVerdict::Text;
  if (!platform::BinaryFile::SizeOf(fd, &size)) return kZorbFileMissing;
  m_size = size;
  if (!SeekTo(fd, 0)) return kZorbReadFailed;
  return ReadOpen(fd, size, false, blocks, verdict, &changed);
}

int FileReader::ReadOpen(int fd, std::uint64_t size, bool listed, const BlockSearch* blocks,
                         FileVerdict* verdict, bool* changed) {
  *changed = false;
  if (blocks && size > m_blockBytes) {
    bool whole = false;
    const int rc = ReadBlocks(fd, size, *blocks, verdict, &whole);
    if (!whole) return rc;
    if (!SeekTo(fd, 0)) return kZorbReadFailed;
  }
  return ReadWhole(fd, size, listed, verdict, changed);
}

int FileReader::ReadWhole(int fd, std::uint64_t size, bool listed, FileVerdict* verdict, bool* changed) {
  *changed = false;
  if (size >= 0xFFFFFFFFull) return kZorbNoMemory;  // no 32-bit length
  const std::size_t length = static_cast<std::size_t>(size);
  // A listed size is checked by asking for one byte more than it promises:
  // in the same read for most files, so no status is needed.
  if (!Reserve(length + 2)) return kZorbNoMemory;

  const std::size_t first = std::min(length, kFirstRead);
  std::size_t got = 0;
  if (listed && first == length) {
    got = platform::BinaryFile::ReadOnce(fd, m_buffer, length + 1);
    if (got != length) {
      *changed = true;
      return kZorbOk;
    }
  } else {
    got = platform::BinaryFile::Read(fd, m_buffer, first);
    if (listed && got < first) {
      *changed = true;
      return kZorbOk;
    }
  }
  const std::size_t sample = std::min(length, kTextSampleBytes);
  if (got < sample) {
    *verdict = FileVerdict::Unreadable;
    return kZorbOk;
  }
  if (TextSampleVerdict(reinterpret_cast<const unsigned char*>(m_buffer), sample, m_encoding) != 0) {
    *verdict = FileVerdict::NotText;
    return kZorbOk;
  }
  if (got < first) return kZorbReadFailed;
  if (first < length) {
    const std::size_t rest = length - first;
    const std::size_t more = platform::BinaryFile::Read(fd, m_buffer + first, rest + (listed ? 1 : 0));
    if (listed && more != rest) {
      *changed = true;
      return kZorbOk;
    }
    if (more < rest) return kZorbReadFailed;
  }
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
  if (m_form.size() >= 0xFFFFFFFFu) return kZorbNoMemory;
  m_text = reinterpret_cast<const unsigned char*>(m_form.c_str());
  m_length = static_cast<std::uint32_t>(m_form.size());
  return kZorbOk;
}
