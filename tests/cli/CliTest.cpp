// korvane-cli as scripts see it: arguments, output bytes, status line, exit codes,
// and the lists it saves as the model reads them.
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

namespace {

// Outcome of one program run. status is the exit code, or -1 when the shell did not exit normally
// (for example, killed by a signal); out and err hold the captured bytes unchanged.
struct CliRun {
  int status;
  std::string out;
  std::string err;
  // Drops any trailing newlines, then returns the text after the last remaining newline, or the
  // whole text when there is none. For example, "note\nresult=0 hits=2\n" gives "result=0 hits=2",
  // and an empty err gives "".
  std::string LastErrLine() const {
    std::string e = err;
    while (!e.empty() && e.back() == '\n') e.pop_back();
    return e.substr(e.rfind('\n') == std::string::npos ? 0 : e.rfind('\n') + 1);
  }
};

// Reads in binary mode so CR LF pairs and CP932 bytes come back exactly as written. A file that
// cannot be opened yields an empty string, because the iterator starts at end of stream.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Private folder under /tmp for one test. Every input, captured stream and saved list lives inside
// it, and the whole tree is deleted when the object goes out of scope.
class Scratch {
 public:
  Scratch() {
    // mkdtemp replaces the XXXXXX in place, so the template must be a writable array rather than a
    // string literal.
    char tmpl[] = "/tmp/korvane-cli-test-XXXXXX";
    m_dir = ::mkdtemp(tmpl);
  }
  // The path is wrapped in single quotes so the shell takes it as one word.
  ~Scratch() { std::system(("rm -rf '" + m_dir + "'").c_str()); }
  // Creates any missing parent folders first, so names such as "src/sub/d.c" work. Writes the
  // bytes untranslated and returns the full path, ready to paste into a command line.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = m_dir + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string& Dir() const { return m_dir; }

 private:
  std::string m_dir;
};

// The command goes through the shell, so quoting inside args (such as '*.c;*.h' or '') is undone
// by the shell before the program sees it. stdout and stderr go to fixed files in the scratch
// folder, outside src. Each call overwrites them, so only the latest run is read back.
CliRun Cli(Scratch& s, const std::string& args) {
  std::string out = s.Dir() + "/stdout", err = s.Dir() + "/stderr";
  int rc = std::system((std::string(KORVANE_CLI) + " " + args + " >'" + out + "' 2>'" + err + "'").c_str());
  // std::system returns a wait status, decoded here with WIFEXITED and WEXITSTATUS.
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(out), Slurp(err)};
}

// istext answers on stdout: 0 for text, 1 for binary, 2 for a file that does not exist.
TEST(Cli, VersionAndIsText) {
  Scratch s;
  EXPECT_EQ(Cli(s, "version").out, "0.1.0\n");
  EXPECT_EQ(Cli(s, "istext " + s.Write("t.txt", "hello\n")).out, "0\n");
  // One hundred 0x01 control bytes are enough to count as binary.
  EXPECT_EQ(Cli(s, "istext " + s.Write("b.bin", std::string(100, '\x01'))).out, "1\n");
  EXPECT_EQ(Cli(s, "istext " + s.Dir() + "/missing").out, "2\n");
}

TEST(Cli, EngineWritesTheOutputFileBytes) {
  Scratch s;
  // Two CR LF lines, the second holding the two CP932 bytes of 表, whose second byte is 0x5C.
  std::string file = s.Write("a.c", "int x;\r\nprint(\"\x95\x5C\");\r\n");
  // Keywords and options given as files: CR LF separators and CP932 bytes pass unchanged.
  std::string kw = s.Write("kw", "\x95\x5C\r\nint\r\n");
  // One option line per keyword, paired by position: "0" goes with 表 and "0001" with int.
  std::string op = s.Write("op", "0\r\n0001\r\n");
  // Mode 001 lists each hit on stdout; mode 000 (see the count run below) only counts.
  CliRun r = Cli(s, "engine --mode 001 --keywords-file " + kw + " --options-file " + op + " --file " + file);
  EXPECT_EQ(r.status, 0);
  // One CSV row per hit with every field quoted: the line number, the reported word, two empty
  // fields, two zeros, then the line text. Quotes inside the text are doubled, so print("表")
  // becomes print(""表"").
  EXPECT_EQ(r.out,
            "\"1\",\"int\",\"\",\"\",\"0\",\"0\",\"int x;\"\n"
            "\"2\",\"\x95\x5C\",\"\",\"\",\"0\",\"0\",\"print(\"\"\x95\x5C\"\");\"\n");
  // The summary is the last stderr line, so earlier stderr lines would not disturb it.
  EXPECT_EQ(r.LastErrLine(), "result=0 hits=2");

  // The same search from the text in memory, keywords on the command line.
  CliRun t = Cli(s, "engine --mode 001 --keyword int --option 0001 --keyword print --option 1 --text-file " + file);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.LastErrLine(), "result=0 hits=2");
  // Only the second row is checked: its reported word must be 表.
  EXPECT_NE(t.out.find("\"2\",\"\x95\x5C\""), std::string::npos);  // the word after print
}

