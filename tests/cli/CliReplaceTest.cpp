// korvane-cli replace: what it writes, the diff it prints, its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "CliHarness.h"

namespace {

using namespace clitest;

// A CP932 file with CR LF ends: "表" (0x95 0x5C, a trail byte that looks like
// a backslash) stays as it is; "foo" only as a whole word.
const std::string kCp932 =
    "one\r\n"
    "foo \x95\x5C foobar\r\n"
    "2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"  // 7 lines apart: two hunks
    "end foo";  // no line end at the end

TEST(CliReplace, DryRunPrintsAUnifiedDiffAndWritesNothing) {
  Scratch s;
  const std::string cp932 = s.Write("cp932/a.txt", kCp932);
  const std::string utf8 = s.Write("utf8/b.txt", "\xCE\xB1 foo\nfoo\xCE\xB1\n");  // α foo / fooα

  CliRun r = Cli(s, "replace " + s.Dir() + "/cp932 --pair foo 'bar baz' --dry-run");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "--- " + cp932 + "\n+++ " + cp932 + "\n"
            "@@ -1,5 +1,5 @@\n"
            " one\n"
            "-foo \xE8\xA1\xA8 foobar\n"
            "+bar baz \xE8\xA1\xA8 foobar\n"
            " 2\n 3\n 4\n"
            "@@ -7,4 +7,4 @@\n"
            " 6\n 7\n 8\n"
            "-end foo\n\\ No newline at end of file\n"
            "+end bar baz\n\\ No newline at end of file\n");
  EXPECT_EQ(r.LastErrLine(), "korvane-cli replace: 1 file to change, 2 occurrences to replace");
  EXPECT_EQ(Slurp(cp932), kCp932);

  // "foo" followed by α is one word: α is a word character for the engine.
  CliRun u = Cli(s, "replace " + s.Dir() + "/utf8 --pair foo '\xE8\xA1\xA8' --dry-run");
  EXPECT_EQ(u.status, 0);
  EXPECT_EQ(u.out,
            "--- " + utf8 + "\n+++ " + utf8 + "\n"
            "@@ -1,2 +1,2 @@\n"
            "-\xCE\xB1 foo\n"
            "+\xCE\xB1 \xE8\xA1\xA8\n"
            " foo\xCE\xB1\n");
  EXPECT_EQ(Slurp(utf8), "\xCE\xB1 foo\nfoo\xCE\xB1\n");
}

TEST(CliReplace, IntoKeepsPathsEncodingsLineEndsAndUntouchedBytes) {
  Scratch s;
  s.Write("src/a.txt", kCp932);
  // UTF-8 with a byte that is no UTF-8 at all (0xFF) and mixed line ends.
  const std::string utf8 = "\xEF\xBB\xBF\xE3\x81\x82 foo\rfoo\xFF\nx\r\nfoo";
  s.Write("src/sub/b.txt", utf8);
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("f\0o\0o\0\r\0\n\0\x42\x30 \0f\0o\0o\0", 20);
  s.Write("src/sub/c.txt", utf16);
  ASSERT_EQ(::chmod((s.Dir() + "/src/sub/c.txt").c_str(), 0750), 0);

  CliRun r = Cli(s, "replace " + s.Dir() + "/src -r --pair foo '\xE8\xA1\xA8' --into " + s.Dir() + "/out");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.LastErrLine(), "korvane-cli replace: 3 files changed, 6 occurrences replaced");
  EXPECT_EQ(Slurp(s.Dir() + "/out/a.txt"),
            "one\r\n\x95\x5C \x95\x5C foobar\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nend \x95\x5C");
  EXPECT_EQ(Slurp(s.Dir() + "/out/sub/b.txt"), "\xEF\xBB\xBF\xE3\x81\x82 \xE8\xA1\xA8\rfoo\xFF\nx\r\n\xE8\xA1\xA8");
  EXPECT_EQ(Slurp(s.Dir() + "/out/sub/c.txt"),
            std::string("\xFF\xFE", 2) + std::string("\x68\x88\r\0\n\0\x42\x30 \0\x68\x88", 12));
  struct stat copy {};
  ASSERT_EQ(::stat((s.Dir() + "/out/sub/c.txt").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mode & 07777, 0750u);  // the source's permissions
  // The sources stay as they were.
  EXPECT_EQ(Slurp(s.Dir() + "/src/a.txt"), kCp932);
  EXPECT_EQ(Slurp(s.Dir() + "/src/sub/b.txt"), utf8);
  EXPECT_EQ(Slurp(s.Dir() + "/src/sub/c.txt"), utf16);
}

