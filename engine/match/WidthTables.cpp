/*
 * Builds, at compile time, a 256-row table of each single byte's other-case, full-width and voiced
 * full-width codes. From it, it derives an inverse table sorted by two-byte code. FindFullToHalf
 * binary-searches that inverse table, and ToHalfWidth uses it to rewrite a keyword piece to
 * half-width bytes in place.
 */
#include "engine/match/WidthTables.h"

#include <algorithm>
#include <array>

#include "platform/LeadByte.h"

namespace {

// Full-width forms of 0x20-0x2F, 0x3A-0x40, 0x5B-0x60 and 0x7B-0x7E.
constexpr std::uint16_t kPunctuation[][2] = {
    {0x20, 0x8140}, {0x21, 0x8149}, {0x22, 0x8168}, {0x23, 0x8194}, {0x24, 0x8190},
    {0x25, 0x8193}, {0x26, 0x8195}, {0x27, 0x8166}, {0x28, 0x8169}, {0x29, 0x816A},
    {0x2A, 0x8196}, {0x2B, 0x817B}, {0x2C, 0x8143}, {0x2D, 0x817C}, {0x2E, 0x8144},
    {0x2F, 0x815E}, {0x3A, 0x8146}, {0x3B, 0x8147}, {0x3C, 0x8183}, {0x3D, 0x8181},
    {0x3E, 0x8184}, {0x3F, 0x8148}, {0x40, 0x8197}, {0x5B, 0x816D}, {0x5C, 0x818F},
    {0x5D, 0x816E}, {0x5E, 0x814F}, {0x5F, 0x8151}, {0x60, 0x814D}, {0x7B, 0x816F},
    {0x7C, 0x8162}, {0x7D, 0x8170}, {0x7E, 0x8150},
};

// Full-width forms of the half-width katakana and signs 0xA1-0xDF.
constexpr std::uint16_t kKatakana[0xDF - 0xA1 + 1] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,  // A1-A8
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,  // A9-B0
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,  // B1-B8
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,  // B9-C0
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,  // C1-C8
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,  // C9-D0
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,  // D1-D8
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,          // D9-DF
};

constexpr std::uint16_t FullWidthOf(unsigned c) {
  // Digits and letters map by offset: 'C' (0x43) gives 0x8260 + 2 = 0x8262. Punctuation is
  // searched in kPunctuation, and any other byte gives 0.
  if (c >= 0x30 && c <= 0x39) return static_cast<std::uint16_t>(0x824F + (c - 0x30));
  if (c >= 0x41 && c <= 0x5A) return static_cast<std::uint16_t>(0x8260 + (c - 0x41));
  if (c >= 0x61 && c <= 0x7A) return static_cast<std::uint16_t>(0x8281 + (c - 0x61));
  if (c >= 0xA1 && c <= 0xDF) return kKatakana[c - 0xA1];
  for (const auto& p : kPunctuation)
    if (p[0] == c) return p[1];
  return 0;
}

constexpr unsigned OtherCaseOf(unsigned c) {
  if (c >= 0x41 && c <= 0x5A) return c + 0x20;
  if (c >= 0x61 && c <= 0x7A) return c - 0x20;
  return 0;
}

// 0xB3 (u) and 0xB6-0xC4, 0xCA-0xCE take the voiced mark; 0xCA-0xCE the semi-voiced one.
constexpr bool TakesVoiced(unsigned c) {
  return c == 0xB3 || (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE);
}
constexpr bool TakesSemiVoiced(unsigned c) { return c >= 0xCA && c <= 0xCE; }

