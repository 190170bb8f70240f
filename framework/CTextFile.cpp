/*
 * Wraps a C stdio file for reading lines and writing bytes. It remembers the first write or close
 * failure and its errno, so Close can report it. getline's buffer is reused across reads and freed
 * in the destructor.
 */
#include "framework/CTextFile.h"

#include <cerrno>
#include <cstdlib>
#include <sys/types.h>

CTextFile::~CTextFile() {
  Close();
  std::free(m_buffer);
}

bool CTextFile::Open(const std::string& path, Mode mode, int* error) {
  Close();
  m_failed = false;
  m_error = 0;
  // The "e" flag asks for close-on-exec where the C library supports it.
  m_file = std::fopen(path.c_str(), mode == modeRead ? "rbe" : "wbe");
  if (!m_file) {
    *error = errno;
    return false;
  }
  return true;
}

bool CTextFile::ReadLine(std::string& line) {
  line.clear();
  if (!m_file) return false;
  errno = 0;
  // getline grows m_buffer as needed. A negative result means end of file or an error, and ferror
  // tells the two apart.
  ssize_t n = ::getline(&m_buffer, &m_capacity, m_file);
  if (n < 0) {
    if (std::ferror(m_file)) {
      m_failed = true;
      m_error = errno;
    }
    return false;
  }
  std::size_t length = static_cast<std::size_t>(n);
  // Stripping a trailing newline and then a carriage return turns both LF and CRLF endings into
  // the bare line.
  if (length > 0 && m_buffer[length - 1] == '\n') --length;
  if (length > 0 && m_buffer[length - 1] == '\r') --length;
  line.assign(m_buffer, length);
  return true;
}

bool CTextFile::Write(std::string_view bytes) {
  if (!m_file) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
    // Only the first failure's errno is kept.
    if (!m_failed) m_error = errno;
    m_failed = true;
  }
  return !m_failed;
}

bool CTextFile::Close(int* error) {
  if (!m_file) return !m_failed;
  if (std::fclose(m_file) != 0 && !m_failed) {
    m_failed = true;
    m_error = errno;
  }
  m_file = nullptr;
  if (m_failed && error) *error = m_error;
  return !m_failed;
}
