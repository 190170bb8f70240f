#pragma once
// The text of one file as the engine searches it: CP932 bytes followed by
// one terminating zero.
#include <cstdint>
#include <string_view>

#include "platform/TextEncoding.h"

class FileText {
 public:
  FileText() = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  ~FileText() { Release(); }

  const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(m_buffer); }
  std::uint32_t Length() const { return m_length; }
  void Release();
  // Takes over a malloc'd buffer of length + 1 bytes, the last one zero.
  void Adopt(char* buffer, std::uint32_t length);

 private:
  char* m_buffer = nullptr;
  std::uint32_t m_length = 0;
};

// The reading step of every file search, before the search itself: the one
// place where a file becomes the text the engine searches. 0; -1002 for an
// empty path; 1002 no status; 1003 cannot open; -1001 no memory; -1003 short
// read.
// The file is read in the encoding the choice gives it and handed on as its
// CP932 form (ToSearchText); CP932 files stay as they are.
int ReadSearchFile(const char* path, FileText& text, platform::EncodingChoice encoding,
                   std::string_view placeholder = platform::TextEncoding::kPlaceholder);
