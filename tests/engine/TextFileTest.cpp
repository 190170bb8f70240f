// The text-file test and the byte-counting primitives.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/api/ZorbSearch.h"
#include "EngineHarness.h"
#include "platform/LeadByte.h"

namespace {

std::string WithControlBytes(int controls, std::size_t size = 500) {
  std::string s(size, 'a');
  for (int i = 0; i < controls; ++i) s[static_cast<std::size_t>(i) * 7 % size] = '\x01';
  return s;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TextFile, PrintableRatio) {
  const struct {
    const char* name;
    std::string bytes;
    int expected;
  } cases[] = {
      {"FortyControlBytes", WithControlBytes(40), 0},  // exactly 92 %
      {"FortyOneControlBytes", WithControlBytes(41), 1},  // 91.8 % truncated to 91
      {"Empty", "", 1},
      {"TabsAndBreaks", "a\tb\r\nc\n", 0},
      {"LeadPairsCountTwo", std::string(500, '\x82'), 0},
      {"OnlyTheFirst500BytesCount", std::string(500, 'a') + std::string(500, '\0'), 0},
      // A lead byte before a byte below 0x40 counts nothing; the byte after it counts.
      {"FortyUnpairedLeads", std::string(420, 'a') + Repeat("\x82 ", 40), 0},
      {"FortyOneUnpairedLeads", std::string(418, 'a') + Repeat("\x82 ", 41), 1},
  };
  for (const auto& c : cases) {
    enginetest::TempText file(c.bytes);
    EXPECT_EQ(IsTextFile(file.Path().c_str()), c.expected) << c.name;
  }
  std::string sjis;
  for (int i = 0; i < 100; ++i) sjis += "\x82\xA0\x95\x5C";
  enginetest::TempText kanji(sjis);
  EXPECT_EQ(IsTextFile(kanji.Path().c_str()), 0);
}

// The ratio counted 16 ASCII bytes at a time agrees with the byte-by-byte
// count it replaced, on samples that mix control bytes, ASCII runs, lead
// bytes with and without their trail, and half-width katakana.
TEST(TextFile, PrintableRatioMatchesTheByteByByteCount) {
  auto reference = [](const std::string& sample) {
    const auto* buf = reinterpret_cast<const unsigned char*>(sample.data());
    const std::size_t got = sample.size();
    if (got == 0) return 1;
    std::size_t printable = 0;
    for (std::size_t i = 0; i < got;) {
      const unsigned char c = buf[i];
      if (platform::IsLeadByte(c)) {
        const std::size_t n = platform::CountedCharLength(buf + i, got - i);
        if (n == 2) printable += 2;
        i += n;
        continue;
      }
      if (c == '\t' || c == '\n' || c == '\r' || c >= 0x20) ++printable;
      ++i;
    }
    return static_cast<int>(static_cast<double>(printable) / static_cast<double>(got) * 100.0) < 92 ? 1 : 0;
  };
  const char* const atoms[] = {"abcdefghijklmnopq", "\x01", "\x1f", "\t", "\r\n", "\x82\xA0", "\x82",
                               "\x82 ", "\xB1", "\x7f", "\0", "x"};
  std::mt19937 rng(92);
  int binary = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string sample;
    const std::size_t size = rng() % 501;
    while (sample.size() < size) sample += atoms[rng() % (sizeof(atoms) / sizeof(atoms[0]))];
    sample.resize(size);
    const int want = reference(sample);
    binary += want;
    ASSERT_EQ(TextSampleVerdict(reinterpret_cast<const unsigned char*>(sample.data()), sample.size(),
                                platform::EncodingChoice::Cp932),
              want)
        << "round " << round;
  }
  EXPECT_GT(binary, 300);  // both verdicts are well represented
  EXPECT_LT(binary, 2700);
}

TEST(TextFile, CannotTell) {
  EXPECT_EQ(IsTextFile(""), 2);
  EXPECT_EQ(IsTextFile("/nonexistent/korvane"), 2);
}

TEST(TextFile, DelimiterSpanAndCharCount) {
  const struct {
    std::string bytes;
    const char* set;
    std::size_t span;
    std::size_t chars;
  } cases[] = {
      {"abc def", " ", 3, 7},
      {"abc", " ", 3, 3},
      {"\x82\x20x", " ", 1, 3},       // lead + byte below 0x40 is one byte, then the space
      {"\x95\x5C\\", "\\", 2, 2},     // the trail backslash is stepped over
      {"a\x01" "b", "\x01", 3, 3},    // control bytes never belong to a set
      {"a\x81" "b", "\x81", 3, 2},    // neither do lead bytes
      {"ab\xA1", "\xA1", 2, 3},       // half-width punctuation can
  };
  for (const auto& c : cases) {
    const auto* p = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(DelimiterSpan(p, c.bytes.size(), c.set), c.span) << c.bytes;
    EXPECT_EQ(CharCount(p, c.bytes.size()), c.chars) << c.bytes;
  }
}

TEST(TextFile, DelimiterSets) {
  EXPECT_EQ(std::strlen(kGeneralDelimiters), 41u);
  EXPECT_EQ(std::strlen(kPathDelimiters), 16u);
  for (char c : std::string("azAZ09_@")) EXPECT_EQ(std::strchr(kGeneralDelimiters, c), nullptr) << c;
  EXPECT_EQ(std::strchr(kPathDelimiters, ' '), nullptr);
  EXPECT_EQ(std::strchr(kPathDelimiters, '.'), nullptr);
}

TEST(TextFile, Version) {
  int major = -1, minor = -1, revision = -1;
  ZorbGetVersion(&major, &minor, &revision);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(minor, 1);
  EXPECT_EQ(revision, 0);
}

}  // namespace