// In place, several pairs: each line is walked left to right, the search going
// on behind the inserted text.
TEST(CliReplace, PairsWalkEachLineOnce) {
  struct {
    const char* name;
    const char* args;
    const char* before;
    const char* after;
  } cases[] = {
      {"whole words only", "--pair id key", "id my_id id2 (id)\n", "key my_id id2 (key)\n"},
      {"replacement contains the search", "--pair foo 'foo foo'", "foo foo\n", "foo foo foo foo\n"},
      {"pairs swap", "--pair a b --pair b a", "a b a\n", "b a b\n"},
      {"the earlier ending match wins", "--pair 'x y' 1 --pair x 2", "x y\n", "2 y\n"},
      {"case-sensitive by default", "--pair Foo X", "Foo foo\n", "X foo\n"},
      {"options before a pair", "-i --pair foo X --pair bar Y", "FOO Bar\n", "X Y\n"},
      {"-0 replaces inside words", "-0 --pair foo X", "foobar\n", "Xbar\n"},
      {"empty replacement", "--pair foo ''", "foo\nfoo foo\n", "\n \n"},
  };
  // A CP932 file is replaced in its bytes, a UTF-8 one through its decoded
  // text: the walk is the same.
  for (const char* encoding : {"cp932", "utf-8"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + encoding);
      Scratch s;
      const std::string file = s.Write("src/t.txt", c.before);
      CliRun r = Cli(s, "replace " + s.Dir() + "/src --encoding " + encoding + " " + c.args);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(Slurp(file), c.after);
    }
  }
}

TEST(CliReplace, ExitStatus) {
  Scratch s;
  const std::string a = s.Write("src/a.txt", "foo\n");
  s.Write("src/sub/b.txt", "foo\n");

  CliRun none = Cli(s, "replace " + s.Dir() + "/src -r --pair nothing x");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.LastErrLine(), "korvane-cli replace: 0 files changed, 0 occurrences replaced");
  EXPECT_EQ(Slurp(a), "foo\n");

  // A file cannot be written (its folder is a file): reported, the other file
  // is still written, status 2.
  s.Write("out/sub", "in the way");
  CliRun blocked = Cli(s, "replace " + s.Dir() + "/src -r --pair foo bar --into " + s.Dir() + "/out");
  EXPECT_EQ(blocked.status, 2);
  EXPECT_NE(blocked.err.find("cannot write " + s.Dir() + "/out/sub/b.txt"), std::string::npos) << blocked.err;
  EXPECT_EQ(Slurp(s.Dir() + "/out/a.txt"), "bar\n");
  EXPECT_EQ(Slurp(s.Dir() + "/out/sub"), "in the way");

  // A file that cannot be looked at (its name has no Shift-JIS form) is
  // named, the others are still changed, and the status says not all went well.
  const std::string emoji = s.Write("src/\xF0\x9F\x98\x80.txt", "foo\n");
  CliRun unlisted = Cli(s, "replace " + s.Dir() + "/src --pair foo baz");
  EXPECT_EQ(unlisted.status, 2) << unlisted.err;
  EXPECT_NE(unlisted.err.find("not searched (the name has no Shift-JIS form): " + emoji), std::string::npos)
      << unlisted.err;
  EXPECT_EQ(Slurp(a), "baz\n");
  EXPECT_EQ(Slurp(emoji), "foo\n");
  std::filesystem::remove(emoji);
  s.Write("src/a.txt", "foo\n");

  for (const std::string& args :
       {std::string("replace"), "replace " + s.Dir() + "/src", "replace " + s.Dir() + "/src --pair foo",
        "replace " + s.Dir() + "/missing --pair a b", "replace " + s.Dir() + "/src --pair '' b",
        "replace " + s.Dir() + "/src -c --pair a b", "replace " + s.Dir() + "/src -k cobol --pair a b"}) {
    CliRun bad = Cli(s, args);
    EXPECT_EQ(bad.status, 2) << args;
    EXPECT_EQ(Slurp(a), "foo\n") << args;
  }
}

