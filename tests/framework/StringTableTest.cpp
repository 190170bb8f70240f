/*
 * Checks the string table. Every entry loads as non-empty CP932 text that converts back to its
 * recorded UTF-8, and half-width katakana stay single bytes. An unknown id gives an empty string,
 * and FormatText fills %d and %s in order and %1/%2 by position.
 */
#include <gtest/gtest.h>

#include "framework/StringTable.h"
#include "platform/CodePage.h"

TEST(StringTable, EveryTextHasAnExactCp932Form) {
  for (const StringTableEntry& e : StringTableEntries()) {
    const std::string& text = LoadString(e.id);
    ASSERT_FALSE(text.empty()) << e.id;
    EXPECT_EQ(platform::CodePage::ToUtf8(text), e.utf8) << e.id;
  }
}

TEST(StringTable, HalfWidthKatakanaAreSingleBytes) {
  // "予期しないﾌｧｲﾙ形式です。": ﾌｧｲﾙ is CC A7 B2 D9 right after the kana.
  const std::string& text = LoadString(ids::ArchiveBadFormat);
  // The four single bytes must be followed at once by the next four bytes of the text, so a
  // two-byte form of the katakana would not be found.
  EXPECT_NE(text.find("\xCC\xA7\xB2\xD9\x8C\x60\x8E\xAE"), std::string::npos);
}

TEST(StringTable, UnknownIdIsEmpty) { EXPECT_EQ(LoadString(1), ""); }

TEST(StringTable, FormatText) {
  struct Case {
    const char* pattern;
    std::initializer_list<std::string_view> args;
    const char* expected;
  } cases[] = {
      {"limit %d rows", {"100000"}, "limit 100000 rows"},
      {"%s and %s", {"a", "b"}, "a and b"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"100%% of %d", {"7"}, "100% of 7"},
      {"missing %s", {}, "missing "},
      {"trailing %", {}, "trailing %"},
      {"\x95\x5C %1", {"x"}, "\x95\x5C x"},
  };
  // A missing argument expands to nothing, and a lone trailing % is kept. A double-byte character
  // whose second byte is 0x5C passes through unchanged.
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(StringTable, DisplayLimitMessageKeepsItsLineBreak) {
  std::string text = FormatString(ids::DisplayLimitRows, {"100000"});
  EXPECT_NE(text.find(" 100000 "), std::string::npos);
  EXPECT_NE(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find('%'), std::string::npos);
}
