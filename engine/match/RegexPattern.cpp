#include "engine/match/RegexPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>
#include <utility>

#include "platform/CodePage.h"

std::string RegexLiteralPrefix(const std::string& utf8) {
  static constexpr char kMeta[] = "\\^$.|?*+()[]{}";
  // An alternative at the top level may start with anything.
  int depth = 0;
  bool inClass = false;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\\') {
      ++i;
    } else if (inClass) {
      if (c == ']') inClass = false;
    } else if (c == '[') {
      inClass = true;
      if (i + 1 < utf8.size() && utf8[i + 1] == ']') ++i;  // "[]...]" holds a ']'
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == '|' && depth <= 0) {
      return "";
    }
  }
  std::size_t n = 0;
  while (n < utf8.size() && std::strchr(kMeta, utf8[n]) == nullptr) ++n;
  // A quantifier after the run applies to its last character.
  if (n < utf8.size() && std::strchr("?*+{", utf8[n]) != nullptr) {
    if (n == 0) return "";
    --n;
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  }
  return utf8.substr(0, n);
}

RegexPattern::RegexPattern(RegexPattern&& other) noexcept
    : m_code(std::exchange(other.m_code, nullptr)),
      m_anchored(std::exchange(other.m_anchored, nullptr)),
      m_jit(other.m_jit),
      m_prefix(std::move(other.m_prefix)) {}

RegexPattern& RegexPattern::operator=(RegexPattern&& other) noexcept {
  if (this != &other) {
    pcre2_code_free(m_code);
    pcre2_code_free(m_anchored);
    m_code = std::exchange(other.m_code, nullptr);
    m_anchored = std::exchange(other.m_anchored, nullptr);
    m_jit = other.m_jit;
    m_prefix = std::move(other.m_prefix);
  }
  return *this;
}

RegexPattern::~RegexPattern() {
  pcre2_code_free(m_code);
  pcre2_code_free(m_anchored);
}

bool RegexPattern::Compile(const std::string& cp932, bool ignoreCase, std::string* message,
                           std::uint32_t* offset) {
  pcre2_code_free(m_code);
  pcre2_code_free(m_anchored);
  m_code = m_anchored = nullptr;
  m_jit = false;
  m_prefix.clear();
  // Converted first, so that a trail byte such as '\' or '|' stays part of its character.
  const std::string utf8 = platform::CodePage::ToUtf8(cp932);
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  if (!context) {
    if (message) *message = "out of memory";
    return false;
  }
  // Lines end at CR, LF or CR LF, as the rows do: '.', '^' and '$' keep to one line.
  pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
  std::uint32_t options = PCRE2_UTF | PCRE2_MULTILINE;
  if (ignoreCase) options |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), options, &error, &errorOffset,
                         context);
  // Caseless matching would need a caseless search for the prefix.
  if (m_code && !ignoreCase) {
    std::string prefix = RegexLiteralPrefix(utf8);
    if (!prefix.empty()) {
      int anchoredError = 0;
      PCRE2_SIZE anchoredOffset = 0;
      m_anchored = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), options | PCRE2_ANCHORED,
                                 &anchoredError, &anchoredOffset, context);
      if (m_anchored && pcre2_jit_compile(m_anchored, PCRE2_JIT_COMPLETE) == 0) {
        m_prefix = std::move(prefix);
      } else {
        pcre2_code_free(m_anchored);
        m_anchored = nullptr;
      }
    }
  }
  pcre2_compile_context_free(context);
  if (!m_code) {
    if (message) {
      PCRE2_UCHAR text[256];
      int n = pcre2_get_error_message(error, text, sizeof text);
      *message = n > 0 ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n))
                       : "error " + std::to_string(error);
    }
    if (offset) {
      std::uint32_t chars = 0;
      for (PCRE2_SIZE i = 0; i < errorOffset && i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++chars;
      *offset = chars;
    }
    return false;
  }
  // Without the JIT (a platform that lacks it) the interpreter gives the same matches.
  m_jit = pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE) == 0;
  return true;
}
