// A worker's single read of a file: the text test on what it read agrees
// with the listing's own test, the text is the file's CP932 form, and the
// buffer kept from file to file never shows an earlier file's bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fstream>
#include <random>

#include "engine/api/ZorbSearch.h"
#include "engine/CompiledConditions.h"
#include "engine/ParallelSearch.h"
#include "engine/reading/FileReader.h"
#include "engine/ResultCode.h"
#include "engine/SearchPlan.h"
#include "EngineHarness.h"
#include "platform/BinaryFile.h"
#include "platform/TextEncoding.h"

#include <unistd.h>

namespace {

std::string Lines(std::size_t bytes) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) text += "line " + std::to_string(i) + " key\r\n";
  return text;
}

TEST(FileReader, ReadsOnceTellsTextFromBinaryAndGivesTheCp932Text) {
  struct Case {
    const char* name;
    std::string bytes;
    FileVerdict verdict;
    std::string text;  // with Text
  };
  const std::string big = Lines(200000);  // past the first read
  const Case cases[] = {
      {"plain", "int a;\n", FileVerdict::Text, "int a;\n"},
      {"large, read in two steps", big, FileVerdict::Text, big},
      {"binary start", std::string(64, '\x01') + "key\n", FileVerdict::NotText, ""},
      {"empty", "", FileVerdict::NotText, ""},
      // Only the start is tested: control bytes after it do not count.
      {"binary after the sample", std::string(500, 'a') + std::string(100, '\x01'), FileVerdict::Text,
       std::string(500, 'a') + std::string(100, '\x01')},
      {"41 control bytes in 500", std::string(41, '\x02') + std::string(459, 'a'), FileVerdict::NotText, ""},
      {"40 control bytes in 500", std::string(40, '\x02') + std::string(460, 'a'), FileVerdict::Text,
       std::string(40, '\x02') + std::string(460, 'a')},
      {"UTF-16 with its mark", std::string("\xFF\xFEk\0e\0y\0\n\0", 10), FileVerdict::Text, "key\n"},
      {"UTF-8", "\xE8\xA1\xA8\xE7\xA4\xBA key\n", FileVerdict::Text, "\x95\x5C\x8E\xA6 key\n"},
      {"small after large", "ab", FileVerdict::Text, "ab"},
  };
  FileReader reader(platform::EncodingChoice::Auto);  // one reader for all: its buffer is reused
  for (const Case& c : cases) {
    enginetest::TempText file(c.bytes);
    FileVerdict verdict = FileVerdict::Unreadable;
    ASSERT_EQ(reader.Read(file.Path().c_str(), &verdict), kZorbOk) << c.name;
    EXPECT_EQ(verdict, c.verdict) << c.name;
    EXPECT_EQ(verdict == FileVerdict::Text, IsTextFile(file.Path().c_str()) == 0) << c.name;
    if (verdict != FileVerdict::Text) continue;
    ASSERT_EQ(reader.Length(), c.text.size()) << c.name;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.Bytes()), reader.Length()), c.text) << c.name;
    EXPECT_EQ(reader.Bytes()[reader.Length()], 0) << c.name;
  }

  FileVerdict verdict = FileVerdict::Text;
  EXPECT_EQ(reader.Read("/no/such/file", &verdict), kZorbFileMissing);
  EXPECT_EQ(reader.Read("", &verdict), kZorbInvalidCall);
}

