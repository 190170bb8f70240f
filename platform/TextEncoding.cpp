/*
 * Converts a file's bytes among three views: their own encoding, the CP932 form the engine
 * searches, and UTF-16 text for an editor; it also maps columns between those views. Every
 * byte-side function walks the bytes through NextUnit, so decoding, conversion and column mapping
 * agree on where each character starts. FormLength and IndexLength turn one unit into its CP932
 * byte count and its UTF-16 unit count. Text-side functions walk code points with NextCodePoint
 * and TextFormLength, which must give the same counts for the text Decode produced. Undecodable
 * bytes become characters at kEscapeBase plus the byte, and Encode writes them back as that byte.
 */
#include "platform/TextEncoding.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "platform/CodePage.h"
#include "platform/LeadByte.h"

namespace platform {
namespace {

// An escape is kEscapeBase plus the byte it stands for; subtracting the base gives the byte back.
constexpr char32_t kEscapeBase = CodePage::kEscapeBase;
// No mark is a prefix of another, so the order in which Detect tests them does not matter.
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char kUtf16LeMark[] = {0xFF, 0xFE};
constexpr unsigned char kUtf16BeMark[] = {0xFE, 0xFF};

struct NamedChoice {
  EncodingChoice choice;
  const char* name;
};
// Every name is lowercase, because ParseChoice lowers only the name it is given before comparing.
constexpr NamedChoice kChoiceNames[] = {
    {EncodingChoice::Auto, "auto"},         {EncodingChoice::Cp932, "cp932"},
    {EncodingChoice::Utf8, "utf-8"},        {EncodingChoice::Utf16Le, "utf-16le"},
    {EncodingChoice::Utf16Be, "utf-16be"},
};

bool StartsWith(std::string_view bytes, const unsigned char* mark, std::size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), mark, n) == 0;
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Length of the valid UTF-8 sequence at p (n >= 1 bytes available), its value
// in *c; 0 when the bytes start no valid sequence.
std::size_t Utf8Sequence(const unsigned char* p, std::size_t n, char32_t* c) {
  unsigned char b = p[0];
  if (b < 0x80) {
    *c = b;
    return 1;
  }
  std::size_t len;
  char32_t value, least;
  // C0 and C1 could only start overlong two-byte forms, so two-byte leads start at C2; F4 is the
  // highest lead that can stay at or under U+10FFFF.
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, value = b & 0x1F, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, value = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, value = b & 0x07, least = 0x10000;
  } else {
    return 0;  // a continuation byte, C0, C1 or F5-FF
  }
  // A sequence cut off by the end of the data counts as invalid here; IsCutUtf8 tells the caller
  // whether it was merely cut.
  if (n < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (p[k] & 0x3F);
  }
  // Example: E3 81 82 builds 3, then 0xC1, then 0x3042, which is at least 0x800 and is kept with
  // length 3; E0 80 80 builds 0, an overlong form, and fails.
  if (value < least || value > 0x10FFFF || IsSurrogate(value)) return 0;
  *c = value;
  return len;
}

// Whether the n bytes at p (fewer than a whole sequence) start a UTF-8
// sequence that more bytes could complete.
bool IsCutUtf8(const unsigned char* p, std::size_t n) {
  // The lead gives the full length as in Utf8Sequence; an invalid lead gives 0, so n >= len
  // returns false. Example: E3 81 as the last two bytes has n 2 < 3 and a continuation byte, so it
  // is a cut sequence.
  std::size_t len = p[0] >= 0xC2 && p[0] <= 0xDF ? 2 : (p[0] & 0xF0) == 0xE0 ? 3 : p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : 0;
  if (n >= len) return false;
  for (std::size_t k = 1; k < n; ++k)
    if ((p[k] & 0xC0) != 0x80) return false;
  return true;
}

// Characters a text editor's document cannot hold as text: Qt's takes the
// paragraph separator and its two frame marks for breaks between blocks and
// saves them as line ends. They are read as escapes of their bytes instead.
bool IsEditorBreak(char32_t c) { return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1; }

char16_t Utf16Unit(const unsigned char* p, Encoding encoding) {
  // Example: bytes 42 30 give 0x3042 in little-endian order and 0x4230 in big-endian order.
  return encoding == Encoding::Utf16Le ? static_cast<char16_t>(p[0] | p[1] << 8)
                                       : static_cast<char16_t>(p[0] << 8 | p[1]);
}

// One step of the walk over a file's bytes: `bytes` taken; either one
// character `c`, or (escaped) one escape per byte taken.
struct Unit {
  std::size_t bytes;
  char32_t c;
  bool escaped;
};

