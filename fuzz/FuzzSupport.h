#pragma once
// Shared by the fuzz targets: reading the input as a stream of choices, a
// scratch file per process, a message-box responder that answers OK, and a
// check that aborts (so libFuzzer and the seed replay both report it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  // Up to n bytes.
  std::string_view Take(std::size_t n);
  std::string_view Rest() { return Take(m_size - m_pos); }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// A keyword option string of the engine (report word, case, width, whole
// words, comments, wildcards) chosen by one input byte.
std::string OptionToken(std::uint8_t b);

// A scratch file of this process (the same path every call).
const std::string& ScratchPath(int which = 0);
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// Answers every message box with OK, quietly.
void InstallQuietResponder();

[[noreturn]] void Fail(const char* what, std::string_view detail = {});
inline void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