// The listing's size is taken instead of asking the file, and the file is
// opened from the listed folder; a file that changed since its listing is
// still read as it is now, whether it grew or shrank, small or past the
// first read.
TEST(FileReader, ListedSizeAndFolderGiveTheFileAsItIsNow) {
  const std::string small = "key 1\nkey 2\n";
  const std::string large = Lines(100000);
  struct Case {
    const char* name;
    const std::string& bytes;
    std::int64_t listedDelta;  // the listed size minus the real one
  };
  const Case cases[] = {
      {"small, as listed", small, 0},  {"small, grew", small, -3},  {"small, shrank", small, 4},
      {"large, as listed", large, 0},  {"large, grew", large, -1},  {"large, shrank", large, 7},
      {"large, listed small", large, -90000},
  };
  FileReader reader(platform::EncodingChoice::Auto);
  for (const bool fromFolder : {false, true}) {
    for (const Case& c : cases) {
      enginetest::TempText file(c.bytes);
      const std::string& path = file.Path();
      const std::string folder = path.substr(0, path.rfind('/'));
      const int folderFd = fromFolder ? platform::BinaryFile::OpenFolder(folder.c_str()) : -1;
      reader.SetFolder(folderFd, folder);
      const std::uint64_t listed = static_cast<std::uint64_t>(static_cast<std::int64_t>(c.bytes.size()) + c.listedDelta);
      FileVerdict verdict = FileVerdict::Unreadable;
      ASSERT_EQ(reader.Read(path.c_str(), &verdict, nullptr, &listed), kZorbOk) << c.name;
      ASSERT_EQ(verdict, FileVerdict::Text) << c.name;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.Bytes()), reader.Length()), c.bytes) << c.name;
      EXPECT_EQ(reader.Bytes()[reader.Length()], 0) << c.name;
      reader.SetFolder(-1, std::string());
      platform::BinaryFile::Close(folderFd);
    }
  }
  // A listed file that is gone is missing, not empty.
  const std::uint64_t listed = 10;
  FileVerdict verdict = FileVerdict::Text;
  EXPECT_EQ(reader.Read("/no/such/file", &verdict, nullptr, &listed), kZorbFileMissing);
}

// Random texts of short lines: words that are and are not the keywords,
// line breaks of every kind next to one another, double-byte characters
// (some with a trail byte of 0x5C or a line-break-like value), so that
// block boundaries fall inside CR LF pairs' neighbourhood and next to lead bytes.
std::string RandomText(std::mt19937& rng, bool utf8) {
  static const char* const kPieces[] = {"key", "Key", "keys", "a_key", "end", "x", " ", " ", "\t", ",", "(", "*"};
  static const char* const kBreaks[] = {"\n", "\r\n", "\r", "\n\r", "\r\n\r\n", "\n\n"};
  static const char* const kCp932[] = {"\x95\x5C", "\x82\xA0", "\x81\x40", "\xE0\x7E", "\x83\x5C", "\xB1"};
  static const char* const kUtf8[] = {"\xE8\xA1\xA8", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80"};
  std::string text;
  const int lines = std::uniform_int_distribution<int>(1, 400)(rng);
  for (int l = 0; l < lines; ++l) {
    const int pieces = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int p = 0; p < pieces; ++p) {
      const int pick = std::uniform_int_distribution<int>(0, 15)(rng);
      if (pick < 12) text += kPieces[pick];
      else if (utf8) text += kUtf8[pick % 4];
      else text += kCp932[pick % 6];
    }
    if (l + 1 < lines || rng() % 2) text += kBreaks[rng() % 6];
  }
  return text;
}

// A large file searched block by block gives exactly the rows of the same
// file searched whole, wherever the blocks end.
TEST(FileReader, BlocksGiveTheRowsOfTheWholeText) {
  std::mt19937 rng(20261216);
  KeywordOptionSet words;
  words.wholeWord = true;
  KeywordOptionSet anyCase;
  anyCase.ignoreCase = true;
  anyCase.outputWord = 1;
  KeywordOptionSet wild;
  wild.wildcard = true;
  wild.outputWord = 2;
  KeywordOptionSet width;
  width.ignoreWidth = true;
  CompiledConditions compiled;
  ASSERT_EQ(compiled.Compile(SearchPlan::Keywords('0',
                                                  {MakeKeywordPlan("key", words), MakeKeywordPlan("KEY", anyCase),
                                                   MakeKeywordPlan("k*d", wild), MakeKeywordPlan("\xB1", width),
                                                   MakeKeywordPlan("\x5C", {})},
                                                  kGeneralDelimiters)),
            0);
  ASSERT_TRUE(ParallelSearch::SearchesInBlocks(compiled));
  auto rowsOf = [&](const std::string& path, std::size_t blockBytes, int* rc) {
    ParallelSearch search(compiled, 1, platform::StopToken::Create(), platform::EncodingChoice::Auto);
    if (blockBytes) search.SetBlockBytes(blockBytes);
    std::vector<std::string> rows;
    search.Run({path}, [](std::size_t) { return true; }, [&](std::size_t, FileOutcome& o) {
      *rc = o.rc;
      for (const HitRecord& r : o.records)
        rows.push_back(std::to_string(r.line) + "|" + r.word + "|" + r.lineText + "|" +
                       std::to_string(r.matchStart - r.lineStart) + "-" + std::to_string(r.matchEnd - r.lineStart) +
                       "|" + std::to_string(r.condition));
      return true;
    });
    return rows;
  };
  std::size_t compared = 0;
  for (int round = 0; round < 120; ++round) {
    const bool utf8 = round % 3 == 1;
    std::string text = RandomText(rng, utf8);
    if (round % 6 == 4) text += "\x82";  // valid UTF-8 up to here: CP932 as a whole
    if (round % 5 == 2) {
      // ASCII for many blocks, then one character that decides the encoding.
      std::string ascii;
      for (char c : text) ascii += (c & 0x80) ? 'z' : c;
      text = ascii + (round % 2 ? "\n\xE8\xA1\xA8 key\n" : "\n\x95\x5C key\n") + ascii;
    }
    enginetest::TempText file(text);
    int wholeRc = -1, blockRc = -1;
    const std::vector<std::string> whole = rowsOf(file.Path(), 0, &wholeRc);
    const std::size_t blockBytes = std::uniform_int_distribution<std::size_t>(1, 64)(rng);
    const std::vector<std::string> blocks = rowsOf(file.Path(), blockBytes, &blockRc);
    EXPECT_EQ(blockRc, wholeRc) << round;
    EXPECT_EQ(blocks, whole) << "round " << round << ", blocks of " << blockBytes;
    compared += whole.size();
  }
  EXPECT_GT(compared, 1000u);
}