Unit NextUnit(const unsigned char* p, std::size_t n, Encoding encoding) {
  char32_t c = 0;
  switch (encoding) {
    case Encoding::Cp932: {
      std::size_t len = CodePage::DecodeChar(p, n, &c);
      // A character flagged here keeps DecodeChar's length and becomes one escape per byte it
      // took.
      return {len, c, CodePage::IsEscape(c) || IsEditorBreak(c)};
    }
    case Encoding::Utf8: {
      std::size_t len = Utf8Sequence(p, n, &c);
      // Invalid input advances by one byte only, so the next byte is tried as a fresh start; a
      // broken three-byte sequence can become up to three escapes.
      if (len == 0 || CodePage::IsEscape(c) || IsEditorBreak(c)) return {1, 0, true};
      return {len, c, false};
    }
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
      // An odd last byte cannot form a code unit and becomes one escape.
      if (n < 2) return {1, 0, true};
      char16_t u = Utf16Unit(p, encoding);
      // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes
      // in one unit.
      if (u >= 0xD800 && u <= 0xDBFF && n >= 4) {
        char16_t v = Utf16Unit(p + 2, encoding);
        if (v >= 0xDC00 && v <= 0xDFFF)
          return {4, static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00)), false};
      }
      // An unpaired surrogate of either half becomes two escapes, one per byte.
      if (IsSurrogate(u) || CodePage::IsEscape(u) || IsEditorBreak(u)) return {2, 0, true};
      return {2, u, false};
    }
  }
  // Reached only for a value outside the enumeration; taking one byte keeps the walk moving.
  return {1, 0, true};
}

// The engine's form of a character of a UTF-8 or UTF-16 file: its CP932 bytes
// in out, or 0 when it has none. A one-byte form that is a lead byte (none in
// glibc's table) would pair with what follows, so it counts as none.
std::size_t EngineForm(char32_t c, char out[2]) {
  if (CodePage::IsEscape(c)) return 0;
  std::size_t len = CodePage::EncodeChar(c, out);
  if (len == 1 && IsLeadByte(static_cast<unsigned char>(out[0]))) return 0;
  return len;
}

std::size_t EngineFormLength(char32_t c) {
  char form[2];
  std::size_t len = EngineForm(c, form);
  // A character without a form counts two bytes, the length of the two-byte placeholder ToCp932
  // writes for it.
  return len ? len : 2;
}

// Bytes of a unit's CP932 form.
std::size_t FormLength(const Unit& u, Encoding encoding) {
  // In CP932 the engine's text is the file's bytes, so a unit's form is its own bytes; elsewhere
  // each escaped byte becomes one two-byte placeholder. Example: a lone UTF-16 surrogate is 2
  // bytes and takes 4 columns.
  if (encoding == Encoding::Cp932) return u.bytes;
  return u.escaped ? 2 * u.bytes : EngineFormLength(u.c);
}

