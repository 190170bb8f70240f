// A worker's single read of a file: the text test on what it read agrees
// with the listing's own test, the text is the file's CP932 form, and the
// buffer kept from file to file never shows an earlier file's bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/FileReader.h"
#include "engine/ResultCode.h"
#include "engine/ZorbSearch.h"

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

}  // namespace