// The text a reading gives: the blocks put together (a block at offset 0
// starting it again), or the text read whole.
struct ReadText {
  int rc = -1;
  FileVerdict verdict = FileVerdict::Unreadable;
  std::string text;
  int blocks = 0;
  int starts = 0;  // readings from the start
  bool whole = false;
};

ReadText ReadAll(FileReader& reader, const std::string& path) {
  ReadText out;
  const FileReader::BlockSearch each = [&](const FileReader::Block& block) {
    if (block.offset == 0) {
      out.text.clear();
      ++out.starts;
    }
    EXPECT_EQ(block.offset, out.text.size());
    EXPECT_EQ(block.text[block.length], 0);
    out.text.append(reinterpret_cast<const char*>(block.text), block.length);
    ++out.blocks;
    return 0;
  };
  out.rc = reader.Read(path.c_str(), &out.verdict, &each);
  if (reader.Bytes()) {
    out.whole = true;
    out.text.assign(reinterpret_cast<const char*>(reader.Bytes()), reader.Length());
  }
  return out;
}

// A file that shrinks while it is read in blocks is read again as it is
// now; one that goes on shrinking is said to have changed. Either way the
// reading ends with a code that concerns that file only.
TEST(FileReader, AFileThatShrinksBetweenBlocksIsReadAgainOrSaidToHaveChanged) {
  const std::string text = Lines(4000);
  enginetest::TempText file(text);
  FileReader reader(platform::EncodingChoice::Auto);
  reader.SetBlockBytes(256);
  std::size_t size = text.size();
  int cuts = 0;
  const int maxCuts[] = {1, 1000};
  for (const int most : maxCuts) {
    std::ofstream(file.Path(), std::ios::binary) << text;
    size = text.size();
    cuts = 0;
    reader.SetBetweenBlocks([&] {
      if (cuts >= most) return;
      ++cuts;
      size = size * 3 / 4;
      ASSERT_EQ(::truncate(file.Path().c_str(), static_cast<off_t>(size)), 0);
    });
    const ReadText got = ReadAll(reader, file.Path());
    if (most == 1) {
      ASSERT_EQ(got.rc, kZorbOk);
      EXPECT_EQ(got.verdict, FileVerdict::Text);
      EXPECT_EQ(got.text, text.substr(0, size));  // as it is now
      EXPECT_EQ(got.starts, 2);
    } else {
      EXPECT_EQ(got.rc, kZorbFileChanged);
      EXPECT_EQ(got.starts, 2);  // read twice, no more
    }
  }
}

