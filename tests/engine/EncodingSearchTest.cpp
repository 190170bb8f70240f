// Files in UTF-8 and UTF-16 are searched as CP932 text with their own lines:
// the same rows as the CP932 file of the same text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ParallelSearch.h"
#include "engine/SearchPlan.h"
#include "EngineHarness.h"

using enginetest::Keyword;
using platform::EncodingChoice;

namespace {

// CP932 bytes of the texts the rows hold.
const std::string kNihongo = "\x93\xFA\x96\x7B\x8C\xEA";  // 日本語
const std::string kHyou = "\x95\x5C";                     // 表, trail byte 0x5C
const std::string kGeta = "\x81\xAC";                     // 〓

std::string Utf16(std::u16string_view text, bool littleEndian, bool mark) {
  std::string out;
  std::u16string all = mark ? u"\uFEFF" + std::u16string(text) : std::u16string(text);
  for (char16_t u : all) {
    char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += littleEndian ? lo : hi;
    out += littleEndian ? hi : lo;
  }
  return out;
}

const Keyword kJapanese{kNihongo, "00000000"};
const Keyword kMutexWord{"mutex_lock", "00010000"};  // whole words
const Keyword kHyouWord{kHyou, "00000000"};

// "line:word:text" of every row.
std::vector<std::string> Rows(const enginetest::Outcome& o) {
  std::vector<std::string> out;
  for (const auto& r : o.rows) out.push_back(r.at(0) + ":" + r.at(1) + ":" + r.at(6));
  return out;
}

TEST(EncodingSearch, EveryEncodingGivesTheRowsOfItsCp932Text) {
  // The same three lines in every file: Japanese, a kanji whose trail byte is
  // a backslash, and the keyword after a line whose last character has no
  // CP932 form (in UTF-8 E2 AC 8D: a lead byte then a trail, then LF).
  const std::vector<std::string> expected = {
      "1:" + kNihongo + ":" + kNihongo + " mutex_lock",
      "1:mutex_lock:" + kNihongo + " mutex_lock",
      "2:" + kHyou + ":" + kHyou + "\\ " + kGeta,
      "3:mutex_lock:mutex_lock();",
  };
  const std::u16string text = u"日本語 mutex_lock\r\n表\\ \u2B0D\r\nmutex_lock();\r\n";
  const std::string utf8 = "日本語 mutex_lock\r\n表\\ \u2B0D\r\nmutex_lock();\r\n";
  const struct {
    const char* name;
    std::string bytes;
    EncodingChoice choice;
  } cases[] = {
      {"cp932", kNihongo + " mutex_lock\r\n" + kHyou + "\\ " + kGeta + "\r\nmutex_lock();\r\n",
       EncodingChoice::Auto},
      {"utf-8", utf8, EncodingChoice::Auto},
      {"utf-8 with mark", "\xEF\xBB\xBF" + utf8, EncodingChoice::Auto},
      {"utf-16le", Utf16(text, true, true), EncodingChoice::Auto},
      {"utf-16be", Utf16(text, false, true), EncodingChoice::Auto},
      {"utf-16le forced, no mark", Utf16(text, true, false), EncodingChoice::Utf16Le},
      {"utf-8 forced", utf8, EncodingChoice::Utf8},
  };
  for (const auto& c : cases) {
    enginetest::TempText file(c.bytes);
    auto o = enginetest::SearchFile(file.Path(), {kJapanese, kMutexWord, kHyouWord}, "001", c.choice);
    ASSERT_EQ(o.rc, 0) << c.name;
    EXPECT_EQ(Rows(o), expected) << c.name;
  }
}

TEST(EncodingSearch, LinesAndWordsAroundCharactersWithoutCp932Form) {
  const struct {
    const char* name;
    std::string utf8;
    Keyword keyword;
    std::vector<std::string> rows;
  } cases[] = {
      // Lead-byte-plus-line-feed patterns: as CP932 bytes they would join lines.
      {"line feeds after E2 AC 8D and E3 81 81",
       "\u2B0D\n\u3041\n\u2B0D\u2B0D\nx mutex_lock\n", kMutexWord, {"4:mutex_lock:x mutex_lock"}},
      // The placeholder is a double-byte character: a word character, as any
      // Japanese character next to a keyword (the reported word takes it in).
      {"whole word next to the placeholder", "\u2B0Dmutex_lock\n\u2B0D mutex_lock\n", kMutexWord,
       {"2:mutex_lock:" + kGeta + " mutex_lock"}},
      {"part of a word next to the placeholder", "\U0001F600mutex_lock\U0001F600\n",
       Keyword{"mutex_lock", "00000000"},
       {"1:" + kGeta + "mutex_lock" + kGeta + ":" + kGeta + "mutex_lock" + kGeta}},
      {"Japanese keyword beside the placeholder", "\u2B0D日本語\u2B0D\n", kJapanese,
       {"1:" + kGeta + kNihongo + kGeta + ":" + kGeta + kNihongo + kGeta}},
  };
  for (const auto& c : cases) {
    enginetest::TempText file(c.utf8);
    auto o = enginetest::SearchFile(file.Path(), {c.keyword});
    ASSERT_EQ(o.rc, 0) << c.name;
    EXPECT_EQ(Rows(o), c.rows) << c.name;
  }
}

TEST(EncodingSearch, CommentsAndFunctionsOfAUtf16Source) {
  const std::u16string source =
      u"// 日本語のコメント mutex_lock\r\n"
      u"int 関数(void)\r\n"
      u"{\r\n"
      u"  /* \u2B0D */ mutex_lock(&m);\r\n"
      u"}\r\n";
  enginetest::TempText file(Utf16(source, true, true));
  auto hits = enginetest::SearchFile(file.Path(), {{"mutex_lock", "00011000"}}, "101");
  ASSERT_EQ(hits.rc, 0);
  ASSERT_EQ(hits.rows.size(), 1u);
  EXPECT_EQ(hits.rows[0][0], "4");
  EXPECT_EQ(hits.rows[0][3], "\x8A\xD6\x90\x94");  // 関数

  auto functions = enginetest::SearchFile(file.Path(), {}, "111");
  ASSERT_EQ(functions.rc, 0);
  ASSERT_EQ(functions.rows.size(), 1u);
  EXPECT_EQ(functions.rows[0][0], "2");
  EXPECT_EQ(functions.rows[0][1], "\x8A\xD6\x90\x94");
}

TEST(EncodingSearch, ForcedCp932ReadsTheBytesAsTheyAre) {
  // UTF-8 日本 is E6 97 A5 E6 9C AC: in CP932 譌 ･ 譛 and a lone AC.
  enginetest::TempText file("x \u65E5\u672C\n");
  const Keyword raw{"\xE6\x97\xA5", "00000000"};
  const Keyword nihon{kNihongo.substr(0, 4), "00000000"};
  auto forced = enginetest::SearchFile(file.Path(), {raw, nihon}, "001", EncodingChoice::Cp932);
  auto detected = enginetest::SearchFile(file.Path(), {raw, nihon}, "001", EncodingChoice::Auto);
  EXPECT_EQ(Rows(forced), (std::vector<std::string>{"1:\xE6\x97\xA5:x \xE6\x97\xA5\xE6\x9C\xAC"}));
  EXPECT_EQ(Rows(detected), (std::vector<std::string>{"1:" + kNihongo.substr(0, 4) + ":x " + kNihongo.substr(0, 4)}));
}

TEST(EncodingSearch, Utf8AndUtf16FilesAreTextFiles) {
  const std::u16string text = u"日本語のテキスト\r\nmutex_lock\r\n";
  enginetest::TempText marked(Utf16(text, true, true));
  enginetest::TempText unmarked(Utf16(text, false, false));
  enginetest::TempText markOnly("\xFF\xFE");
  EXPECT_EQ(IsTextFile(marked.Path().c_str()), 0);
  EXPECT_EQ(IsTextFile(marked.Path().c_str(), EncodingChoice::Cp932), 1);
  EXPECT_EQ(IsTextFile(unmarked.Path().c_str()), 1);
  EXPECT_EQ(IsTextFile(unmarked.Path().c_str(), EncodingChoice::Utf16Be), 0);
  EXPECT_EQ(IsTextFile(markOnly.Path().c_str()), 1);
  // As CP932 bytes, E2 AC 8D LF is a pair and a lead byte before a line
  // feed: a quarter of this short file would not count as printable.
  enginetest::TempText utf8("\u2B0D\n\u2B0D\u65E5\u672C\u8A9E\n");
  EXPECT_EQ(IsTextFile(utf8.Path().c_str()), 0);
  EXPECT_EQ(IsTextFile(utf8.Path().c_str(), EncodingChoice::Cp932), 1);
  // A 500-byte sample that cuts the last character in two is still UTF-8.
  enginetest::TempText cut(std::string(499, 'a') + "\u2B0D\n\u2B0D\n");
  EXPECT_EQ(IsTextFile(cut.Path().c_str()), 0);
}

// A character without a CP932 form shows as "〓" in the rows, but a search
// for "〓" finds only a real one, in every reading of the file.
TEST(EncodingSearch, GetaFindsOnlyARealGeta) {
  // é 한 这 / 〓 x / é〓한 ; as UTF-8 and as UTF-16.
  const std::u16string text = u"\u00E9 \uD55C \u8FD9\n\u3013 x\n\u00E9\u3013\uD55C\n";
  const std::string utf8 = "\xC3\xA9 \xED\x95\x9C \xE8\xBF\x99\n\xE3\x80\x93 x\n\xC3\xA9\xE3\x80\x93\xED\x95\x9C\n";
  const std::vector<std::string> expected = {"2:" + kGeta + ":" + kGeta + " x",
                                             "3:" + kGeta + kGeta + kGeta + ":" + kGeta + kGeta + kGeta};
  const Keyword geta{kGeta, "00000000"};
  // Beside a keyword that holds the usual stand-in's lead byte, and with width folding.
  const Keyword other{"\xF0\x40", "00000000"};
  for (const std::string& bytes : {utf8, Utf16(text, true, true)}) {
    enginetest::TempText file(bytes);
    for (const char* options : {"00000000", "00100000", "01100100"}) {
      auto o = enginetest::SearchFile(file.Path(), {{kGeta, options}, other});
      ASSERT_EQ(o.rc, 0);
      EXPECT_EQ(Rows(o), expected) << options;
    }

    CompiledConditions compiled;
    ASSERT_EQ(compiled.Compile(SearchPlan::Keywords('0', {MakeKeywordPlan(kGeta, {})}, kGeneralDelimiters)), 0);
    for (std::size_t blockBytes : {0, 8}) {
      const enginetest::FileRecords found = enginetest::SearchFileRecords(compiled, file.Path(), blockBytes);
      EXPECT_EQ(found.rc, 0);
      std::vector<std::string> rows;
      for (const HitRecord& r : found.records) rows.push_back(std::to_string(r.line) + ":" + r.lineText);
      EXPECT_EQ(rows, (std::vector<std::string>{"2:" + kGeta + " x", "3:" + kGeta + kGeta + kGeta})) << blockBytes;
    }
  }
  // Without "〓" among the keywords, the rows hold the usual stand-in as ever.
  enginetest::TempText file(utf8);
  auto o = enginetest::SearchFile(file.Path(), {{"x", "0"}});
  EXPECT_EQ(Rows(o), (std::vector<std::string>{"2:x:" + kGeta + " x"}));
}

}  // namespace
