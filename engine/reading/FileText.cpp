/*
 * Reads a file whole and hands it on as the engine's CP932 search text. ReadSearchFile takes the
 * malloc'd buffer from BinaryFile::ReadAll, turns its status into an engine result code, and
 * passes the buffer through ToSearchText. On success FileText takes ownership of the buffer and
 * frees it on Release or destruction.
 */
#include "engine/reading/FileText.h"

#include <cstdlib>

#include "engine/reading/SearchEncoding.h"
#include "engine/ResultCode.h"
#include "platform/BinaryFile.h"

namespace {

// Refusal and failure to open share one code here. A status outside the listed cases falls through
// to the read-failed code below.
int ReadStatusCode(platform::ReadStatus status) {
  switch (status) {
    case platform::ReadStatus::Ok: return kZorbOk;
    case platform::ReadStatus::NoStatus: return kZorbFileMissing;
    case platform::ReadStatus::CannotOpen:
    case platform::ReadStatus::NotPermitted: return kZorbCannotOpen;
    case platform::ReadStatus::ShortRead: return kZorbReadFailed;
    case platform::ReadStatus::NoMemory:
    case platform::ReadStatus::TooLarge: return kZorbNoMemory;  // no buffer of that size
  }
  return kZorbReadFailed;
}

}  // namespace

void FileText::Release() {
  std::free(m_buffer);
  m_buffer = nullptr;
  m_length = 0;
}

// Frees any buffer held before taking the new one.
void FileText::Adopt(char* buffer, std::uint32_t length) {
  Release();
  m_buffer = buffer;
  m_length = length;
}

int ReadSearchFile(const char* path, FileText& text, platform::EncodingChoice encoding,
                   std::string_view placeholder) {
  // Emptied first, so every failing return below leaves the text empty.
  text.Release();
  if (!path || !*path) return kZorbInvalidCall;
  char* buffer = nullptr;
  std::uint32_t length = 0;
  int rc = ReadStatusCode(platform::BinaryFile::ReadAll(path, &buffer, &length));
  // A failing ToSearchText leaves the buffer as ReadAll gave it, so the single free below covers a
  // failure at either step.
  if (rc == kZorbOk) rc = ToSearchText(&buffer, &length, encoding, placeholder);
  if (rc == kZorbOk)
    text.Adopt(buffer, length);
  else
    std::free(buffer);
  return rc;
}