// UTF-16 code units of a unit.
std::size_t IndexLength(const Unit& u) {
  // Decode writes one escape per byte, so an escaped unit takes as many code units as bytes.
  if (u.escaped) return u.bytes;
  return u.c >= 0x10000 ? 2 : 1;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  // Example: 0x1F600 less 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
  // 0xDE00.
  if (c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

// Next code point of UTF-16 text at i: a surrogate pair, or one code unit
// (a lone surrogate stays what it is). Advances i.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
  char32_t u = text[i++];
  if (u >= 0xD800 && u <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
    return 0x10000 + ((u - 0xD800) << 10) + (text[i++] - 0xDC00);
  return u;
}

// CP932 form length of one decoded character of a file in `encoding`.
std::size_t TextFormLength(char32_t c, Encoding encoding) {
  // Must count what ToCp932 of decoded text writes: for UTF-8 and UTF-16 an escape or a character
  // without a form is a two-byte placeholder; for CP932 an escape is its single byte, and a
  // character without a form is the single "?".
  if (encoding != Encoding::Cp932) return EngineFormLength(c);
  char form[2];
  if (CodePage::IsEscape(c)) return 1;
  std::size_t len = CodePage::EncodeChar(c, form);
  return len ? len : 1;  // "?"
}

void AppendUtf16Unit(std::string& out, char16_t u, Encoding encoding) {
  // Writes the unit's bytes in the file's byte order, the inverse of Utf16Unit.
  char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
  if (encoding == Encoding::Utf16Le) {
    out += lo;
    out += hi;
  } else {
    out += hi;
    out += lo;
  }
}

const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

std::string_view WithoutMark(std::string_view bytes, FileEncoding encoding) {
  std::size_t mark = TextEncoding::BomLength(encoding);
  // With fewer bytes than the mark, nothing is dropped.
  return bytes.size() >= mark ? bytes.substr(mark) : bytes;
}

}  // namespace

bool TextEncoding::ParseChoice(std::string_view name, EncodingChoice* choice) {
  for (const NamedChoice& entry : kChoiceNames) {
    std::string_view known = entry.name;
    // Comparing lengths first keeps a prefix such as "utf" from matching; only A to Z is lowered,
    // so every other byte must match exactly.
    if (known.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < known.size() && same; ++i) {
      char c = name[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == known[i];
    }
    if (same) {
      *choice = entry.choice;
      return true;
    }
  }
  return false;
}

const char* TextEncoding::ChoiceName(EncodingChoice choice) {
  for (const NamedChoice& entry : kChoiceNames)
    if (entry.choice == choice) return entry.name;
  // A value missing from the table falls back to "auto".
  return "auto";
}

FileEncoding TextEncoding::Detect(std::string_view bytes, bool cut) {
  // A mark decides the encoding by itself; the rest of the bytes is not examined.
  if (StartsWith(bytes, kUtf16LeMark, 2)) return {Encoding::Utf16Le, true};
  if (StartsWith(bytes, kUtf16BeMark, 2)) return {Encoding::Utf16Be, true};
  if (StartsWith(bytes, kUtf8Mark, 3)) return {Encoding::Utf8, true};
  const unsigned char* p = Bytes(bytes);
  const std::size_t n = bytes.size();
  bool multiByte = false;
  std::size_t i = 0;
  while (i < n) {
    // ASCII runs 32, then eight bytes at a time.
    while (i + 32 <= n) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
      // The mask has one bit for each byte whose top bit is set, so zero means all 32 bytes are
      // ASCII; otherwise the eight-byte and single-byte checks take over.
      if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) break;
      i += 32;
    }
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      // The same test on eight bytes at once: any byte at 0x80 or above ends the run.
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    // An ASCII byte left over after the word loops is stepped over on its own, and the outer loop
    // goes back to the fast runs.
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    std::size_t len = Utf8Sequence(p + i, n - i, &c);
    // With cut, a sequence ended only by the sample's end stops the scan, and the result follows
    // from what was seen. Example: ASCII, then C3 A9, then a lone E3 at the end gives UTF-8.
    if (len == 0 && cut && IsCutUtf8(p + i, n - i)) break;
    // One invalid sequence makes the whole file CP932, even after valid multi-byte ones.
    if (len == 0) return {Encoding::Cp932, false};
    multiByte = true;
    i += len;
  }
  // Bytes that are all ASCII give CP932 without a mark.
  return {multiByte ? Encoding::Utf8 : Encoding::Cp932, false};
}

FileEncoding TextEncoding::Resolve(std::string_view bytes, EncodingChoice choice, bool cut) {
  switch (choice) {
    case EncodingChoice::Auto: return Detect(bytes, cut);
    case EncodingChoice::Cp932: return {Encoding::Cp932, false};
    // A forced encoding sets bom only when its mark is really there, so WithoutMark drops nothing
    // otherwise.
    case EncodingChoice::Utf8: return {Encoding::Utf8, StartsWith(bytes, kUtf8Mark, 3)};
    case EncodingChoice::Utf16Le: return {Encoding::Utf16Le, StartsWith(bytes, kUtf16LeMark, 2)};
    case EncodingChoice::Utf16Be: return {Encoding::Utf16Be, StartsWith(bytes, kUtf16BeMark, 2)};
  }
  return Detect(bytes, cut);
}

std::size_t TextEncoding::BomLength(FileEncoding encoding) {
  if (!encoding.bom) return 0;
  switch (encoding.encoding) {
    // CP932 has no mark, so even a set bom flag gives zero.
    case Encoding::Cp932: return 0;
    case Encoding::Utf8: return 3;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: return 2;
  }
  return 0;
}

