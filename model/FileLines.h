#pragma once
// A searched file's lines as the search saw them: its CP932 form (each file
// in its own encoding, or the one the user chose), split where the search
// counts line breaks (CR, LF, or a CR LF / LF CR pair). For the listing's
// context lines, the JSON view's whole lines and the call rule's later lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"

class FileLines {
 public:
  FileLines() = default;
  FileLines(const FileLines&) = delete;
  FileLines& operator=(const FileLines&) = delete;
  ~FileLines();

  // path in CP932. False when the file cannot be read now (no lines then).
  bool Load(const std::string& path, platform::EncodingChoice encoding);
  // Line number (1-based) in CP932, empty beyond the last.
  std::string_view Line(std::uint32_t number) const;
  std::uint32_t Count() const { return static_cast<std::uint32_t>(m_starts.size()); }

 private:
  char* m_buffer = nullptr;
  std::uint32_t m_length = 0;
  std::vector<std::uint32_t> m_starts, m_ends;
};
