// Mode and option strings, the condition table and the call's result codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

#include "engine/api/ZorbSearch.h"
#include "engine/ConditionBuilder.h"
#include "EngineHarness.h"
#include "platform/BinaryFile.h"

using enginetest::Search;

namespace {

// The mode is padded with '0' to three characters and cut after three. A plain-text first
// character '0' forces the second to '0', so "011" becomes "001". An unknown first character such
// as 'x' is kept as it is.
TEST(Condition, ModeIsCompletedAndPlainTextForcesKeywordHits) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"1", "100"}, {"011", "001"}, {"", "000"}, {"31", "310"}, {"2111", "211"}, {"x1", "x10"}};
  for (const auto& c : cases) {
    // ParseMode writes exactly three characters with no terminator, hence the compare through
    // std::string(m, 3).
    char m[3];
    ParseMode(c.in, m);
    EXPECT_EQ(std::string(m, 3), c.out) << c.in;
  }
}

TEST(Condition, OptionTokenFlags) {
  const struct {
    const char* token;
    std::uint32_t outputWord;
    std::uint32_t options;
  } cases[] = {
      {"1", 1, 0},
      {"51", 0, kFlagIgnoreCase},  // 5 is no output word
      {"4", 4, 0},
      {"01010100", 0, kFlagIgnoreCase | kFlagWholeWord | kFlagWildcard},
      {"00111101", 0, kFlagIgnoreWidth | kFlagWholeWord | kFlagSkipComments | kFlagWildcard},
      // The seventh character: a regular expression, which takes no wildcards and no width folding.
      {"00111111", 0, kFlagWholeWord | kFlagSkipComments | kFlagRegex},
      {"000000001111", 0, 0},  // beyond the eighth character nothing is read
      {"0x1", 0, kFlagIgnoreWidth},  // only the character "1" sets a flag
  };
  for (const auto& c : cases) {
    // The result packs the option flags into the low byte and the output word into bits 8 to 11,
    // and nothing at or above bit 16. A first character of 5 gives output word 0, while 4 is kept.
    std::uint32_t flags = ParseOptionToken(c.token, static_cast<std::uint32_t>(std::strlen(c.token)));
    EXPECT_EQ((flags >> 8) & 0xF, c.outputWord) << c.token;
    EXPECT_EQ(flags & 0xFF, c.options) << c.token;
    EXPECT_EQ(flags >> 16, 0u) << c.token;
  }
}

// Bundled because BuildConditionTable fills both the scan state and the table in one call.
struct Built {
  int rc;
  ScanState state;
  ConditionTable table;
};

// The state is reset, then the delimiter table and mode are set up before the table is built,
// since the parser items depend on the mode.
int Build(Built& b, const char* mode, const char* keywords, const char* options) {
  b.state.Reset();
  b.state.wordDelimiters.Build(kGeneralDelimiters);
  ParseMode(mode, b.state.mode);
  return BuildConditionTable(b.state, b.table, keywords, options);
}

TEST(Condition, WildcardKeywordSplitsIntoPieces) {
  Built b;
  // Runs of stars collapse, and the leading and trailing stars become flags, leaving the pieces
  // "ab" and "c d". The space makes the second piece hold a delimiter, and its three characters
  // give lastPieceChars. The sixth option character turns on wildcards.
  ASSERT_EQ(Build(b, "001", "**ab***c d**", "00000100"), 0);
  ASSERT_EQ(b.table.Count(), 1u);
  const ConditionItem& item = b.table[0];
  EXPECT_EQ(item.pieceCount, 2u);
  EXPECT_STREQ(item.pieceText[0], "ab");
  EXPECT_STREQ(item.pieceText[1], "c d");
  EXPECT_TRUE(item.Has(kFlagLeadingStar));
  EXPECT_TRUE(item.Has(kFlagTrailingStar));
  EXPECT_EQ(item.pieceHasDelimiter[0], 0);
  EXPECT_EQ(item.pieceHasDelimiter[1], 1);
  EXPECT_EQ(item.lastPieceChars, 3u);
  EXPECT_EQ(item.currentPiece, 1u);
}

TEST(Condition, PiecesBeyondThirtyTwoAreDropped) {
  std::string keyword;
  // The forty pieces p0 to p39 go in, only the first 32 are kept, and p31 is the last.
  for (int i = 0; i < 40; ++i) keyword += "p" + std::to_string(i) + "*";
  Built b;
  ASSERT_EQ(Build(b, "001", keyword.c_str(), "00000100"), 0);
  EXPECT_EQ(b.table[0].pieceCount, 32u);
  EXPECT_STREQ(b.table[0].pieceText[31], "p31");
}