std::string Utf16Le(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t u : text) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

// A character without a Shift-JIS form, and a byte that is no character,
// reach the engine as a stand-in: a search for "〓" must not take them for
// the real one, while a wildcard stands for whatever character is there.
TEST(CliReplace, OnlyCharactersTheFileHoldsAreMatched) {
  struct {
    const char* name;
    const char* args;
    std::string before;
    std::string after;
  } cases[] = {
      // 😀, an em dash, 〓, a byte FF that is no UTF-8, 〓
      {"utf-8", "-0 --pair \xE3\x80\x93 X", "\xF0\x9F\x98\x80\xE2\x80\x94\xE3\x80\x93\xFF\xE3\x80\x93\n",
       "\xF0\x9F\x98\x80\xE2\x80\x94X\xFFX\n"},
      // 😀, an em dash, 〓, a lone surrogate, 〓
      {"utf-16le", "-0 --pair \xE3\x80\x93 X", Utf16Le(u"\U0001F600\u2014\u3013\xD800\u3013\n"),
       Utf16Le(u"\U0001F600\u2014X\xD800X\n")},
      {"wildcard", "-g --pair 'a*b' X", "a\xF0\x9F\x98\x80" "b a\xE2\x80\x94" "b\n", "X X\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    const std::string file = s.Write("src/t.txt", c.before);
    const char* encoding = std::string(c.name) == "utf-16le" ? "utf-16le" : "utf-8";
    CliRun r = Cli(s, "replace " + s.Dir() + "/src --encoding " + encoding + " " + c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(file), c.after);
  }
}

// A replacement holding a byte that is no character (U+F780 stands for 0x80)
// goes into a Shift-JIS file as that byte; a UTF-8 or UTF-16 file cannot hold
// it and is left untouched, with a message and status 2.
TEST(CliReplace, ReplacementTheFileCannotHoldIsRefused) {
  Scratch s;
  const std::string cp932 = s.Write("src/a.txt", "x foo\n");
  const std::string utf8 = "\xCE\xB1 foo\n";
  s.Write("src/b.txt", utf8);
  const std::string utf16 = Utf16Le(u"foo\n");
  s.Write("src/c.txt", utf16);
  CliRun r = Cli(s, "replace " + s.Dir() + "/src --pair foo 'y\xEF\x9E\x80'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(Slurp(cp932), "x y\x80\n");
  EXPECT_EQ(Slurp(s.Dir() + "/src/b.txt"), utf8);
  EXPECT_EQ(Slurp(s.Dir() + "/src/c.txt"), utf16);
  for (const char* refused : {"/src/b.txt: the replacement 'y\xEF\x9E\x80' holds a byte that is no character in utf-8",
                              "/src/c.txt: the replacement 'y\xEF\x9E\x80' holds a byte that is no character in utf-16le"})
    EXPECT_NE(r.err.find(s.Dir() + refused), std::string::npos) << r.err;
  EXPECT_EQ(r.LastErrLine(), "korvane-cli replace: 1 file changed, 1 occurrence replaced");
}

// The engine would read a search string only up to a NUL (U+F700) while the
// replacement keeps it.
TEST(CliReplace, SearchStringWithANulIsRefused) {
  Scratch s;
  const std::string file = s.Write("src/a.txt", "a b\n");
  CliRun r = Cli(s, "replace " + s.Dir() + "/src -0 --pair 'a\xEF\x9C\x80' 'a\xEF\x9C\x80'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("a search string holds a NUL byte"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(file), "a b\n");
}

}  // namespace