std::string TextEncoding::ToCp932(std::string_view bytes, FileEncoding encoding, std::string_view placeholder) {
  // Detect and Resolve never give CP932 a mark, so the bytes are already the engine's text.
  if (encoding.encoding == Encoding::Cp932) return std::string(bytes);
  std::string_view body = WithoutMark(bytes, encoding);
  const unsigned char* p = Bytes(body);
  const std::size_t n = body.size();
  std::string out;
  out.reserve(n + n / 4);
  for (std::size_t i = 0; i < n;) {
    // Only UTF-8 shares its ASCII bytes with CP932; UTF-16 always goes unit by unit.
    if (encoding.encoding == Encoding::Utf8 && p[i] < 0x80) {
      // ASCII is the same bytes in CP932: copied in runs, eight bytes at a time.
      std::size_t run = i + 1;
      // The run starts after the known ASCII byte at i, jumps eight bytes while none has its top
      // bit set, then finishes byte by byte.
      while (run + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, p + run, 8);
        if (word & 0x8080808080808080ull) break;
        run += 8;
      }
      while (run < n && p[run] < 0x80) ++run;
      out.append(body.data() + i, run - i);
      i = run;
      continue;
    }
    Unit u = NextUnit(p + i, n - i, encoding.encoding);
    i += u.bytes;
    char form[2];
    // Escaped units skip EngineForm, so an escape's value can never turn into a real CP932
    // character.
    std::size_t len = u.escaped ? 0 : EngineForm(u.c, form);
    if (len != 0) {
      out.append(form, len);
    } else {
      // An escaped unit gives one placeholder per byte and a character without a form gives one,
      // the counts FormLength uses for columns. Example: an invalid UTF-8 byte FF gives one
      // two-byte placeholder.
      for (std::size_t k = 0; k < (u.escaped ? u.bytes : 1); ++k) out += placeholder;
    }
  }
  return out;
}

std::string TextEncoding::ToCp932(std::u16string_view text, Encoding encoding, std::string_view placeholder) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = NextCodePoint(text, i);
    char form[2];
    if (encoding == Encoding::Cp932) {
      // For a CP932 file an escape gives back the original byte, the same byte ToCp932 of the file
      // kept unchanged.
      if (CodePage::IsEscape(c)) {
        out += static_cast<char>(c - kEscapeBase);
      } else {
        std::size_t len = CodePage::EncodeChar(c, form);
        if (len)
          out.append(form, len);
        else
          out += '?';
      }
      continue;
    }
    // EngineForm returns 0 for an escape, so escapes and characters without a form both get the
    // placeholder.
    std::size_t len = EngineForm(c, form);
    if (len)
      out.append(form, len);
    else
      out += placeholder;
  }
  return out;
}

std::u16string TextEncoding::Decode(std::string_view bytes, FileEncoding encoding) {
  std::string_view body = WithoutMark(bytes, encoding);
  const unsigned char* p = Bytes(body);
  const std::size_t n = body.size();
  std::u16string out;
  // CP932 and UTF-8 give at most one code unit per byte; UTF-16 gives one per two bytes, plus one
  // for an odd last byte.
  out.reserve(encoding.encoding == Encoding::Cp932 || encoding.encoding == Encoding::Utf8 ? n : n / 2 + 1);
  for (std::size_t i = 0; i < n;) {
    Unit u = NextUnit(p + i, n - i, encoding.encoding);
    if (u.escaped) {
      // Each byte becomes its own escape, so Encode can write the bytes back one for one.
      for (std::size_t k = 0; k < u.bytes; ++k) out += static_cast<char16_t>(kEscapeBase + p[i + k]);
    } else {
      AppendUtf16(out, u.c);
    }
    i += u.bytes;
  }
  return out;
}

std::string TextEncoding::Encode(std::u16string_view text, FileEncoding encoding, bool* complete) {
  bool all = true;
  std::string out;
  switch (encoding.encoding) {
    case Encoding::Cp932: {
      std::u32string wide;
      wide.reserve(text.size());
      for (std::size_t i = 0; i < text.size();) wide += NextCodePoint(text, i);
      // FromUnicode gets whole code points and reports through all whether every one had a form.
      out = CodePage::FromUnicode(wide, &all);
      break;
    }
    case Encoding::Utf8:
      out.reserve(text.size() * 3 + 3);
      if (encoding.bom) out.append(reinterpret_cast<const char*>(kUtf8Mark), 3);
      for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        // An escape is written as its raw byte, which is how undecodable bytes come back
        // unchanged.
        if (CodePage::IsEscape(c)) {
          out += static_cast<char>(c - kEscapeBase);
        } else if (IsSurrogate(c)) {
          // A lone surrogate has no UTF-8 form; U+FFFD keeps the output valid and marks the result
          // incomplete.
          CodePage::AppendUtf8(out, 0xFFFD);
          all = false;
        } else {
          CodePage::AppendUtf8(out, c);
        }
      }
      break;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
      out.reserve(text.size() * 2 + 2);
      if (encoding.bom)
        out.append(reinterpret_cast<const char*>(
                       encoding.encoding == Encoding::Utf16Le ? kUtf16LeMark : kUtf16BeMark),
                   2);
      // Code units pass through as they are, pairs and lone surrogates alike; an escape is one raw
      // byte, matching Decode's one escape per byte.
      for (char16_t u : text) {
        if (CodePage::IsEscape(u))
          out += static_cast<char>(u - kEscapeBase);
        else
          AppendUtf16Unit(out, u, encoding.encoding);
      }
      break;
  }
  if (complete) *complete = all;
  return out;
}