// Files of /proc say they hold 0 bytes, those of /sys 4096 whatever they
// hold: each is read to its end, as the listing's text test reads it.
TEST(FileReader, AFileIsReadToItsEndWhateverSizeItSays) {
  FileReader reader(platform::EncodingChoice::Auto);
  std::uint64_t statSize = 1;
  ASSERT_EQ(platform::BinaryFile::Size("/proc/self/status", &statSize), platform::ReadStatus::Ok);
  ASSERT_EQ(statSize, 0u);
  for (const bool blocks : {false, true}) {
    const ReadText got = blocks ? ReadAll(reader, "/proc/self/status") : ReadText{};
    FileVerdict verdict = FileVerdict::Unreadable;
    const int rc = blocks ? got.rc : reader.Read("/proc/self/status", &verdict);
    ASSERT_EQ(rc, kZorbOk);
    const std::string text =
        blocks ? got.text : std::string(reinterpret_cast<const char*>(reader.Bytes()), reader.Length());
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
    EXPECT_NE(text.find("\nPid:"), std::string::npos);
  }
  EXPECT_EQ(IsTextFile("/proc/self/status"), 0);
  // A listed size smaller or larger than the file is only a hint.
  const std::string text = Lines(200000);
  enginetest::TempText file(text);
  for (const std::uint64_t listed : {std::uint64_t{0}, std::uint64_t{5}, std::uint64_t{text.size() * 2}}) {
    FileVerdict verdict = FileVerdict::Unreadable;
    ASSERT_EQ(reader.Read(file.Path().c_str(), &verdict, nullptr, &listed), kZorbOk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.Bytes()), reader.Length()), text) << listed;
  }
}

// A line longer than the longest text searched in one piece ends the
// reading of that file with a code of its own, never with the line cut;
// shorter lines grow the block as far as needed.
TEST(FileReader, ALineTooLongToSearchIsSaidNeverCut) {
  FileReader reader(platform::EncodingChoice::Auto);
  reader.SetBlockBytes(32);
  reader.SetLineLimit(256);
  struct Case {
    std::string text;
    int rc;
  };
  const std::string head = Lines(300);
  const Case cases[] = {
      {head + std::string(200, 'x') + " key\n" + head, kZorbOk},
      {head + std::string(300, 'x') + " key\n" + head, kZorbTooLong},
      {head + std::string(300, 'x') + " key", kZorbTooLong},  // the last line too
      {head + std::string(200, 'x') + " key", kZorbOk},
      {head + std::string(700, 'x') + " key\n" + head, kZorbTooLong},
  };
  for (const Case& c : cases) {
    enginetest::TempText file(c.text);
    const ReadText got = ReadAll(reader, file.Path());
    EXPECT_EQ(got.rc, c.rc) << c.text.size();
    if (c.rc == kZorbOk) {
      EXPECT_EQ(got.text, c.text);
    }
  }
  // Read whole, the text is the piece.
  enginetest::TempText file(head);
  FileVerdict verdict = FileVerdict::Unreadable;
  EXPECT_EQ(reader.Read(file.Path().c_str(), &verdict), kZorbTooLong);
  reader.SetLineLimit(FileReader::kDefaultLineLimit);
  EXPECT_EQ(reader.Read(file.Path().c_str(), &verdict), kZorbOk);
}

// A UTF-16 file larger than a block is read in blocks too, each cut after
// a line break unit, and gives the CP932 text it gives read whole.
TEST(FileReader, Utf16IsReadInBlocks) {
  std::mt19937 rng(31);
  for (int round = 0; round < 40; ++round) {
    const std::string utf8 = RandomText(rng, true) + "\n" + RandomText(rng, true);
    const std::u16string units = platform::TextEncoding::Decode(utf8, {platform::Encoding::Utf8, false});
    const platform::FileEncoding encoding{round % 2 ? platform::Encoding::Utf16Be : platform::Encoding::Utf16Le,
                                          round % 4 < 2};
    std::string bytes = platform::TextEncoding::Encode(units, encoding);
    if (round % 5 == 3) bytes += '\x41';  // an odd last byte
    enginetest::TempText file(bytes);
    const platform::EncodingChoice choice =
        encoding.bom ? platform::EncodingChoice::Auto
                     : (round % 2 ? platform::EncodingChoice::Utf16Be : platform::EncodingChoice::Utf16Le);
    FileReader whole(choice);
    FileVerdict verdict = FileVerdict::Unreadable;
    ASSERT_EQ(whole.Read(file.Path().c_str(), &verdict), kZorbOk);
    ASSERT_EQ(verdict, FileVerdict::Text) << round;
    const std::string expected(reinterpret_cast<const char*>(whole.Bytes()), whole.Length());
    FileReader reader(choice);
    reader.SetBlockBytes(std::uniform_int_distribution<std::size_t>(4, 80)(rng));
    const ReadText got = ReadAll(reader, file.Path());
    ASSERT_EQ(got.rc, kZorbOk);
    EXPECT_FALSE(got.whole) << round;
    EXPECT_GT(got.blocks, 1) << round;
    EXPECT_EQ(got.text, expected) << round;
  }
}

}  // namespace
