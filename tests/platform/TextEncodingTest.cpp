// Files in their own encodings: detection, the engine's CP932 form, editor
// round trips and the column mapping between the two.
#include <gtest/gtest.h>

#include <string>

#include "platform/TextEncoding.h"

using platform::Encoding;
using platform::EncodingChoice;
using platform::FileEncoding;
using platform::TextEncoding;

namespace {

constexpr FileEncoding kCp932{Encoding::Cp932, false};
constexpr FileEncoding kUtf8{Encoding::Utf8, false};
constexpr FileEncoding kUtf8Bom{Encoding::Utf8, true};
constexpr FileEncoding kLe{Encoding::Utf16Le, false};
constexpr FileEncoding kLeBom{Encoding::Utf16Le, true};
constexpr FileEncoding kBe{Encoding::Utf16Be, false};
constexpr FileEncoding kBeBom{Encoding::Utf16Be, true};

const std::string kGeta = "\x81\xAC";  // the placeholder

TEST(TextEncoding, DetectsByMarkAndValidity) {
  const std::string asciiRun(10000, 'x');
  const struct {
    const char* name;
    std::string bytes;
    FileEncoding expected;
  } cases[] = {
      {"empty", "", kCp932},
      {"ascii only", "int main;\r\n", kCp932},
      {"cp932 hiragana", "\x82\xA0\x82\xA2\n", kCp932},
      {"cp932 trail 5C", "\x95\x5C\n", kCp932},
      {"utf-8", "a\xE3\x81\x82\n", kUtf8},
      {"utf-8 mark", "\xEF\xBB\xBF" "abc", kUtf8Bom},
      {"utf-8 mark only", "\xEF\xBB\xBF", kUtf8Bom},
      {"utf-16le mark", "\xFF\xFE" "a\0", kLeBom},
      {"utf-16be mark", "\xFE\xFF\0a", kBeBom},
      {"utf-16le without mark", std::string("a\0b\0", 4), kCp932},
      {"valid start, invalid late", "\xE3\x81\x82" + asciiRun + "\x82\xA0", kCp932},
      {"sequence cut at the end", asciiRun + "\xE3\x81", kCp932},
      {"overlong slash", "a\xC0\xAF", kCp932},
      {"surrogate", "\xED\xA0\x80", kCp932},
      {"above U+10FFFF", "\xF4\x90\x80\x80", kCp932},
      {"four-byte emoji", asciiRun + "\xF0\x9F\x98\x80", kUtf8},
  };
  for (const auto& c : cases) EXPECT_EQ(TextEncoding::Detect(c.bytes), c.expected) << c.name;

  // A sample of a file's start may cut its last sequence off; only a cut that
  // more bytes could complete is forgiven.
  EXPECT_EQ(TextEncoding::Detect("a\xE3\x81\x82\xE3\x81", true), kUtf8);
  EXPECT_EQ(TextEncoding::Detect("a\xE3\x81\x82\xE3\x81", false), kCp932);
  EXPECT_EQ(TextEncoding::Detect("a\xE3\x81\x82\xE3\x41", true), kCp932);
  EXPECT_EQ(TextEncoding::Detect("a\xE3\x81\x82\x81", true), kCp932);
}

TEST(TextEncoding, ForcedChoiceKeepsOnlyItsOwnMark) {
  const std::string utf8Marked = "\xEF\xBB\xBF" "a";
  const std::string leMarked = "\xFF\xFE" "a";
  EXPECT_EQ(TextEncoding::Resolve(utf8Marked, EncodingChoice::Auto), kUtf8Bom);
  EXPECT_EQ(TextEncoding::Resolve(utf8Marked, EncodingChoice::Cp932), kCp932);
  EXPECT_EQ(TextEncoding::Resolve(utf8Marked, EncodingChoice::Utf8), kUtf8Bom);
  EXPECT_EQ(TextEncoding::Resolve(utf8Marked, EncodingChoice::Utf16Le), kLe);
  EXPECT_EQ(TextEncoding::Resolve(leMarked, EncodingChoice::Utf16Le), kLeBom);
  EXPECT_EQ(TextEncoding::Resolve(leMarked, EncodingChoice::Utf16Be), kBe);
  EXPECT_EQ(TextEncoding::Resolve("abc", EncodingChoice::Utf8), kUtf8);

  EncodingChoice choice = EncodingChoice::Auto;
  for (EncodingChoice each : {EncodingChoice::Auto, EncodingChoice::Cp932, EncodingChoice::Utf8,
                              EncodingChoice::Utf16Le, EncodingChoice::Utf16Be}) {
    ASSERT_TRUE(TextEncoding::ParseChoice(TextEncoding::ChoiceName(each), &choice));
    EXPECT_EQ(choice, each);
  }
  EXPECT_TRUE(TextEncoding::ParseChoice("UTF-8", &choice));
  EXPECT_EQ(choice, EncodingChoice::Utf8);
  EXPECT_FALSE(TextEncoding::ParseChoice("utf8x", &choice));
  EXPECT_FALSE(TextEncoding::ParseChoice("", &choice));
  EXPECT_EQ(choice, EncodingChoice::Utf8);
}

// Bytes of a file and what the engine searches; also the bytes whose editor
// text must save back unchanged.
struct Sample {
  const char* name;
  std::string bytes;
  FileEncoding encoding;
  std::string cp932;
};

const Sample kSamples[] = {
    {"cp932 as it is, lead byte before LF", "\x82\xA0x\x81\nend\xFF", kCp932,
     "\x82\xA0x\x81\nend\xFF"},
    {"utf-8 hiragana", "a\xE3\x81\x82z\r\n", kUtf8, "a\x82\xA0z\r\n"},
    {"utf-8 trail 5C kanji", "\xE8\xA1\xA8\\", kUtf8, "\x95\x5C\\"},
    {"utf-8 half-width katakana", "\xEF\xBD\xB1", kUtf8, "\xB1"},
    {"utf-8 mark dropped", "\xEF\xBB\xBF" "\xE3\x81\x82", kUtf8Bom, "\x82\xA0"},
    {"utf-8 no form before LF", "\xE2\xAC\x8D\nx", kUtf8, kGeta + "\nx"},
    {"utf-8 emoji is one placeholder", "\xF0\x9F\x98\x80" "a", kUtf8, kGeta + "a"},
    {"utf-8 invalid bytes one each", "a\x82\xA0\n", kUtf8, "a" + kGeta + kGeta + "\n"},
    {"utf-8 cut sequence", "a\xE3\x81", kUtf8, "a" + kGeta + kGeta},
    {"utf-8 escape-range character", "\xEF\x9D\x81", kUtf8, kGeta + kGeta + kGeta},
    {"utf-16le", std::string("\xFF\xFE\x42\x30\r\0\n\0a\0", 10), kLeBom, "\x82\xA0\r\na"},
    {"utf-16be", std::string("\xFE\xFF\x30\x42\0\n", 6), kBeBom, "\x82\xA0\n"},
    {"utf-16le odd length", std::string("a\0\x42", 3), kLe, "a" + kGeta},
    {"utf-16le surrogate pair", std::string("\x3D\xD8\x00\xDE" "b\0", 6), kLe, kGeta + "b"},
    {"utf-16le lone surrogate", std::string("\x3D\xD8" "b\0", 4), kLe, kGeta + kGeta + "b"},
    {"utf-16be escape-range unit", std::string("\xF7\x41\0a", 4), kBe, kGeta + kGeta + "a"},
    // An editor's text document would take these for line breaks.
    {"utf-8 paragraph separator", "a\xE2\x80\xA9" "b", kUtf8, "a" + kGeta + kGeta + kGeta + "b"},
    {"utf-16le frame marks", std::string("\xD0\xFD\xD1\xFD", 4), kLe, kGeta + kGeta + kGeta + kGeta},
};

TEST(TextEncoding, EngineSeesCp932WithTheSameLines) {
  for (const Sample& s : kSamples)
    EXPECT_EQ(TextEncoding::ToCp932(s.bytes, s.encoding), s.cp932) << s.name;
}

// ASCII is copied in runs of eight bytes: a character that is not ASCII at
// any place in a run, and an invalid byte, give what the decoded text gives.
TEST(TextEncoding, AsciiRunsAroundOtherCharactersKeepTheirForm) {
  const std::string others[] = {"\xE8\xA1\xA8", "\xC3\xA9", "\xF0\x9F\x98\x80", "\x82", "\xE3\x81"};
  for (const std::string& other : others) {
    for (std::size_t before = 0; before < 19; ++before) {
      const std::string bytes = std::string(before, 'a') + other + std::string(23 - before, 'b') + "\r\n";
      const std::u16string text = TextEncoding::Decode(bytes, kUtf8);
      EXPECT_EQ(TextEncoding::ToCp932(bytes, kUtf8), TextEncoding::ToCp932(text, Encoding::Utf8))
          << before << " " << other.size();
    }
  }
}

TEST(TextEncoding, UntouchedTextSavesByteForByte) {
  for (const Sample& s : kSamples) {
    std::u16string text = TextEncoding::Decode(s.bytes, s.encoding);
    bool complete = false;
    EXPECT_EQ(TextEncoding::Encode(text, s.encoding, &complete), s.bytes) << s.name;
    EXPECT_TRUE(complete) << s.name;
    // The decoded text has the same CP932 form as the bytes.
    EXPECT_EQ(TextEncoding::ToCp932(text, s.encoding.encoding), s.cp932) << s.name;
  }
}

TEST(TextEncoding, DecodesForTheEditor) {
  EXPECT_EQ(TextEncoding::Decode("\xEF\xBB\xBF" "a\xE3\x81\x82", kUtf8Bom), u"a\u3042");
  EXPECT_EQ(TextEncoding::Decode("a\x82\n", kUtf8), u"a\uF782\n");
  EXPECT_EQ(TextEncoding::Decode(std::string("\x3D\xD8\x00\xDE", 4), kLe), u"\U0001F600");
  EXPECT_EQ(TextEncoding::Decode("\x82\xA0\x81\n", kCp932), u"\u3042\uF781\n");

  bool complete = true;
  EXPECT_EQ(TextEncoding::Encode(u"a\U0001F600", kCp932, &complete), "a?");
  EXPECT_FALSE(complete);
  EXPECT_EQ(TextEncoding::Encode(u"\u3042", kBeBom, &complete), std::string("\xFE\xFF\x30\x42", 4));
  EXPECT_TRUE(complete);
  const char16_t lone[] = {u'a', 0xD800, 0};
  EXPECT_EQ(TextEncoding::Encode(lone, kUtf8, &complete), "a\xEF\xBF\xBD");
  EXPECT_FALSE(complete);
}

// A line in its file's bytes, and for each CP932 column of its form the
// character index it maps to; the last entry is the column one past the end.
struct ColumnCase {
  const char* name;
  std::string line;
  Encoding encoding;
  std::vector<std::size_t> indexOfColumn;
  std::vector<std::size_t> columnOfIndex;  // for index 0 .. length
};

TEST(TextEncoding, MapsColumnsBothWays) {
  const ColumnCase cases[] = {
      // a | あ(2) | ⬍ 〓(2) | b
      {"utf-8", "a\xE3\x81\x82\xE2\xAC\x8D" "b", Encoding::Utf8, {0, 1, 1, 2, 2, 3, 4},
       {0, 1, 3, 5, 6}},
      // a | 😀 〓(2), two code units | b
      {"utf-8 surrogate pair", "a\xF0\x9F\x98\x80" "b", Encoding::Utf8, {0, 1, 1, 3, 4},
       {0, 1, 1, 3, 4}},
      // あ(2) | invalid byte: one character, 〓(2) | c
      {"utf-8 invalid byte", "\xE3\x81\x82\x82" "c", Encoding::Utf8, {0, 0, 1, 1, 2, 3},
       {0, 2, 4, 5}},
      // lone surrogate: two escapes, 〓〓 | b
      {"utf-16le lone surrogate", std::string("\x3D\xD8" "b\0", 4), Encoding::Utf16Le,
       {0, 0, 1, 1, 2, 3}, {0, 2, 4, 5}},
      // ｱ(1) | 表(2) | a lead byte at the end: escape (1)
      {"cp932", "\xB1\x95\x5C\x81", Encoding::Cp932, {0, 1, 1, 2, 3}, {0, 1, 3, 4}},
  };
  for (const ColumnCase& c : cases) {
    std::u16string text = TextEncoding::Decode(c.line, {c.encoding, false});
    ASSERT_EQ(text.size() + 1, c.columnOfIndex.size()) << c.name;
    TextEncoding::LinePosition walked;
    for (std::size_t col = 0; col < c.indexOfColumn.size(); ++col) {
      EXPECT_EQ(TextEncoding::Cp932ColumnToIndex(c.line, c.encoding, col), c.indexOfColumn[col])
          << c.name << " column " << col;
      EXPECT_EQ(TextEncoding::Cp932ColumnToIndex(text, c.encoding, col), c.indexOfColumn[col])
          << c.name << " column " << col << " from text";
      // Resumed from the boundary the previous column gave: the same index.
      walked = TextEncoding::AdvanceToColumn(text, c.encoding, walked, col);
      EXPECT_EQ(walked.index, c.indexOfColumn[col]) << c.name << " column " << col << " walked";
    }
    for (std::size_t index = 0; index < c.columnOfIndex.size(); ++index) {
      EXPECT_EQ(TextEncoding::IndexToCp932Column(c.line, c.encoding, index), c.columnOfIndex[index])
          << c.name << " index " << index;
      EXPECT_EQ(TextEncoding::IndexToCp932Column(text, c.encoding, index), c.columnOfIndex[index])
          << c.name << " index " << index << " from text";
    }
  }
}

// Text given by the user (not read from the file) must be characters of the
// file's encoding: an escape is a raw byte, which only a CP932 file holds.
TEST(TextEncoding, TellsWhetherGivenTextCanBeWritten) {
  const char16_t loneSurrogate[] = {u'a', 0xD800, 0};
  const struct {
    const char* name;
    std::u16string text;
    bool cp932, utf8, utf16;
  } cases[] = {
      {"kana", u"a\u3042", true, true, true},
      {"escape of 0x80", u"a\uF780", true, false, false},
      {"emoji", u"\U0001F600", false, true, true},
      {"lone surrogate", loneSurrogate, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextEncoding::CanWrite(c.text, Encoding::Cp932), c.cp932) << c.name;
    EXPECT_EQ(TextEncoding::CanWrite(c.text, Encoding::Utf8), c.utf8) << c.name;
    EXPECT_EQ(TextEncoding::CanWrite(c.text, Encoding::Utf16Le), c.utf16) << c.name;
  }
}

}  // namespace
