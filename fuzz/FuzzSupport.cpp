#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "framework/MessageBox.h"
#include "platform/TempFile.h"

namespace fuzz {

std::string_view Input::Take(std::size_t n) {
  if (n > m_size - m_pos) n = m_size - m_pos;
  std::string_view out(reinterpret_cast<const char*>(m_data + m_pos), n);
  m_pos += n;
  return out;
}

const std::string& ScratchPath(int which) {
  static std::string paths[4];
  std::string& p = paths[which & 3];
  if (p.empty()) {
    p = platform::TempFile::Create("kfz");
    std::atexit([] {
      for (const std::string& s : paths)
        if (!s.empty()) std::remove(s.c_str());
    });
  }
  return p;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void InstallQuietResponder() {
  static bool done = false;
  if (done) return;
  done = true;
  SetMessageResponder([](const std::string&, unsigned) { return IDOK; });
}

void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  for (unsigned char c : detail.substr(0, 400)) std::fprintf(stderr, "%02X ", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace fuzz