TEST(Cli, EngineCountsWithoutOutputAndReportsErrors) {
  Scratch s;
  std::string file = s.Write("a.txt", "a a a");
  // Three separate "a" hits are counted, yet nothing reaches stdout.
  CliRun count = Cli(s, "engine --mode 000 --keyword a --option 0 --file " + file);
  EXPECT_EQ(count.status, 0);
  EXPECT_EQ(count.out, "");
  EXPECT_EQ(count.LastErrLine(), "result=0 hits=3");

  // A missing input file shows as engine result 1002 and exit status 1, not as a usage error.
  CliRun missing = Cli(s, "engine --mode 001 --keyword a --option 0 --file " + s.Dir() + "/none");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.LastErrLine(), "result=1002 hits=0");

  // A keyword given without an option string is rejected by the engine with result -1002, still
  // exit status 1.
  CliRun invalid = Cli(s, "engine --mode 001 --keyword a --file " + file);  // no option string
  EXPECT_EQ(invalid.status, 1);
  EXPECT_EQ(invalid.LastErrLine(), "result=-1002 hits=0");

  // With --path-delims, keyword a.txt and option 01010100 find the upper-case A.TXT after the
  // slash exactly once.
  CliRun path = Cli(s, "engine --mode 000 --keyword a.txt --option 01010100 --path-delims --text-file " +
                        s.Write("name", "dir/A.TXT"));
  EXPECT_EQ(path.LastErrLine(), "result=0 hits=1");
}

