/*
 * Checks the model helpers that format a file size, take the name part of a path, and replace
 * characters while keeping double-byte characters whole.
 */
#include <gtest/gtest.h>

#include "model/AppHelpers.h"

// Below 1000 the byte count is printed whole with a suffix, negatives included. From 1000 up it is
// divided by powers of 1024 with two decimals. So 1000 gives 1000/1024 = 0.98 KB, and 1000000
// gives 1000000/1048576 = 0.95 MB.
TEST(AppHelpers, FormatFileSize) {
  struct Case {
    std::int32_t bytes;
    const char* expected;
  } cases[] = {
      {0, "0 \xCA\xDE\xB2\xC4"},         {999, "999 \xCA\xDE\xB2\xC4"},
      {-5, "-5 \xCA\xDE\xB2\xC4"},       {1000, "0.98 KB"},
      {999999, "976.56 KB"},             {1000000, "0.95 MB"},
      {999999999, "953.67 MB"},          {1000000000, "0.93 GB"},
      {2147483647, "2.00 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFileSize(c.bytes), c.expected) << c.bytes;
}

TEST(AppHelpers, GetFileNamePart) {
  EXPECT_EQ(GetFileNamePart("/src/lib/a.c"), "a.c");
  EXPECT_EQ(GetFileNamePart("a.c"), "a.c");
  EXPECT_EQ(GetFileNamePart("/src/"), "");
  EXPECT_EQ(GetFileNamePart("/src/\x95\x5C.c"), "\x95\x5C.c");
}

TEST(AppHelpers, ReplaceEachCharTakesDoubleByteCharactersWhole) {
  EXPECT_EQ(ReplaceEachChar("a\tb\t", "\t", "    "), "a    b    ");
  // 表 ends in the byte of '\'; only the real backslash is replaced.
  EXPECT_EQ(ReplaceEachChar("\x95\x5C\\x", "\\", "/"), "\x95\x5C/x");
  EXPECT_EQ(ReplaceEachChar("\x95\x5C\x83\x5C", "\x83\x5C", "-"), "\x95\x5C-");
  // An empty search string returns the text as it is.
  EXPECT_EQ(ReplaceEachChar("abc", "", "-"), "abc");
}