std::size_t TextEncoding::Cp932ColumnToIndex(std::string_view lineBytes, Encoding encoding,
                                             std::size_t column) {
  const unsigned char* p = Bytes(lineBytes);
  std::size_t col = 0, index = 0;
  for (std::size_t i = 0; i < lineBytes.size();) {
    Unit u = NextUnit(p + i, lineBytes.size() - i, encoding);
    std::size_t form = FormLength(u, encoding);
    // The column falls inside this unit. Example: a lone UTF-16 surrogate at column 10 and index 5
    // has form 4 over 2 bytes, so column 12 gives 5 + 2 / 2 = 6, its second escape.
    if (column < col + form) {
      // Inside a run of escapes each byte is a character of its own.
      return u.escaped ? index + (column - col) / (form / u.bytes) : index;
    }
    col += form;
    index += IndexLength(u);
    i += u.bytes;
  }
  // A column at or past the end gives the line's length in code units.
  return index;
}

std::size_t TextEncoding::IndexToCp932Column(std::string_view lineBytes, Encoding encoding,
                                             std::size_t index) {
  const unsigned char* p = Bytes(lineBytes);
  std::size_t col = 0, at = 0;
  for (std::size_t i = 0; i < lineBytes.size();) {
    Unit u = NextUnit(p + i, lineBytes.size() - i, encoding);
    std::size_t length = IndexLength(u);
    std::size_t form = FormLength(u, encoding);
    // Inside an escaped run the index picks one escape, scaled by each escape's form. Example:
    // index 6 in the surrogate run above gives 10 + 1 * 2 = 12.
    if (index < at + length) return u.escaped ? col + (index - at) * (form / u.bytes) : col;
    col += form;
    at += length;
    i += u.bytes;
  }
  return col;
}

std::size_t TextEncoding::Cp932ColumnToIndex(std::u16string_view text, Encoding encoding,
                                             std::size_t column) {
  // Starting from the line's start turns the resumable walk into a one-off mapping.
  return AdvanceToColumn(text, encoding, {}, column).index;
}

TextEncoding::LinePosition TextEncoding::AdvanceToColumn(std::u16string_view text, Encoding encoding,
                                                         LinePosition from, std::size_t column) {
  LinePosition at = from;
  // The walk trusts that from.column is the column of from.index; a mismatched pair shifts every
  // result.
  for (std::size_t i = at.index; i < text.size();) {
    std::size_t form = TextFormLength(NextCodePoint(text, i), encoding);
    // The column lies inside this code point, so the boundary before it is returned. Example: a
    // character with a two-byte form at column 4 holds column 5, which gives column 4.
    if (column < at.column + form) return at;
    at.column += form;
    // i has already moved past the code point, so the index now counts its one or two units.
    at.index = i;
  }
  return at;
}

bool TextEncoding::CanWrite(std::u16string_view text, Encoding encoding) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = NextCodePoint(text, i);
    char form[2];
    if (encoding == Encoding::Cp932) {
      // In CP932 an escape is the file's own byte and always writes; any other character needs a
      // form.
      if (!CodePage::IsEscape(c) && CodePage::EncodeChar(c, form) == 0) return false;
    } else if (CodePage::IsEscape(c) || (encoding == Encoding::Utf8 && IsSurrogate(c))) {
      return false;
    }
  }
  return true;
}

std::size_t TextEncoding::IndexToCp932Column(std::u16string_view text, Encoding encoding,
                                             std::size_t index) {
  std::size_t col = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t form = TextFormLength(NextCodePoint(text, i), encoding);
    // i is already past the code point, so an index inside it, including the low half of a pair,
    // gives the column where it starts. Example: with "a" followed by a pair, index 2 gives the
    // column just after "a".
    if (index < i) return col;
    col += form;
  }
  // An index at or past the end gives the length of the whole form.
  return col;
}

}  // namespace platform