TEST(Condition, WidthOptionRewritesPiecesToHalfWidth) {
  Built b;
  // Full-width A B C and the katakana BA.
  ASSERT_EQ(Build(b, "001", "\x82\x60\x82\x61\x82\x62\x83\x6F", "001"), 0);
  // The third option character turns on width folding. The eight input bytes become five, and
  // pieceLength and lastPieceChars agree at 5.
  EXPECT_STREQ(b.table[0].pieceText[0], "ABC\xCA\xDE");
  EXPECT_EQ(b.table[0].pieceLength[0], 5u);
  EXPECT_EQ(b.table[0].lastPieceChars, 5u);
}

TEST(Condition, TableGrowsInStepsOfHundred) {
  std::string keywords, options;
  // The options are separated by blank lines ("\n\n") and the keywords by CRLF, yet all 150 pair
  // up. Capacity grows by hundreds, so 150 items need 200.
  for (int i = 0; i < 150; ++i) {
    keywords += "k" + std::to_string(i) + "\r\n";
    options += "0\n\n";
  }
  Built b;
  ASSERT_EQ(Build(b, "001", keywords.c_str(), options.c_str()), 0);
  EXPECT_EQ(b.table.Count(), 150u);
  EXPECT_EQ(b.table.Capacity(), 200u);
  EXPECT_STREQ(b.table[149].pieceText[0], "k149");
}

// Parser tokens follow the keyword items: kind, piece and options in table
// order; function-list mode reads no keywords at all.
TEST(Condition, ParserItemsFollowTheKeywords) {
  // Each string is the token kind, the item's text and its low flag byte in hex. Java adds a
  // "class" item just before the brace item.
  const std::vector<std::string> cpp = {"1 // 24", "2 /* 24", "3 */ 24", "4 \" 24",
                                        "5 ' 24",  "6 # 2c",  "0 { 24"};
  std::vector<std::string> java = cpp;
  java.insert(java.end() - 1, "7 class c");
  const struct {
    const char* mode;
    std::uint32_t type;
    std::vector<std::string> parserItems;
    bool keywordFirst;
  } cases[] = {
      {"111", kItemCToken, cpp, false},  {"101", kItemCToken, cpp, true},
      {"311", kItemJavaToken, java, false}, {"301", kItemJavaToken, java, true},
      {"001", 0, {}, true},
  };
  for (const auto& c : cases) {
    Built b;
    ASSERT_EQ(Build(b, c.mode, "foo", "0"), 0) << c.mode;
    // With a second mode character of 1, no keyword item is built, and the parser items start at
    // index 0.
    std::uint32_t first = c.keywordFirst ? 1 : 0;
    ASSERT_EQ(b.table.Count(), first + c.parserItems.size()) << c.mode;
    if (c.keywordFirst) {
      EXPECT_STREQ(b.table[0].pieceText[0], "foo") << c.mode;
    }
    for (std::uint32_t i = 0; i < c.parserItems.size(); ++i) {
      const ConditionItem& item = b.table[first + i];
      char described[32];
      std::snprintf(described, sizeof described, "%u %s %x", item.TokenKind(), item.pieceText[0],
                    item.flags & 0xFF);
      EXPECT_EQ(described, c.parserItems[i]) << c.mode << " item " << i;
      EXPECT_EQ(item.Type(), c.type) << c.mode;
      EXPECT_EQ(item.pieceCount, 1u);
    }
  }
}

TEST(Condition, KeywordAndOptionCounts) {
  // Fewer keywords than option strings: invalid.
  EXPECT_EQ(Search("a b c", {{"a", "0"}, {"b", "0"}}, "001").rc, 0);
  std::uint32_t hits = 77;
  // Two keywords with three option strings are refused as an invalid call.
  EXPECT_EQ(ZorbSearchText("a b c", "001", "a\nb", "0\n0\n0", nullptr, kGeneralDelimiters, &hits),
            kZorbInvalidCall);
  // hits stays at 77 because a failed call does not write it.
  EXPECT_EQ(hits, 77u);  // only set on success
  // More keywords than options: the extra ones are not searched.
  EXPECT_EQ(ZorbSearchText("a b c", "000", "a\nb\nc", "0\n0", nullptr, kGeneralDelimiters, &hits), 0);
  EXPECT_EQ(hits, 2u);
}

