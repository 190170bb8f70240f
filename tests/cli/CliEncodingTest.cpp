// korvane-cli reads each file in its own encoding, or in the one --encoding names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CliHarness.h"

namespace {

using namespace clitest;

// Builds the bytes of a little-endian UTF-16 file: the mark FF FE, then each code unit low byte
// first. For example, u"A" gives FF FE 41 00. A character outside the BMP arrives as two surrogate
// units and is written as two units.
std::string Utf16Le(std::u16string_view text) {
  std::string out = "\xFF\xFE";
  for (char16_t u : text) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

TEST(CliEncoding, MixedFilesListInUtf8WithTheirOwnLines) {
  Scratch s;
  const std::string src = s.Dir() + "/src";
  s.Write("src/a.txt", "\x93\xFA\x96\x7B\x8C\xEA\nx\n");                      // CP932
  s.Write("src/b.txt", "\u2B0D\n\u2B0D\u65E5\u672C\u8A9E\n");                  // UTF-8
  s.Write("src/c.txt", Utf16Le(u"\r\n\r\n\U0001F600\u65E5\u672C\u8A9E\r\n"));  // UTF-16

  CliRun r = Cli(s, "search " + src + " -m '*.txt' 日本語");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = Lines(r.out);
  // The rows are compared as a set because the order in which the folder's files are listed is not
  // fixed.
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()),
            (std::set<std::string>{src + "/a.txt:1:::日本語", src + "/b.txt:2:::〓日本語",
                                   src + "/c.txt:3:::〓日本語"}));

  // As CP932 the UTF-8 file is binary (see the text-file test), and so is the UTF-16 one.
  CliRun forced = Cli(s, "search " + src + " -m '*.txt' --encoding cp932 日本語");
  EXPECT_EQ(forced.out, src + "/a.txt:1:::日本語\n");

  // With -m c.txt only the UTF-16 file is searched. Naming its encoding gives the same row as
  // detection does.
  CliRun utf16 = Cli(s, "search " + src + " -m c.txt --encoding UTF-16LE 日本語");
  EXPECT_EQ(utf16.out, src + "/c.txt:3:::〓日本語\n");
}

TEST(CliEncoding, EveryCommandTakesTheOptionAndRefusesUnknownNames) {
  Scratch s;
  const std::string src = s.Dir() + "/src";
  const std::string source = "// \u2B0D\nint f(void)\n{\n  return 0;\n}\n";
  s.Write("src/f.c", source);
  EXPECT_EQ(Cli(s, "functions " + src + " --encoding utf-8").out, src + "/f.c:2::f:4:3\n");
  EXPECT_EQ(Cli(s, "structure " + src + " --encoding auto").out, "ｸﾞﾛｰﾊﾞﾙ\n\tf\n");

  // Each command name keeps a trailing space so the folder path can be appended directly.
  for (const char* command : {"search " , "functions ", "structure "}) {
    CliRun bad = Cli(s, std::string(command) + src + " --encoding sjis x");
    // An unknown encoding name gives status 2, the same status as the usage errors. The message
    // quotes the name exactly as it was given.
    EXPECT_EQ(bad.status, 2) << command;
    EXPECT_NE(bad.err.find("unknown encoding 'sjis'"), std::string::npos) << command;
  }
}

}  // namespace
