#pragma once
// A file read and written line by line in text mode. Reading takes LF and
// CR LF as line ends (files come from both kinds of system); writing writes
// exactly the bytes given, so callers choose their line end.
#include <cstdio>
#include <string>
#include <string_view>

class CTextFile {
 public:
  enum Mode { modeRead, modeCreate };

  CTextFile() = default;
  ~CTextFile();
  CTextFile(const CTextFile&) = delete;
  CTextFile& operator=(const CTextFile&) = delete;

  // path is a file-system path. modeCreate empties an existing file.
  // On failure returns false with errno in *error.
  bool Open(const std::string& path, Mode mode, int* error);

  // The next line without its line end; false at the end of the file or on
  // a read error (ReadFailed then tells which).
  bool ReadLine(std::string& line);
  bool ReadFailed() const { return m_failed; }

  bool Write(std::string_view bytes);
  // Flushes and closes; false with errno in *error when anything written was lost.
  bool Close(int* error = nullptr);

 private:
  std::FILE* m_file = nullptr;
  char* m_buffer = nullptr;  // getline's buffer
  std::size_t m_capacity = 0;
  bool m_failed = false;
  int m_error = 0;
};
