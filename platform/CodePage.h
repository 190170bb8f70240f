#pragma once
// CP932 <-> Unicode at the boundary between byte strings and displayed text.
// Lossless: a byte that does not decode, or whose character would not encode
// back to the same bytes, becomes U+F700 + byte and encodes back to that byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class CodePage {
 public:
  static constexpr char32_t kEscapeBase = 0xF700;

  static constexpr bool IsEscape(char32_t c) { return c >= kEscapeBase && c <= kEscapeBase + 0xFF; }

  // One character of CP932 text at p (n >= 1 bytes available): stores its
  // character (an escape when the bytes do not decode) and returns 1 or 2, the
  // bytes it takes.
  static std::size_t DecodeChar(const unsigned char* p, std::size_t n, char32_t* c);
  // The CP932 form of one character: writes 1 or 2 bytes to out and returns
  // their count, or returns 0 when the character has none. Escapes are not
  // special here.
  static std::size_t EncodeChar(char32_t c, char out[2]);

  static std::u32string ToUnicode(std::string_view cp932);
  // Characters with no CP932 form become '?'; *complete tells whether any did.
  static std::string FromUnicode(std::u32string_view text, bool* complete = nullptr);

  static std::string ToUtf8(std::string_view cp932);
  static std::string FromUtf8(std::string_view utf8, bool* complete = nullptr);

  static std::string Utf32ToUtf8(std::u32string_view text);
  // Appends the UTF-8 form of one character.
  static void AppendUtf8(std::string& out, char32_t c);
  // Malformed UTF-8 sequences decode to U+FFFD.
  static std::u32string Utf8ToUtf32(std::string_view utf8);
};

}  // namespace platform
