// The full-width / half-width tables and keyword rewriting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/match/WidthTables.h"

namespace {

// Rows are indexed by their own byte across all 256 values, as the loop checks through the byte
// field, and the totals of 21 voiced and 5 semi-voiced rows fix how many half-width kana take each
// mark.
TEST(WidthTable, RowsCarryTheirForms) {
  const HalfWidthRow* t = HalfWidthTable();
  EXPECT_EQ(t['A'].otherCase, 'a');
  EXPECT_EQ(t['A'].fullWidth, 0x8260);
  EXPECT_EQ(t['A'].fullOtherCase, 0x8281);
  EXPECT_EQ(t['0'].fullWidth, 0x824F);
  EXPECT_EQ(t['z'].fullWidth, 0x829A);
  EXPECT_EQ(t['\\'].fullWidth, 0x818F);
  EXPECT_EQ(t[' '].fullWidth, 0x8140);
  EXPECT_EQ(t[0xB3].voiced, 0x8394);  // VU
  EXPECT_EQ(t[0xB6].voiced, 0x834B);  // GA
  EXPECT_EQ(t[0xCA].voicedMark, 0xDE);
  EXPECT_EQ(t[0xCA].semiVoiced, 0x8370);  // PA
  EXPECT_EQ(t[0xDF].fullWidth, 0x814B);
  // Bytes outside the mapped ranges, such as 0x7F and 0xA0, carry zero as their full-width form,
  // and the control byte 0x1F has no other case.
  EXPECT_EQ(t[0x7F].fullWidth, 0);
  EXPECT_EQ(t[0xA0].fullWidth, 0);
  EXPECT_EQ(t[0x1F].otherCase, 0);
  int voiced = 0, semi = 0;
  for (int c = 0; c < 256; ++c) {
    voiced += t[c].voiced != 0;
    semi += t[c].semiVoiced != 0;
    EXPECT_EQ(t[c].byte, c);
  }
  EXPECT_EQ(voiced, 21);
  EXPECT_EQ(semi, 5);
}

// Entries must be strictly ascending by code, so no code repeats, and FindFullToHalf must return
// each entry at its own address.
TEST(WidthTable, FullToHalfIsTheExactInverse) {
  std::uint32_t count = 0;
  const FullToHalfEntry* entries = FullToHalfTable(&count);
  ASSERT_EQ(count, 184u);
  const HalfWidthRow* t = HalfWidthTable();
  for (std::uint32_t i = 0; i < count; ++i) {
    const FullToHalfEntry& e = entries[i];
    if (i > 0) {
      EXPECT_LT(entries[i - 1].code, e.code);  // codes are unique
    }
    const HalfWidthRow& row = t[e.half[0]];
    // A one-byte half form maps back through fullWidth; a two-byte one goes through voiced when
    // its second byte is 0xDE and through semiVoiced otherwise, so an entry with half bytes 0xCA
    // 0xDE is checked against t[0xCA].voiced.
    std::uint16_t expected = e.length == 1 ? row.fullWidth : e.half[1] == 0xDE ? row.voiced : row.semiVoiced;
    EXPECT_EQ(expected, e.code);
    EXPECT_EQ(FindFullToHalf(e.code), &e);
  }
  EXPECT_EQ(FindFullToHalf(0x82A0), nullptr);  // hiragana has no half-width form
}

// ToHalfWidth rewrites the buffer in place and returns the new length, which in these cases never
// exceeds the input, so writing a terminating zero at that length stays inside the string.
TEST(WidthTable, ToHalfWidthRewritesInPlace) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"\x82\x60\x82\x61\x82\x62", "ABC"},
      {"\x83\x6F", "\xCA\xDE"},                // BA
      {"\x83\x70", "\xCA\xDF"},                // PA
      {"\x82\xA0x", "\x82\xA0x"},              // hiragana stays
      {"a\x81\x40" "b", "a b"},                // ideographic space
      {"\x95\x5C\x81\x8F", "\x95\x5C\\"},      // kanji stays, full-width yen sign becomes a backslash
      {"ab\x83", "ab\x83"},                    // a lone lead byte at the end stays
  };
  for (const auto& c : cases) {
    std::string buf = c.in;
    // For the first case the six input bytes become "ABC", so n is 3 and buf[3] must be zero.
    std::uint32_t n = ToHalfWidth(buf.data(), static_cast<std::uint32_t>(buf.size()));
    EXPECT_EQ(std::string(buf.data(), n), c.out) << c.in;
    EXPECT_EQ(buf[n], '\0');
  }
}

}  // namespace
