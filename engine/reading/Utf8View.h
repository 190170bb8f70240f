#pragma once
// The UTF-8 form of a CP932 text for the pattern matcher, with the way back
// from its offsets to the CP932 bytes. Each CP932 character (as the code
// page decodes it; a byte that does not decode is one escape character)
// becomes one UTF-8 character, so a match found in the UTF-8 form always
// maps back to whole CP932 characters. ASCII text is used in place.
#include <cstdint>
#include <string>
#include <vector>

class Utf8View {
 public:
  void Assign(const unsigned char* text, std::uint32_t length);

  const unsigned char* Data() const { return m_ascii ? m_text : reinterpret_cast<const unsigned char*>(m_utf8.data()); }
  std::uint32_t Size() const { return m_ascii ? m_length : static_cast<std::uint32_t>(m_utf8.size()); }
  bool Ascii() const { return m_ascii; }

  // The CP932 offset of the character that starts at a UTF-8 offset (the
  // text's length for the end).
  std::uint32_t ToCp932(std::uint32_t utf8Offset) const { return m_ascii ? utf8Offset : Back(utf8Offset); }

 private:
  // Where the two offsets move apart: after each non-ASCII character. In
  // between, both step one byte per character.
  struct Mark {
    std::uint32_t utf8;
    std::uint32_t cp932;
  };
  std::uint32_t Back(std::uint32_t utf8Offset) const;

  const unsigned char* m_text = nullptr;
  std::uint32_t m_length = 0;
  bool m_ascii = true;
  std::string m_utf8;
  std::vector<Mark> m_marks;  // in text order, starting with {0, 0}
};
