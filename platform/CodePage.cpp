/*
 * Converts between CP932 bytes, UTF-32 and UTF-8. TheTables builds, once under std::call_once, a
 * decoding table for single bytes and lead/trail pairs and an encoding table for the BMP. It asks
 * iconv about each code and keeps only the codes that encode back to the same bytes. Bytes with no
 * character decode to kEscapeBase plus the byte, and FromUnicode writes values that IsEscape
 * accepts back as that byte. The UTF-8 helpers do not use the tables.
 */
#include "platform/CodePage.h"

#include <array>
#include <iconv.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/LeadByte.h"

namespace platform {
namespace {

// Marks a table slot that has no character. It lies above every Unicode code point, so no decoded
// character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decoding tables built once through iconv, keeping only codes that survive
// the round trip; the encoding map is their inverse.
struct Tables {
  std::array<char32_t, 256> single{};
  std::vector<char32_t> pair;  // [lead * 256 + trail]
  // [character] for the BMP (every CP932 character is there): one byte, or
  // lead << 8 | trail; kNoForm when none. The first code of a character wins.
  std::vector<std::uint16_t> encode;
};

constexpr std::uint16_t kNoForm = 0xFFFF;

void AddForm(Tables& t, char32_t c, std::uint16_t code) {
  // Characters outside the BMP get no form. Single bytes are added before pairs, and pairs in
  // ascending order, so a character keeps its single byte or its lowest pair.
  if (c < t.encode.size() && t.encode[c] == kNoForm) t.encode[c] = code;
}

char32_t DecodeWith(iconv_t cd, const unsigned char* bytes, std::size_t n) {
  // Resets the converter so each code is decoded on its own. The result counts only when all the
  // input is used and exactly one character comes out.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[2] = {static_cast<char>(bytes[0]), n > 1 ? static_cast<char>(bytes[1]) : '\0'};
  char32_t out[4] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = n, outLeft = sizeof(out);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) return kInvalid;
  if (inLeft != 0 || sizeof(out) - outLeft != sizeof(char32_t)) return kInvalid;
  return out[0];
}

bool EncodesBack(iconv_t cd, char32_t c, const unsigned char* bytes, std::size_t n) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char32_t in[1] = {c};
  char out[8] = {};
  char* inp = reinterpret_cast<char*>(in);
  char* outp = out;
  std::size_t inLeft = sizeof(in), outLeft = sizeof(out);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) return false;
  std::size_t produced = sizeof(out) - outLeft;
  // The character must come back as exactly the given bytes; a code whose character iconv encodes
  // to other bytes is not kept.
  if (produced != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(out[i]) != bytes[i]) return false;
  return true;
}

const Tables& TheTables() {
  static Tables tables;
  static std::once_flag once;
  std::call_once(once, [] {
    tables.single.fill(kInvalid);
    tables.pair.assign(256 * 256, kInvalid);
    tables.encode.assign(0x10000, kNoForm);
    iconv_t dec = iconv_open("UTF-32LE", "CP932");
    iconv_t enc = iconv_open("CP932", "UTF-32LE");
    // When either converter cannot be opened, only ASCII maps to itself. Every other byte then
    // decodes to an escape, and no non-ASCII character has a form.
    if (dec == reinterpret_cast<iconv_t>(-1) || enc == reinterpret_cast<iconv_t>(-1)) {
      // Without iconv's table only ASCII is known; everything else escapes.
      for (unsigned b = 0; b < 0x80; ++b) {
        tables.single[b] = b;
        AddForm(tables, b, static_cast<std::uint16_t>(b));
      }
      return;
    }
    for (unsigned b = 0; b < 256; ++b) {
      unsigned char byte = static_cast<unsigned char>(b);
      char32_t c = DecodeWith(dec, &byte, 1);
      if (c != kInvalid && EncodesBack(enc, c, &byte, 1)) {
        tables.single[b] = c;
        AddForm(tables, c, static_cast<std::uint16_t>(b));
      }
    }
    // Pairs are tried only for lead bytes that IsLeadByte accepts, with trail bytes 0x40 to 0xFF.
    for (unsigned lead = 0x81; lead < 256; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail < 256; ++trail) {
        unsigned char bytes[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
        char32_t c = DecodeWith(dec, bytes, 2);
        if (c != kInvalid && EncodesBack(enc, c, bytes, 2)) {
          tables.pair[lead * 256 + trail] = c;
          AddForm(tables, c, static_cast<std::uint16_t>(lead << 8 | trail));
        }
      }
    }
    iconv_close(dec);
    iconv_close(enc);
  });
  return tables;
}

}  // namespace