// Each argument list here is malformed in a different way: nothing at all, an unknown command, a
// missing value, both inputs, an unknown flag, a missing path, an extra word. Every one must exit
// with 2 and print usage text on stderr.
TEST(Cli, BadArgumentsGiveUsage) {
  Scratch s;
  for (const char* args : {"", "nosuch", "engine", "engine --mode", "engine --file a --text-file b",
                           "engine --bogus 1 --file a", "istext", "version extra"}) {
    CliRun r = Cli(s, args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
  }
}

// search: a folder "src" inside the scratch folder, so that the captured
// output and saved lists stay outside what is searched.

std::vector<std::string> Lines(const std::string& text) {
  // Splits on '\n' only, so any CR stays at the end of each piece. A trailing newline adds no
  // empty last piece, a final unterminated piece is kept, and empty text gives no lines.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// "file:line" of each listed hit, file relative to src.
std::vector<std::string> Hits(const Scratch& s, const CliRun& r) {
  std::vector<std::string> out;
  const std::string prefix = s.Dir() + "/src/";
  for (const std::string& line : Lines(r.out)) {
    std::size_t a = line.rfind(prefix, 0) == 0 ? prefix.size() : 0;
    std::size_t colon = line.find(':', a), next = line.find(':', colon + 1);
    out.push_back(line.substr(a, next - a));
  }
  return out;
}

// Only the file part of each hit. The set collapses repeated hits in one file and ignores listing
// order.
std::set<std::string> HitFiles(const Scratch& s, const CliRun& r) {
  std::set<std::string> files;
  for (const std::string& hit : Hits(s, r)) files.insert(hit.substr(0, hit.find(':')));
  return files;
}

TEST(CliSearch, ExitStatusTellsFoundNothingOrError) {
  Scratch s;
  s.Write("src/a.txt", "first\r\nint x;\r\n");
  // Sixty-four 0x02 bytes make the file binary, so its "int" is never reported.
  s.Write("src/blob.bin", std::string(64, '\x02') + "int");
  const std::string src = s.Dir() + "/src";

  CliRun found = Cli(s, "search " + src + " int");
  EXPECT_EQ(found.status, 0);
  // The listing format is file:line:class:function:text. Class and function stay empty for a plain
  // text file.
  EXPECT_EQ(found.out, src + "/a.txt:2:::int x;\n");  // the binary file is not searched
  EXPECT_EQ(found.err, "");                         // no progress line when stderr is no terminal

  // Finding nothing is exit status 1, kept apart from errors, which use 2.
  CliRun nothing = Cli(s, "search " + src + " absent");
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(nothing.out, "");

  CliRun noFolder = Cli(s, "search " + s.Dir() + "/nowhere int");
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_NE(noFolder.err.find("no such folder"), std::string::npos);
  CliRun fileNotFolder = Cli(s, "search " + src + "/a.txt int");
  EXPECT_EQ(fileNotFolder.status, 2);
  // The folder name holds é in UTF-8, which has no Shift-JIS form. The program must reject it with
  // status 2 before listing anything.
  s.Write("caf\xC3\xA9/a.txt", "int\n");
  CliRun folderWithoutSjis = Cli(s, "search " + s.Dir() + "/caf\xC3\xA9 int");
  EXPECT_EQ(folderWithoutSjis.status, 2);
  EXPECT_EQ(folderWithoutSjis.out, "");

  // An engine error is shown and makes the status 2 (an empty keyword is one).
  s.Write("empty-keyword.csv", ",0,0,0,0,0,0\r\n");
  CliRun engineError = Cli(s, "search " + src + " --conditions " + s.Dir() + "/empty-keyword.csv");
  EXPECT_EQ(engineError.status, 2);
  EXPECT_NE(engineError.err.find("ファイルを検索中に予期せぬエラーが発生しました。"), std::string::npos);

  // Files that cannot be read or written.
  CliRun noConditions = Cli(s, "search " + src + " --conditions " + s.Dir() + "/none.csv int");
  EXPECT_EQ(noConditions.status, 2);
  EXPECT_NE(noConditions.err.find("none.csv が見つかりませんでした。"), std::string::npos);
  // Saving into a folder that does not exist is an error (status 2) even though the search itself
  // succeeds.
  CliRun cannotSave = Cli(s, "search " + src + " int -o " + s.Dir() + "/no/such/out.kls");
  EXPECT_EQ(cannotSave.status, 2);
}

TEST(CliSearch, BadArgumentsGiveUsage) {
  Scratch s;
  s.Write("src/a.txt", "a\n");
  const std::string src = s.Dir() + "/src";
  // Each tail breaks one rule: no keyword, a count with no value or keyword, an unknown kind or
  // flag, a missing value, a bad combined flag, a keyword without a Shift-JIS form, an empty
  // keyword, or a mask that cannot be converted. None may print a listing.
  for (const char* tail : {"", " -n 5 a", " -n", " -k cobol a", " -x a", " -m", " a -o", " -iq a", " --conditions",
                           " caf\xC3\xA9", " -e ''", " -m '\xC3\xA9' a"}) {  // é has no Shift-JIS form
    CliRun r = Cli(s, "search " + src + tail);
    EXPECT_EQ(r.status, 2) << tail;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << tail;
    EXPECT_EQ(r.out, "") << tail;
  }
  // No folder: nothing at all, options only, or a keyword before it.
  for (const char* args : {"search", "search -r -i", "search -e a"}) {
    CliRun r = Cli(s, args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
}

TEST(CliSearch, ListingLinesAreUtf8FileLineClassFunctionText) {
  Scratch s;
  // 表.txt holding "表示 ok" and "x\表" in CP932: 表 ends in 0x5C, the backslash.
  s.Write("src/\xE8\xA1\xA8.txt", "\x95\x5C\x8E\xA6 ok\r\nx\\\x95\x5C\r\nnone\r\n");
  const std::string src = s.Dir() + "/src";
  // The keyword is given in UTF-8 and matched against the CP932 file text. Hits are listed back in
  // UTF-8, path included.
  CliRun r = Cli(s, "search " + src + " \xE8\xA1\xA8");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, src + "/表.txt:1:::表示 ok\n" + src + "/表.txt:2:::x\\表\n");

  // A relative folder is listed with its full path.
  CliRun relative = Cli(s, "search " + s.Dir() + "/src/../src ok");
  EXPECT_EQ(relative.out, src + "/表.txt:1:::表示 ok\n");
}

TEST(CliSearch, FileKindNamesClassAndFunction) {
  Scratch s;
  s.Write("src/f.c", "/* Foo in a comment */\nint helper(int a)\n{\n    return a + Foo; // Foo again\n}\n");
  s.Write("src/J.java", "class Box {\n  void open() {\n    run(Foo);\n  }\n}\n");
  const std::string src = s.Dir() + "/src", c = src + "/f.c:", java = src + "/J.java:";
  const std::string body = "    return a + Foo; // Foo again";
  struct Case {
    std::string args;
    std::string out;
  } cases[] = {
      {"-m f.c Foo", c + "1:::/* Foo in a comment */\n" + c + "4:::" + body + "\n" + c + "4:::" + body + "\n"},
      {"-m f.c -k c Foo",
       c + "1:::/* Foo in a comment */\n" + c + "4::helper:" + body + "\n" + c + "4::helper:" + body + "\n"},
      {"-m f.c -k c -c Foo", c + "4::helper:" + body + "\n"},  // comments skipped
      {"-m J.java -k java Foo", java + "3:Box:open:    run(Foo);\n"},
  };
  // Each case runs against the same src folder, with the arguments appended after it.
  for (const Case& k : cases) {
    CliRun r = Cli(s, "search " + src + " " + k.args);
    EXPECT_EQ(r.status, 0) << k.args;
    EXPECT_EQ(r.out, k.out) << k.args;
  }
}

TEST(CliSearch, KeywordOptionsApplyToTheKeywordsThatFollow) {
  Scratch s;
  // Lines: 1 has alpha as a word, 2 alpha inside alphabet, 3 full-width and plain ABC, 4
  // upper-case ALPHA and "-x", 5 a literal question mark.
  s.Write("src/w.txt",
          "alpha beta gamma\r\n"
          "alphabet soup\r\n"
          "\x82\x60\x82\x61\x82\x62 ABC wide\r\n"  // ＡＢＣ in full width
          "-x marks ALPHA\r\n"
          "b?ta literal\r\n");
  const std::string src = s.Dir() + "/src";
  using V = std::vector<std::string>;
  struct Case {
    std::string args;
    V hits;
  } cases[] = {
      {"alpha", {"w.txt:1", "w.txt:2"}},
      {"-i alpha", {"w.txt:1", "w.txt:2", "w.txt:4"}},
      {"-w alpha", {"w.txt:1"}},
      {"-i -w alpha", {"w.txt:1", "w.txt:4"}},
      {"-iw alpha", {"w.txt:1", "w.txt:4"}},
      {"ABC", {"w.txt:3"}},
      {"-z ABC", {"w.txt:3", "w.txt:3"}},
      {"'b?ta'", {"w.txt:5"}},
      {"-g 'b?ta'", {"w.txt:1", "w.txt:5"}},
      // Options gather from left to right and reach only the keywords after them.
      {"-w ALPHA -i beta", {"w.txt:1", "w.txt:4"}},
      {"-i beta -w ALPHA", {"w.txt:1", "w.txt:1", "w.txt:4"}},
      {"-w alpha alph", {"w.txt:1"}},
      {"-w alpha -0 alph", {"w.txt:1", "w.txt:1", "w.txt:2"}},
      // Keywords that start with "-".
      {"-e -x", {"w.txt:4"}},
      {"-- -x", {"w.txt:4"}},
  };
  // Hit lists are compared in order: they come out by line, and hits from different keywords on
  // one line repeat the line.
  for (const Case& c : cases) {
    CliRun r = Cli(s, "search " + src + " " + c.args);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
    EXPECT_EQ(Hits(s, r), c.hits) << c.args;
  }

  // The reported word shows in the saved list's first column.
  CliRun words = Cli(s, "search " + src + " -w -n 1 alpha -n 2 soup -o " + s.Dir() + "/words.csv");
  EXPECT_EQ(words.status, 0);
  std::vector<std::string> names;
  // Keeps the first CSV column of each saved row, the reported word.
  for (const std::string& line : Lines(Slurp(s.Dir() + "/words.csv"))) names.push_back(line.substr(0, line.find(',')));
  EXPECT_EQ(names, (std::vector<std::string>{"beta", "alphabet"}));
}

TEST(CliSearch, MasksAndSubfoldersChooseTheFiles) {
  Scratch s;
  // Six files, all containing "key", two of them in a subfolder. Makefile has no dot in its name.
  for (const char* name : {"src/a.c", "src/B.H", "src/c.cpp", "src/Makefile", "src/sub/d.c", "src/sub/e.txt"})
    s.Write(name, "key\n");
  const std::string src = s.Dir() + "/src";
  using Set = std::set<std::string>;
  struct Case {
    std::string args;
    Set files;
  } cases[] = {
      {"", {"a.c", "B.H", "c.cpp", "Makefile"}},
      {"-r", {"a.c", "B.H", "c.cpp", "sub/d.c", "sub/e.txt"}},  // names are tested: no dot, no search
      {"-m '*.c;*.h'", {"a.c", "B.H"}},
      {"-m ' *.c ; *.h ;'", {"a.c", "B.H"}},
      {"-r -m '*.c;*.h'", {"a.c", "B.H", "sub/d.c"}},
      {"-m '*.c'", {"a.c"}},
      {"-r -m '*.c'", {"a.c", "sub/d.c"}},
  };
  for (const Case& c : cases) {
    // The keyword goes last so that -m and -r are read as options first.
    CliRun r = Cli(s, "search " + src + " " + c.args + " key");
    EXPECT_EQ(HitFiles(s, r), c.files) << c.args;
  }
}

TEST(CliSearch, ProgressLineOnATerminalEndsBeforeTheListing) {
  Scratch s;
  s.Write("src/a.txt", "key one\n");
  s.Write("src/b.txt", "key two\n");
  const std::string src = s.Dir() + "/src", out = s.Dir() + "/terminal";
  // script(1) runs the command on a pseudo-terminal: stdout and stderr both reach it.
  int rc = std::system(("script -qec \"" + std::string(KORVANE_CLI) + " search " + src + " key\" /dev/null >'" +
                        out + "' 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  std::string terminal = Slurp(out);
  // Each redraw starts with a carriage return and ESC[2K (erase line). The final state counts both
  // files: "key one\n" and "key two\n" are 8 bytes each, 16 bytes in all.
  EXPECT_NE(terminal.find("\r\x1b[2K検索対象ファイルを調べています。  ファイル数 0 / 合計サイズ 0 ﾊﾞｲﾄ"), std::string::npos);
  EXPECT_NE(terminal.find("\r\x1b[2K[####################] ファイルを検索中(2/2)･･･  16 ﾊﾞｲﾄ 中の 16 ﾊﾞｲﾄ が完了しました"),
            std::string::npos);
  // The redrawn line is closed before the first listed hit, which starts a line.
  std::size_t first = std::min(terminal.find(src + "/a.txt:1:"), terminal.find(src + "/b.txt:1:"));
  std::size_t lastRedraw = terminal.rfind("\x1b[2K");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(lastRedraw, std::string::npos);
  EXPECT_LT(lastRedraw, first);
  // The character just before the first hit is a newline, so the progress line was closed and the
  // hit starts on its own line.
  EXPECT_EQ(terminal[first - 1], '\n');
  EXPECT_NE(terminal.find(src + "/a.txt:1:::key one"), std::string::npos);
  EXPECT_NE(terminal.find(src + "/b.txt:1:::key two"), std::string::npos);
}

// A condition-set file: 表 as it is, ALPHA as a whole word ignoring case that
// reports the next word. Command-line keywords come after the file's.
constexpr const char kConditionSet[] = "\x95\x5C,0,0,0,0,0,0\r\nALPHA,0,1,1,0,0,1\r\n";

TEST(CliSearch, SavesTheResultListCsv) {
  Scratch s;
  s.Write("src/q.txt", "alpha, \"q\" \x95\x5C\x8E\xA6\r\nalphabet soup\r\n");
  s.Write("set.csv", kConditionSet);
  const std::string src = s.Dir() + "/src", out = s.Dir() + "/out.CSV";
  // Conditions from the file come first, then the command-line keyword soup. With -o, nothing is
  // listed on stdout.
  CliRun r = Cli(s, "search " + src + " --conditions " + s.Dir() + "/set.csv soup -o " + out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");  // saved, not listed
  // name, line, class, function, line count, step count, text, file; CP932, CR LF.
  const std::string line1 = ",1,,,0,0,\"alpha, \"\"q\"\" \x95\x5C\x8E\xA6\"," + src + "/q.txt\r\n";
  EXPECT_EQ(Slurp(out), "q" + line1 +                                          // ALPHA: the next word
                            "\x95\x5C\x8E\xA6" + line1 +                       // 表: the word holding it
                            "soup,2,,,0,0,alphabet soup," + src + "/q.txt\r\n");
}

TEST(CliSearch, SavesAKeywordListThatTheModelReads) {
  Scratch s;
  s.Write("src/top.txt", "nothing here\n");
  s.Write("src/sub/q.txt", "alpha, \"q\" \x95\x5C\x8E\xA6\r\n");
  s.Write("set.csv", kConditionSet);
  const std::string src = s.Dir() + "/src", out = s.Dir() + "/out.kls";
  // -i and -n 2 gather after the conditions file and reach only OK, the third condition.
  CliRun r = Cli(s, "search " + src + " -r -m '*.txt' -k java --conditions " + s.Dir() +
                        "/set.csv -i -n 2 OK -o " + out);
  EXPECT_EQ(r.status, 0) << r.err;
  // The global counter from DisplayedItems.h is zeroed before each model document is opened in
  // these tests.
  g_nDisplayedItems = 0;
  CKeyListDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(out));
  EXPECT_EQ(doc.m_strFolder, src);
  EXPECT_EQ(doc.m_bSubFolders, 1);
  EXPECT_EQ(doc.m_strFileMask, "*.txt");
  // -k java is stored as file kind 3, as in the later function and structure saves.
  EXPECT_EQ(doc.m_nFileKind, 3);
  ASSERT_EQ(doc.m_conditions.size(), 3u);
  std::vector<std::string> conditions;
  for (const auto& c : doc.m_conditions) conditions.push_back(c->m_strKeyword + "|" + c->GetOptionString());
  // Each condition's options come back as an eight-digit string. OK's -n 2 and -i show as its
  // first two digits, 2 and 1.
  EXPECT_EQ(conditions, (std::vector<std::string>{"\x95\x5C|00000000", "ALPHA|11010000", "OK|21000000"}));
  // Only sub/q.txt matches, and only its ALPHA and 表 hits. OK matches nothing, even with case
  // ignored.
  ASSERT_EQ(doc.Rows().GetCount(), 2);
  EXPECT_EQ(doc.Rows().GetAt(0)->m_strName, "q");
  EXPECT_EQ(doc.Rows().GetAt(1)->m_strName, "\x95\x5C\x8E\xA6");
  EXPECT_EQ(doc.Rows().GetAt(1)->m_strFile, src + "/sub/q.txt");
  EXPECT_EQ(doc.Rows().GetAt(1)->m_strText, "alpha, \"q\" \x95\x5C\x8E\xA6");

  // Saved again by the model, byte for byte the same file.
  const std::string again = s.Dir() + "/again.kls";
  // Saving with the model must reproduce the program's file exactly, byte for byte.
  ASSERT_TRUE(doc.OnSaveDocument(again));
  EXPECT_EQ(Slurp(again), Slurp(out));
}

// functions and structure: C and Java sources in "src" with known definitions
// and calls. Zeta.c sorts last by name only when case is folded; the calls
// of main stand on lines 9 and 10, which sort the other way as text.
std::string WriteSources(Scratch& s) {
  s.Write("src/calc.c",
          "/* \x95\x5C */\n"
          "static int twice(int x)\n{\n    return x * 2;\n}\n\n"
          "int sum(int a, int b)\n{\n    // twice in a comment\n    int t = twice(a);\n\n    return t + b;\n}\n");
  s.Write("src/main.c",
          "int main(void)\n{\n    // ping and sum below\n\n\n\n\n\n    ping(3);\n    return sum(1, 2);\n}\n"
          "int ping(int n)\n{\n    if (n) pong(n - 1);\n    return 0;\n}\n"
          "int pong(int n)\n{\n    return ping(n);\n}\n");
  s.Write("src/Zeta.c", "int zed(void) {\n    return 0;\n}\n");
  // A C++ member definition, so its class column is Box.
  s.Write("src/box.cpp", "void Box::open()\n{\n    twice(1);\n}\n");
  s.Write("src/sub/deep.c", "int deep(void)\n{\n    return 1;\n}\n");
  // C-looking text in a .txt file, outside the default C/C++ masks.
  s.Write("src/notes.txt", "int fake(void)\n{\n}\n");
  // Two classes: Shop with buy and pay, where buy calls pay and basket.add; basket with add.
  s.Write("src/Shop.java",
          "class Shop {\n    void buy() {\n        pay();\n        basket.add();\n    }\n"
          "    void pay() {\n        log(\"paid\");\n    }\n}\n"
          "class basket {\n    static void add() {\n    }\n}\n");
  // Class 表示 with method 表; 表 ends in 0x5C, the backslash.
  s.Write("src/sub/Hyo.java", "class \x95\x5C\x8E\xA6 {\n    void \x95\x5C(int n) {\n    }\n}\n");
  // A Visual Basic module: Run calls Twice, and Twice assigns to its own name inside its body.
  s.Write("src/Calc.bas",
          "Attribute VB_Name = \"Calc\"\r\nPublic Function Twice(ByVal x As Long) As Long\r\n    Twice = x * 2\r\n"
          "End Function\r\nPublic Sub Run()\r\n    Dim n As Long\r\n    n = Twice(3)\r\nEnd Sub\r\n");
  // A form named frmMain by its attribute, whose Form_Load calls Run.
  s.Write("src/Main.frm", "Attribute VB_Name = \"frmMain\"\r\nPrivate Sub Form_Load()\r\n    Run\r\nEnd Sub\r\n");
  return s.Dir() + "/src";
}

// Listing lines grouped by file (the folder's own order is not fixed),
// keeping the order within each file.
std::vector<std::string> ByFile(const std::string& out) {
  // Grouped for comparison because files come out in folder order.
  std::vector<std::string> lines = Lines(out);
  // The sort key is the text before the first colon, compared bytewise, so Zeta.c precedes
  // box.cpp. stable_sort keeps each file's own lines in their printed order.
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return a.substr(0, a.find(':')) < b.substr(0, b.find(':'));
  });
  return lines;
}

TEST(CliFunctions, ListsFileLineClassFunctionLinesSteps) {
  Scratch s;
  const std::string src = WriteSources(s);
  using V = std::vector<std::string>;
  const V calc = {src + "/calc.c:2::twice:4:3", src + "/calc.c:7::sum:7:4"};
  const V main = {src + "/main.c:1::main:11:4", src + "/main.c:12::ping:5:4", src + "/main.c:17::pong:4:3"};
  const V shop = {src + "/Shop.java:2:Shop:buy:4:4", src + "/Shop.java:6:Shop:pay:3:3",
                  src + "/Shop.java:11:basket:add:2:2"};
  auto join = [](std::initializer_list<V> parts) {
    V all;
    for (const V& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  struct Case {
    std::string args;
    V lines;
  } cases[] = {
      // C/C++ by default, with its masks *.c;*.cpp;*.h: notes.txt is left out.
      {"", join({{src + "/Zeta.c:1::zed:3:3"}, {src + "/box.cpp:1:Box:open:4:3"}, calc, main})},
      {"-k c -r",
       join({{src + "/Zeta.c:1::zed:3:3"}, {src + "/box.cpp:1:Box:open:4:3"}, calc, main,
             {src + "/sub/deep.c:1::deep:4:3"}})},
      {"-m '*.txt'", {src + "/notes.txt:1::fake:3:2"}},
      {"-k java", shop},
      {"-r -k java", join({shop, {src + "/sub/Hyo.java:2:表示:表:2:2"}})},
      // Visual Basic: *.frm;*.bas, the module named by the file's name attribute.
      {"-k vb",
       {src + "/Calc.bas:2:Calc:Twice:3:3", src + "/Calc.bas:5:Calc:Run:4:4", src + "/Main.frm:2:frmMain:Form_Load:3:3"}},
  };
  for (const Case& c : cases) {
    CliRun r = Cli(s, "functions " + src + " " + c.args);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
    EXPECT_EQ(ByFile(r.out), c.lines) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }

  // No function found is exit status 1 with empty stdout, like a search that finds nothing.
  CliRun none = Cli(s, "functions " + src + "/sub -m '*.h'");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");

  // Help goes to stdout with status 0 and shows the column layout.
  CliRun help = Cli(s, "functions --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("FILE:LINE:CLASS:FUNCTION:LINES:STEPS"), std::string::npos);
}

TEST(CliFunctions, SavesAFunctionListAndItsCsv) {
  Scratch s;
  const std::string src = WriteSources(s);
  CliRun saved = Cli(s, "functions " + src + " -r -k java -o " + s.Dir() + "/list.fls");
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, "");
  g_nDisplayedItems = 0;
  CFuncListDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(s.Dir() + "/list.fls"));
  EXPECT_EQ(doc.m_strFolder, src);
  EXPECT_EQ(doc.m_bSubFolders, 1);
  // The saved mask is the language's own, not one given on the command line.
  EXPECT_EQ(doc.m_strFileMask, "*.java;*.h");  // the language's own masks
  EXPECT_EQ(doc.m_nFileKind, 3);
  EXPECT_TRUE(doc.m_conditions.empty());
  std::set<std::string> rows;
  // Gathered into a set because row order is not part of the check.
  for (const CSearchResult* f : doc.Rows().GetResults())
    rows.insert(f->m_strName + "|" + f->m_strLine + "|" + f->m_strClass + "|" + f->m_strFunction + "|" +
                f->m_strLineCount + "|" + f->m_strStepCount + "|" + f->m_strText + "|" + f->m_strFile);
  EXPECT_EQ(rows, (std::set<std::string>{
                      "buy|2|Shop|buy|4|4|    void buy() {|" + src + "/Shop.java",
                      "pay|6|Shop|pay|3|3|    void pay() {|" + src + "/Shop.java",
                      "add|11|basket|add|2|2|    static void add() {|" + src + "/Shop.java",
                      "\x95\x5C|2|\x95\x5C\x8E\xA6|\x95\x5C|2|2|    void \x95\x5C(int n) {|" + src + "/sub/Hyo.java",
                  }));

  // The same rows as result-list CSV: CP932, CR LF, the text quoted for its comma.
  s.Write("src/two.c", "int f(int a, int b)\n{\n}\n");
  // A bare file name works as a mask, so only two.c is listed.
  CliRun csv = Cli(s, "functions " + src + " -m two.c -o " + s.Dir() + "/list.CSV");
  EXPECT_EQ(csv.status, 0) << csv.err;
  // f spans 3 lines with 2 steps, and its text is quoted for the comma in its parameter list.
  EXPECT_EQ(Slurp(s.Dir() + "/list.CSV"), "f,1,,f,3,2,\"int f(int a, int b)\"," + src + "/two.c\r\n");
}

// The heading the expected outlines use for functions that belong to no class.
constexpr const char kGlobal[] = "ｸﾞﾛｰﾊﾞﾙ";

TEST(CliStructure, PrintsEachClassCallTreeAsAnOutline) {
  Scratch s;
  const std::string src = WriteSources(s);
  const std::string global = kGlobal;
  // Box::open calls the global twice; ping and pong call each other, so the
  // inner ping is shown without its calls again.
  const std::string c = "Box\n\topen\n\t\ttwice\n" + global +
                        "\n\tmain\n\t\tping\n\t\t\tpong\n\t\t\t\tping\n\t\tsum\n\t\t\ttwice\n";
  struct Case {
    std::string args;
    std::string out;
  } cases[] = {
      {"", c + "\tzed\n"},
      {"-r", c + "\tdeep\n\tzed\n"},  // top functions by file (case folded), then line
      {"-r --max-nodes 0", c + "\tdeep\n\tzed\n"},
      // basket.add is no function of Shop, yet a call of buy; add is still a
      // top function of its own class.
      {"-k java -r", "basket\n\tadd\nShop\n\tbuy\n\t\tpay\n\t\tadd\n表示\n\t表\n"},
      // Twice in its own body is no call; the form calls the module's Run.
      {"-k vb", "Calc\n\tRun\n\t\tTwice\nfrmMain\n\tForm_Load\n\t\tRun\n"},
  };
  for (const Case& k : cases) {
    CliRun r = Cli(s, "structure " + src + " " + k.args);
    EXPECT_EQ(r.status, 0) << k.args << "\n" << r.err;
    EXPECT_EQ(r.out, k.out) << k.args;
    EXPECT_EQ(r.err, "") << k.args;
  }

  // A tree that reaches the node limit stops there, says so and fails.
  s.Write("chain/chain.c",
          "void a(void)\n{\n    b();\n}\nvoid b(void)\n{\n    c();\n}\nvoid c(void)\n{\n    d();\n}\nvoid d(void)\n{\n}\n");
  CliRun whole = Cli(s, "structure " + s.Dir() + "/chain");
  EXPECT_EQ(whole.status, 0);
  EXPECT_EQ(whole.out, global + "\n\ta\n\t\tb\n\t\t\tc\n\t\t\t\td\n");
  // With --max-nodes 2, the outline stops after a and b, the status is 2, and stderr names where
  // the tree stopped.
  CliRun cut = Cli(s, "structure " + s.Dir() + "/chain --max-nodes 2");
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.out, global + "\n\ta\n\t\tb\n");
  EXPECT_NE(cut.err.find("call tree of " + global + " stops at 2 functions"), std::string::npos);

  // No file matching the mask means exit status 1 with nothing printed.
  CliRun empty = Cli(s, "structure " + src + " -m '*.none'");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
}

TEST(CliStructure, SavesAStructureThatTheModelReads) {
  Scratch s;
  const std::string src = WriteSources(s);
  const std::string out = s.Dir() + "/calls.ftr";
  CliRun r = Cli(s, "structure " + src + " -r -k java -o " + out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");

  g_nDisplayedItems = 0;
  CFuncTreeDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(out));
  EXPECT_EQ(doc.m_strFolder, src);
  EXPECT_EQ(doc.m_bSubFolders, 1);
  EXPECT_EQ(doc.m_strFileMask, "*.java;*.h");
  EXPECT_EQ(doc.m_nFileKind, 3);
  // One whole-word condition outside comments per function name.
  std::set<std::string> conditions;
  for (const auto& cond : doc.m_conditions) conditions.insert(cond->m_strKeyword + "|" + cond->GetOptionString());
  EXPECT_EQ(conditions, (std::set<std::string>{"add|00011000", "buy|00011000", "pay|00011000", "\x95\x5C|00011000"}));
  // The function map is looked up by class and function name.
  EXPECT_TRUE(doc.m_funcMap.Contains("Shop", "pay"));
  EXPECT_TRUE(doc.m_funcMap.Contains("basket", "add"));
  EXPECT_TRUE(doc.m_funcMap.Contains("\x95\x5C\x8E\xA6", "\x95\x5C"));

  std::map<std::string, std::string> calls;  // class/caller/callee -> line, file, other module
  // Gathers every saved call. Top functions appear with an empty caller, giving keys such as
  // "Shop//buy".
  doc.m_callMap.ForEach([&](const std::string& cls, const std::string& caller, const std::string& callee,
                            const CSearchResult* res) {
    calls[cls + "/" + caller + "/" + callee] =
        res->m_strLine + " " + res->m_strFile.substr(src.size()) + " " + std::to_string(res->m_bOtherModule);
  });
  EXPECT_EQ(calls, (std::map<std::string, std::string>{
                       {"Shop/buy/pay", "3 /Shop.java 0"},
                       {"Shop/buy/add", "4 /Shop.java 1"},  // add is basket's, not Shop's
                       {"Shop//buy", "2 /Shop.java 0"},
                       {"basket//add", "11 /Shop.java 0"},
                       {"\x95\x5C\x8E\xA6//\x95\x5C", "2 /sub/Hyo.java 0"},
                   }));

  // The 9-column CSV: the caller empty for top functions, the flag last.
  CliRun csv = Cli(s, "structure " + src + " -k java -o " + s.Dir() + "/calls.csv");
  EXPECT_EQ(csv.status, 0) << csv.err;
  // Lines splits on '\n' only, so each expected row keeps the CR of its CR LF ending.
  std::vector<std::string> lines = Lines(Slurp(s.Dir() + "/calls.csv"));
  std::sort(lines.begin(), lines.end());
  const std::string file = "," + src + "/Shop.java,";
  // Call rows carry the line of the call but the caller's line and step counts (buy's 4 and 4).
  // Top-function rows leave the caller column empty.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "add,11,basket,,2,2,    static void add() {" + file + "0\r",
                       "add,4,Shop,buy,4,4,        basket.add();" + file + "1\r",
                       "buy,2,Shop,,4,4,    void buy() {" + file + "0\r",
                       "pay,3,Shop,buy,4,4,        pay();" + file + "0\r",
                   }));
}

