#pragma once
// One worker's reading of the files it searches: each file is opened and read
// once, its start decides whether it is a text file at all, and the buffer is
// kept from file to file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/TextEncoding.h"

// What the start of a file said about searching it.
enum class FileVerdict : unsigned char {
  Text,
  NotText,     // binary (or empty): left out
  Unreadable,  // its permissions refuse this user, or its start could not be read
};

class FileReader {
 public:
  explicit FileReader(platform::EncodingChoice encoding) : m_encoding(encoding) {}
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();

  // Reads the file at path. 0 with *verdict Text: Bytes() holds the file's
  // CP932 text (ToSearchText) and one zero byte after it. 0 with another
  // verdict: nothing to search. Otherwise a result code: 1002 no status,
  // 1003 cannot open, -1001 no memory (or 4 GiB and more), -1003 short read.
  // A binary file is read no further than its start.
  int Read(const char* path, FileVerdict* verdict);

  const unsigned char* Bytes() const { return m_text; }
  std::uint32_t Length() const { return m_length; }

 private:
  bool Reserve(std::size_t bytes);

  platform::EncodingChoice m_encoding;
  char* m_buffer = nullptr;  // malloc'd, kept for the next file
  std::size_t m_capacity = 0;
  std::string m_form;  // a UTF-8 or UTF-16 file's CP932 form
  const unsigned char* m_text = nullptr;
  std::uint32_t m_length = 0;
};
