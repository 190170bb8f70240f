#include "engine/FileReader.h"

#include <algorithm>
#include <cstdlib>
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

int FileReader::Read(const char* path, FileVerdict* verdict) {
  m_text = nullptr;
  m_length = 0;
  m_form.clear();
  *verdict = FileVerdict::Text;
  if (!path || !*path) return kZorbInvalidCall;
  int fd = -1;
  std::uint64_t size = 0;
  switch (platform::BinaryFile::Open(path, &fd, &size)) {
    case platform::ReadStatus::Ok: break;
    case platform::ReadStatus::NoStatus: return kZorbFileMissing;
    case platform::ReadStatus::NotPermitted: *verdict = FileVerdict::Unreadable; return kZorbOk;
    default: return kZorbCannotOpen;
  }
  OpenFile file(fd);
  if (size >= 0xFFFFFFFFull) return kZorbNoMemory;  // no 32-bit length
  const std::size_t length = static_cast<std::size_t>(size);
  if (!Reserve(length + 1)) return kZorbNoMemory;

  const std::size_t first = std::min(length, kFirstRead);
  const std::size_t got = platform::BinaryFile::Read(fd, m_buffer, first);
  const std::size_t sample = std::min(length, kTextSampleBytes);
  if (got < sample) {
    *verdict = FileVerdict::Unreadable;
    return kZorbOk;
  }
  if (TextSampleVerdict(reinterpret_cast<const unsigned char*>(m_buffer), sample, m_encoding) != 0) {
    *verdict = FileVerdict::NotText;
    return kZorbOk;
  }
  if (got < first || platform::BinaryFile::Read(fd, m_buffer + first, length - first) < length - first)
    return kZorbReadFailed;
  m_buffer[length] = '\0';

  const std::string_view bytes(m_buffer, length);
  const platform::FileEncoding found = platform::TextEncoding::Resolve(bytes, m_encoding);
  if (found.encoding == platform::Encoding::Cp932) {
    m_text = reinterpret_cast<const unsigned char*>(m_buffer);
    m_length = static_cast<std::uint32_t>(length);
    return kZorbOk;
  }
  try {
    m_form = platform::TextEncoding::ToCp932(bytes, found);
  } catch (const std::bad_alloc&) {
    return kZorbNoMemory;
  }
  if (m_form.size() >= 0xFFFFFFFFu) return kZorbNoMemory;
  m_text = reinterpret_cast<const unsigned char*>(m_form.c_str());
  m_length = static_cast<std::uint32_t>(m_form.size());
  return kZorbOk;
}