TEST(CliStructure, StartsFromASavedFunctionList) {
  Scratch s;
  const std::string src = WriteSources(s);
  // The direct outline with -r is the reference that both saved lists must reproduce.
  const std::string direct = Cli(s, "structure " + src + " -r").out;
  ASSERT_NE(direct, "");

  // The .fls file records its folder and subfolder setting, so --from needs no other argument.
  ASSERT_EQ(Cli(s, "functions " + src + " -r -o " + s.Dir() + "/list.fls").status, 0);
  CliRun fromFls = Cli(s, "structure --from " + s.Dir() + "/list.fls");
  EXPECT_EQ(fromFls.status, 0) << fromFls.err;
  EXPECT_EQ(fromFls.out, direct);

  // A CSV list does not say where its sources are: they are given.
  ASSERT_EQ(Cli(s, "functions " + src + " -r -o " + s.Dir() + "/list.csv").status, 0);
  // A CSV list needs the folder and -r again to give the same outline.
  CliRun fromCsv = Cli(s, "structure --from " + s.Dir() + "/list.csv " + src + " -r");
  EXPECT_EQ(fromCsv.status, 0) << fromCsv.err;
  EXPECT_EQ(fromCsv.out, direct);
  CliRun noSources = Cli(s, "structure --from " + s.Dir() + "/list.csv");
  EXPECT_EQ(noSources.status, 2);
  EXPECT_NE(noSources.err.find("does not name the folder"), std::string::npos);

  // A list whose folder is gone.
  s.Write("gone/g.c", "int g(void)\n{\n}\n");
  ASSERT_EQ(Cli(s, "functions " + s.Dir() + "/gone -o " + s.Dir() + "/gone.fls").status, 0);
  // The list stays, but its recorded folder is deleted before the run.
  std::filesystem::remove_all(s.Dir() + "/gone");
  CliRun gone = Cli(s, "structure --from " + s.Dir() + "/gone.fls");
  EXPECT_EQ(gone.status, 2);
  EXPECT_NE(gone.err.find("folder does not exist"), std::string::npos);
}