// A 4096-character keyword is refused outright. A 1024-character keyword is refused only when
// width folding is on ("001") and accepted without it.
TEST(Condition, OversizedKeywordsAreRejected) {
  std::uint32_t hits = 0;
  std::string longKeyword(4096, 'k');
  EXPECT_EQ(ZorbSearchText("k", "000", longKeyword.c_str(), "0", nullptr, kGeneralDelimiters, &hits),
            kZorbInvalidCall);
  std::string widthPiece(1024, 'k');
  EXPECT_EQ(ZorbSearchText("k", "000", widthPiece.c_str(), "001", nullptr, kGeneralDelimiters, &hits),
            kZorbInvalidCall);
  EXPECT_EQ(ZorbSearchText("k", "000", widthPiece.c_str(), "0", nullptr, kGeneralDelimiters, &hits), 0);
}

// This stands in for the open used by BinaryFile, and -1 makes every open fail.
int RefuseOpen(const char*) { return -1; }

TEST(Condition, ResultCodes) {
  std::uint32_t hits = 0;
  // Empty text, null delimiters, empty keywords and an empty path are each invalid calls. A
  // missing file and an unwritable output path get their own codes.
  EXPECT_EQ(ZorbSearchText("", "000", "a", "0", nullptr, kGeneralDelimiters, &hits), kZorbInvalidCall);
  EXPECT_EQ(ZorbSearchText("a", "000", "a", "0", nullptr, nullptr, &hits), kZorbInvalidCall);
  EXPECT_EQ(ZorbSearchText("a", "000", "", "", nullptr, kGeneralDelimiters, &hits), kZorbInvalidCall);
  EXPECT_EQ(ZorbSearchFile("", "000", "a", "0", nullptr, kGeneralDelimiters, &hits), kZorbInvalidCall);
  EXPECT_EQ(ZorbSearchFile("/nonexistent/korvane/file", "000", "a", "0", nullptr, kGeneralDelimiters, &hits),
            kZorbFileMissing);
  EXPECT_EQ(ZorbSearchText("a", "001", "a", "0", "/nonexistent/korvane/out", kGeneralDelimiters, &hits),
            kZorbOutputFailed);

  enginetest::TempText file("some text");
  // The hook stays installed until it is set back to nullptr, so it is restored before the
  // following search, which must open the file normally.
  platform::BinaryFile::SetOpenFunction(RefuseOpen);
  EXPECT_EQ(ZorbSearchFile(file.Path().c_str(), "000", "a", "0", nullptr, kGeneralDelimiters, &hits),
            kZorbCannotOpen);
  platform::BinaryFile::SetOpenFunction(nullptr);
  EXPECT_EQ(ZorbSearchFile(file.Path().c_str(), "000", "e", "0", nullptr, kGeneralDelimiters, &hits), 0);
  // "some text" holds 'e' twice.
  EXPECT_EQ(hits, 2u);
}

// Opens an empty file instead of the one asked for: the read comes up short.
int OpenShorter(const char*) {
  // The empty file is static, so it lives across calls and until exit. The twelve-byte file
  // exists, but reading the empty file's descriptor returns fewer bytes.
  static enginetest::TempText empty("");
  return ::open(empty.Path().c_str(), O_RDONLY);
}

TEST(Condition, ShortReadIsReported) {
  enginetest::TempText file("twelve bytes");
  std::uint32_t hits = 0;
  platform::BinaryFile::SetOpenFunction(OpenShorter);
  int rc = ZorbSearchFile(file.Path().c_str(), "000", "a", "0", nullptr, kGeneralDelimiters, &hits);
  // The hook is restored before the assertion, so a failure cannot leave later tests opening the
  // empty file.
  platform::BinaryFile::SetOpenFunction(nullptr);
  EXPECT_EQ(rc, kZorbReadFailed);
}

TEST(Condition, ResultNames) {
  EXPECT_STREQ(ZorbResultName(kZorbStopped), "stopped");
  // Result codes are plain numbers, and a code with no name maps to "unknown".
  EXPECT_STREQ(ZorbResultName(1003), "file cannot be opened");
  EXPECT_STREQ(ZorbResultName(42), "unknown");
}

}  // namespace