constexpr std::array<HalfWidthRow, 256> MakeHalfWidthTable() {
  std::array<HalfWidthRow, 256> t{};
  for (unsigned c = 0; c < 256; ++c) {
    HalfWidthRow& r = t[c];
    r.byte = static_cast<std::uint16_t>(c);
    // Rows outside printable ASCII and 0xA1-0xDF keep only their byte; every other field stays
    // zero from the value-initialised array.
    bool hasForms = (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
    if (!hasForms) continue;
    r.otherCase = static_cast<std::uint16_t>(OtherCaseOf(c));
    r.fullWidth = FullWidthOf(c);
    // For 'a' the other case is 0x41, whose full-width form 0x8260 becomes fullOtherCase.
    r.fullOtherCase = r.otherCase ? FullWidthOf(r.otherCase) : 0;
    if (TakesVoiced(c)) {
      r.voicedMark = 0xDE;
      // The voiced form is the code right after the full-width one, and the semi-voiced form is
      // two after; 0xB3 takes its own code instead.
      r.voiced = c == 0xB3 ? 0x8394 : static_cast<std::uint16_t>(r.fullWidth + 1);
    }
    if (TakesSemiVoiced(c)) {
      r.semiVoicedMark = 0xDF;
      r.semiVoiced = static_cast<std::uint16_t>(r.fullWidth + 2);
    }
  }
  return t;
}

constexpr std::array<HalfWidthRow, 256> kHalfWidth = MakeHalfWidthTable();

// Sizes the array, so it must equal the number of codes the loop below emits.
constexpr std::uint32_t kFullToHalfCount = 184;

constexpr std::array<FullToHalfEntry, kFullToHalfCount> MakeFullToHalfTable() {
  std::array<FullToHalfEntry, kFullToHalfCount> t{};
  std::uint32_t n = 0;
  for (unsigned c = 0; c < 256; ++c) {
    const HalfWidthRow& r = kHalfWidth[c];
    auto byte = static_cast<std::uint8_t>(c);
    // A plain full-width code maps back to one byte. A voiced or semi-voiced code maps back to the
    // base byte plus its mark, which is two bytes.
    if (r.fullWidth) t[n++] = {r.fullWidth, {byte, 0}, 1};
    if (r.voiced) t[n++] = {r.voiced, {byte, 0xDE}, 2};
    if (r.semiVoiced) t[n++] = {r.semiVoiced, {byte, 0xDF}, 2};
  }
  // Insertion sort by code (constexpr-friendly, done once at compile time).
  for (std::uint32_t i = 1; i < n; ++i)
    for (std::uint32_t j = i; j > 0 && t[j - 1].code > t[j].code; --j) {
      FullToHalfEntry tmp = t[j];
      t[j] = t[j - 1];
      t[j - 1] = tmp;
    }
  return t;
}

// The order by code is what FindFullToHalf's binary search relies on.
constexpr std::array<FullToHalfEntry, kFullToHalfCount> kFullToHalf = MakeFullToHalfTable();

}  // namespace

const HalfWidthRow* HalfWidthTable() { return kHalfWidth.data(); }

const FullToHalfEntry* FullToHalfTable(std::uint32_t* count) {
  *count = kFullToHalfCount;
  return kFullToHalf.data();
}

const FullToHalfEntry* FindFullToHalf(std::uint16_t code) {
  // A code with no entry, such as any two-byte character without a half-width form, yields
  // nullptr.
  auto it = std::lower_bound(kFullToHalf.begin(), kFullToHalf.end(), code,
                             [](const FullToHalfEntry& e, std::uint16_t c) { return e.code < c; });
  return (it != kFullToHalf.end() && it->code == code) ? &*it : nullptr;
}

std::uint32_t ToHalfWidth(char* piece, std::uint32_t length) {
  // Every two-byte code becomes at most two bytes, so the rewrite works in place.
  auto* p = reinterpret_cast<unsigned char*>(piece);
  std::uint32_t in = 0, out = 0;
  while (in < length) {
    unsigned char c = p[in];
    // Only a character that MatchedCharLength measures as two bytes is looked up; everything else
    // is copied one byte at a time.
    if (platform::MatchedCharLength(p + in, length - in) == 2) {
      std::uint16_t code = static_cast<std::uint16_t>(c << 8 | p[in + 1]);
      if (const FullToHalfEntry* e = FindFullToHalf(code)) {
        // Full-width 'A' (0x82 0x60) becomes the one byte 'A', leaving out one behind in. A voiced
        // code stays two bytes, so out never passes in.
        for (std::uint8_t k = 0; k < e->length; ++k) p[out++] = e->half[k];
      } else {
        p[out++] = c;
        p[out++] = p[in + 1];
      }
      in += 2;
    } else {
      p[out++] = c;
      ++in;
    }
  }
  // Because out never exceeds length, the terminator lands at most at piece[length], so the buffer
  // needs length + 1 bytes.
  p[out] = '\0';
  return out;
}
