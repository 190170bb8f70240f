#pragma once
// One keyword's regular expression, compiled once (PCRE2, UTF mode, with the
// JIT when the platform has it) and then only read, on any number of threads.
#include <cstdint>
#include <string>

struct pcre2_real_code_8;

class RegexPattern {
 public:
  RegexPattern() = default;
  RegexPattern(const RegexPattern&) = delete;
  RegexPattern& operator=(const RegexPattern&) = delete;
  RegexPattern(RegexPattern&& other) noexcept;
  RegexPattern& operator=(RegexPattern&& other) noexcept;
  ~RegexPattern();

  // Compiles a CP932 pattern. On failure returns false with PCRE2's message
  // and the offset, in characters of the pattern, where it stopped.
  bool Compile(const std::string& cp932, bool ignoreCase, std::string* message = nullptr,
               std::uint32_t* offset = nullptr);

  pcre2_real_code_8* Code() const { return m_code; }
  bool Jit() const { return m_jit; }
  // Text (UTF-8) every match starts with, or "": the matcher then looks for
  // it first and tries the anchored form only where it stands.
  const std::string& Prefix() const { return m_prefix; }
  pcre2_real_code_8* AnchoredCode() const { return m_anchored; }

 private:
  pcre2_real_code_8* m_code = nullptr;
  pcre2_real_code_8* m_anchored = nullptr;
  bool m_jit = false;
  std::string m_prefix;
};

// The literal text every match of a UTF-8 pattern starts with ("" when the
// pattern does not begin with one, or has an alternative at its top level).
std::string RegexLiteralPrefix(const std::string& utf8);
