/*
 * Turns fuzzer input into choices and keyword option strings, keeps up to four scratch files that
 * are removed at exit, silences message boxes, and reports a failed check as hex bytes before
 * aborting.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "framework/MessageBox.h"
#include "platform/TempFile.h"

namespace fuzz {

std::string_view Input::Take(std::size_t n) {
  // Past the end the view shrinks, down to empty.
  if (n > m_size - m_pos) n = m_size - m_pos;
  std::string_view out(reinterpret_cast<const char*>(m_data + m_pos), n);
  m_pos += n;
  return out;
}

std::string OptionToken(std::uint8_t b) {
  std::string o = "00000000";
  // Worked: b = 8 gives '3' from 8 % 5, bit 3 sets position 1, and 8 / 5 = 1 flips position 5, so
  // "31000100".
  o[0] = static_cast<char>('0' + b % 5);
  for (int i = 1; i <= 5; ++i)
    if (b & (1 << (i + 2))) o[i] = '1';
  if ((b / 5) % 2) o[5] = o[5] == '1' ? '0' : '1';
  return o;
}

const std::string& ScratchPath(int which) {
  static std::string paths[4];
  // Any index maps to one of four slots, each created on first use.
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
