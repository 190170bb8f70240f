// korvane-cli engine, istext and version as scripts see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/CFuncListDoc.h"
#include "model/CFuncTreeDoc.h"
#include "model/CKeyListDoc.h"
#include "model/DisplayedItems.h"

#include "CliHarness.h"

namespace {

using namespace clitest;

// The version line comes from the build's KORVANE_VERSION macro. istext prints 0 for text, 1 for
// binary (here 100 bytes of 0x01) and 2 for a missing file.
TEST(Cli, VersionAndIsText) {
  Scratch s;
  // The program's version is the project's; the engine reports its own.
  EXPECT_EQ(Cli(s, "version").out, KORVANE_VERSION "\nengine 0.1.0\n");
  EXPECT_EQ(Cli(s, "istext " + s.Write("t.txt", "hello\n")).out, "0\n");
  EXPECT_EQ(Cli(s, "istext " + s.Write("b.bin", std::string(100, '\x01'))).out, "1\n");
  EXPECT_EQ(Cli(s, "istext " + s.Dir() + "/missing").out, "2\n");
}

TEST(Cli, HelpAndVersionAtTheTopLevel) {
  Scratch s;
  const std::string version = Cli(s, "version").out;
  struct Case {
    const char* args;
    int status;
    bool usageOnStdout, usageOnStderr;
  } cases[] = {
      {"--help", 0, true, false},
      {"-h", 0, true, false},
      {"", 2, false, true},
      {"--bogus", 2, false, true},
      {"help", 2, false, true},
  };
  for (const Case& c : cases) {
    CliRun r = Cli(s, c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    // The usage text must start stdout, but may stand anywhere on stderr. "help" without dashes is
    // refused with status 2.
    EXPECT_EQ(r.out.rfind("usage: korvane-cli <command>", 0) == 0, c.usageOnStdout) << c.args;
    EXPECT_EQ(r.err.find("usage: korvane-cli <command>") != std::string::npos, c.usageOnStderr) << c.args;
  }
  CliRun v = Cli(s, "--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, version);
  EXPECT_EQ(v.err, "");
  // Like version, --version takes no further arguments.
  EXPECT_EQ(Cli(s, "--version extra").status, 2);
}

TEST(Cli, EngineWritesTheOutputFileBytes) {
  Scratch s;
  std::string file = s.Write("a.c", "int x;\r\nprint(\"\x95\x5C\");\r\n");
  // Keywords and options given as files: CR LF separators and CP932 bytes pass unchanged.
  std::string kw = s.Write("kw", "\x95\x5C\r\nint\r\n");
  std::string op = s.Write("op", "0\r\n0001\r\n");
  // Mode 001 prints one CSV row per hit. The line text loses its CR LF, and quotes inside it are
  // doubled. Each line of the options file pairs in order with the keyword on the same line of the
  // keywords file.
  CliRun r = Cli(s, "engine --mode 001 --keywords-file " + kw + " --options-file " + op + " --file " + file);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\"1\",\"int\",\"\",\"\",\"0\",\"0\",\"int x;\"\n"
            "\"2\",\"\x95\x5C\",\"\",\"\",\"0\",\"0\",\"print(\"\"\x95\x5C\"\");\"\n");
  EXPECT_EQ(r.LastErrLine(), "result=0 hits=2");

  // The same search from the text in memory, keywords on the command line.
  CliRun t = Cli(s, "engine --mode 001 --keyword int --option 0001 --keyword print --option 1 --text-file " + file);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.LastErrLine(), "result=0 hits=2");
  EXPECT_NE(t.out.find("\"2\",\"\x95\x5C\""), std::string::npos);  // the word after print
}

TEST(Cli, EngineCountsWithoutOutputAndReportsErrors) {
  Scratch s;
  std::string file = s.Write("a.txt", "a a a");
  // Mode 000 only counts: stdout stays empty, and the three a's show up only in the stderr
  // summary.
  CliRun count = Cli(s, "engine --mode 000 --keyword a --option 0 --file " + file);
  EXPECT_EQ(count.status, 0);
  EXPECT_EQ(count.out, "");
  EXPECT_EQ(count.LastErrLine(), "result=0 hits=3");

  // A missing file gives status 1 and result 1002. A keyword with no option string gives result
  // -1002.
  CliRun missing = Cli(s, "engine --mode 001 --keyword a --option 0 --file " + s.Dir() + "/none");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.LastErrLine(), "result=1002 hits=0");

  CliRun invalid = Cli(s, "engine --mode 001 --keyword a --file " + file);  // no option string
  EXPECT_EQ(invalid.status, 1);
  EXPECT_EQ(invalid.LastErrLine(), "result=-1002 hits=0");

  CliRun path = Cli(s, "engine --mode 000 --keyword a.txt --option 01010100 --path-delims --text-file " +
                        s.Write("name", "dir/A.TXT"));
  // The lowercase keyword matches the uppercase name once, so this option string ignores case
  // here.
  EXPECT_EQ(path.LastErrLine(), "result=0 hits=1");
}

TEST(Cli, EngineFindFromAColumn) {
  Scratch s;
  const std::string line = s.Write("line", "x abc b\n");  // the line end is dropped
  const std::string find = "engine --mode 000 --keyword abc --option 00010000 --keyword b --option 00010000 "
                           "--text-file " + line + " --find-from ";
  // In "x abc b", abc covers columns 2 to 4, so end is inclusive. From column 5 the next hit is b
  // at 6, keyword index 1. Column 7 is the line's length, so nothing is found and start and end
  // stay at 7.
  struct {
    const char* column;
    const char* out;
  } cases[] = {
      {"0", "hits=1 start=2 end=4 index=0\n"},
      {"5", "hits=1 start=6 end=6 index=1\n"},
      {"7", "hits=0 start=7 end=7 index=0\n"},
  };
  for (const auto& c : cases) {
    CliRun r = Cli(s, find + c.column);
    EXPECT_EQ(r.status, 0) << c.column;
    EXPECT_EQ(r.out, c.out) << c.column;
    // c.out[5] is the digit right after "hits=".
    EXPECT_EQ(r.LastErrLine(), std::string("result=0 hits=") + (c.out[5] == '1' ? "1" : "0")) << c.column;
  }

  // An empty text with --find-from fails with result -1002 and prints nothing.
  CliRun empty = Cli(s, "engine --mode 000 --keyword a --option 00010000 --find-from 0 --text-file " +
                            s.Write("empty", ""));
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.LastErrLine(), "result=-1002 hits=0");

  // --find-from is accepted only with --text-file and a column of zero or more.
  for (const std::string& args : {"engine --mode 000 --keyword a --option 0 --find-from 0 --file " + line,
                                 "engine --mode 000 --keyword a --option 0 --find-from -1 --text-file " + line}) {
    CliRun bad = Cli(s, args);
    EXPECT_EQ(bad.status, 2) << args;
    EXPECT_NE(bad.err.find("usage"), std::string::npos) << args;
  }
}

TEST(Cli, BadArgumentsGiveUsage) {
  Scratch s;
  // Each of these argument lists is rejected before any work is done: no command, an unknown
  // command, engine missing parts or given both sources or an unknown option, istext without a
  // path, and version with an extra word.
  for (const char* args : {"", "nosuch", "engine", "engine --mode", "engine --file a --text-file b",
                           "engine --bogus 1 --file a", "istext", "version extra"}) {
    CliRun r = Cli(s, args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
  }
}

}  // namespace