TEST(CliFunctionsAndStructure, BadArgumentsAndFilesGiveStatusTwo) {
  Scratch s;
  const std::string src = WriteSources(s);
  ASSERT_EQ(Cli(s, "functions " + src + " -o " + s.Dir() + "/list.fls").status, 0);
  ASSERT_EQ(Cli(s, "functions " + src + " -o " + s.Dir() + "/list.csv").status, 0);
  const std::string fls = s.Dir() + "/list.fls", csv = s.Dir() + "/list.csv";
  // Each line breaks one rule: no folder, a kind that is not allowed, an unknown flag, a missing
  // value, a mask with only separators, two folders, --from where it does not belong, an
  // unconvertible mask, a bad node count, or extra arguments beside a .fls list.
  for (const std::string& args : std::vector<std::string>{
           "functions", "functions -r", "functions " + src + " -k text", "functions " + src + " -k cobol",
           "functions " + src + " -x", "functions " + src + " -m", "functions " + src + " -m ' ; '",
           "functions " + src + " " + src, "functions " + src + " --from " + fls, "functions " + src + " -o",
           "functions " + src + " -m '\xC3\xA9'",  // é has no Shift-JIS form
           "structure", "structure " + src + " --max-nodes x", "structure " + src + " --max-nodes -1",
           "structure " + src + " --from", "structure -k c --from " + fls, "structure --from " + fls + " " + src,
           "structure --from " + fls + " -r", "structure --from " + csv}) {
    CliRun r = Cli(s, args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }

  // A file with the list's extension whose content is not a saved list.
  s.Write("garbage.fls", "not an archive");
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"functions " + s.Dir() + "/nowhere", "no such folder"},
      {"structure " + s.Dir() + "/nowhere", "no such folder"},
      {"structure --from " + s.Dir() + "/missing.fls", "cannot read " + s.Dir() + "/missing.fls"},
      {"structure --from " + s.Dir() + "/missing.csv " + src, "cannot read " + s.Dir() + "/missing.csv"},
      {"structure --from " + s.Dir() + "/garbage.fls", "予期しないﾌｧｲﾙ形式です。"},
      {"functions " + src + " -o " + s.Dir() + "/no/such/list.fls", ""},
      {"structure " + src + " -o " + s.Dir() + "/no/such/calls.ftr", ""},
      {"structure " + src + " -o " + s.Dir() + "/no/such/calls.csv", ""},
  };
  for (const Case& c : cases) {
    CliRun r = Cli(s, c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

}  // namespace