std::size_t CodePage::DecodeChar(const unsigned char* p, std::size_t n, char32_t* c) {
  const Tables& t = TheTables();
  unsigned char b = p[0];
  // p must hold at least one byte. A lead byte with a known pair takes two bytes. Otherwise one
  // byte is taken, so a lead byte at the end, or before an unknown trail, becomes an escape and
  // the trail is decoded next on its own.
  if (IsLeadByte(b) && n >= 2) {
    char32_t pair = t.pair[b * 256 + p[1]];
    if (pair != kInvalid) {
      *c = pair;
      return 2;
    }
  }
  *c = t.single[b] != kInvalid ? t.single[b] : kEscapeBase + b;
  return 1;
}

std::size_t CodePage::EncodeChar(char32_t c, char out[2]) {
  const Tables& t = TheTables();
  // Returns 0 when c has no form. A code above 0xFF is a lead and trail pair, written high byte
  // first.
  if (c >= t.encode.size() || t.encode[c] == kNoForm) return 0;
  std::uint16_t code = t.encode[c];
  if (code > 0xFF) {
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    return 2;
  }
  out[0] = static_cast<char>(code);
  return 1;
}

std::u32string CodePage::ToUnicode(std::string_view cp932) {
  std::u32string out;
  out.reserve(cp932.size());
  const auto* s = reinterpret_cast<const unsigned char*>(cp932.data());
  std::size_t n = cp932.size();
  for (std::size_t i = 0; i < n;) {
    char32_t c;
    i += DecodeChar(s + i, n - i, &c);
    out += c;
  }
  return out;
}

std::string CodePage::FromUnicode(std::u32string_view text, bool* complete) {
  std::string out;
  out.reserve(text.size() * 2);
  bool all = true;
  for (char32_t c : text) {
    // Escapes go back to their original byte. A character with no form becomes '?' and clears
    // *complete.
    if (IsEscape(c)) {
      out += static_cast<char>(c - kEscapeBase);
      continue;
    }
    char form[2];
    std::size_t len = EncodeChar(c, form);
    if (len == 0) {
      out += '?';
      all = false;
    } else {
      out.append(form, len);
    }
  }
  if (complete) *complete = all;
  return out;
}

void CodePage::AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string CodePage::Utf32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::u32string CodePage::Utf8ToUtf32(std::string_view utf8) {
  std::u32string out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    unsigned char b = s[i];
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // A byte that starts no sequence, or a sequence cut short or with a bad continuation byte,
    // yields U+FFFD. Decoding then moves on by one byte only and resumes at the next byte.
    if (extra < 0) {
      out += 0xFFFD;
      ++i;
      continue;
    }
    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 extra bytes: E3 81 82 gives 0x03,
    // then 0xC1, then 0x3042.
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (!ok) {
      out += 0xFFFD;
      ++i;
      continue;
    }
    out += c;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string CodePage::ToUtf8(std::string_view cp932) {
  const Tables& t = TheTables();
  std::string out;
  out.reserve(cp932.size() + cp932.size() / 2);
  const auto* s = reinterpret_cast<const unsigned char*>(cp932.data());
  const std::size_t n = cp932.size();
  for (std::size_t i = 0; i < n;) {
    // ASCII is the same byte in UTF-8: a run of it is copied at once.
    if (s[i] < 0x80 && t.single[s[i]] == s[i]) {
      const std::size_t start = i;
      while (++i < n && s[i] < 0x80 && t.single[s[i]] == s[i]) {
      }
      out.append(cp932.data() + start, i - start);
      continue;
    }
    char32_t c;
    i += DecodeChar(s + i, n - i, &c);
    AppendUtf8(out, c);
  }
  return out;
}

std::string CodePage::FromUtf8(std::string_view utf8, bool* complete) {
  // ASCII (most paths) is the same bytes in CP932.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
    if (complete) *complete = true;
    return std::string(utf8);
  }
  return FromUnicode(Utf8ToUtf32(utf8), complete);
}

}  // namespace platform
