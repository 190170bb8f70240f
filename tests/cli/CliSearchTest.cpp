// korvane-cli search: exit status, listing, options, and the lists it saves.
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
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

// search: a folder "src" inside the scratch folder, so that the captured
// output and saved lists stay outside what is searched.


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

std::set<std::string> HitFiles(const Scratch& s, const CliRun& r) {
  std::set<std::string> files;
  for (const std::string& hit : Hits(s, r)) files.insert(hit.substr(0, hit.find(':')));
  return files;
}

TEST(CliSearch, ExitStatusTellsFoundNothingOrError) {
  Scratch s;
  s.Write("src/a.txt", "first\r\nint x;\r\n");
  s.Write("src/blob.bin", std::string(64, '\x02') + "int");
  const std::string src = s.Dir() + "/src";

  CliRun found = Cli(s, "search " + src + " int");
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.out, src + "/a.txt:2:::int x;\n");  // the binary file is not searched
  EXPECT_EQ(found.err, "");                         // no progress line when stderr is no terminal

  CliRun nothing = Cli(s, "search " + src + " absent");
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(nothing.out, "");

  CliRun noFolder = Cli(s, "search " + s.Dir() + "/nowhere int");
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_NE(noFolder.err.find("no such folder"), std::string::npos);
  CliRun fileNotFolder = Cli(s, "search " + src + "/a.txt int");
  EXPECT_EQ(fileNotFolder.status, 2);
  s.Write("caf\xC3\xA9/a.txt", "int\n");
  CliRun folderWithoutSjis = Cli(s, "search " + s.Dir() + "/caf\xC3\xA9 int");
  EXPECT_EQ(folderWithoutSjis.status, 2);
  EXPECT_EQ(folderWithoutSjis.out, "");

  // An engine error is shown and makes the status 2 (a keyword longer than
  // the engine takes is one).
  CliRun engineError = Cli(s, "search " + src + " " + std::string(5000, 'k'));
  EXPECT_EQ(engineError.status, 2);
  EXPECT_NE(engineError.err.find("ファイルを検索中に予期せぬエラーが発生しました。"), std::string::npos);
  // A condition set whose only keyword is empty leaves no keyword.
  s.Write("empty-keyword.csv", ",0,0,0,0,0,0\r\n");
  CliRun noKeyword = Cli(s, "search " + src + " --conditions " + s.Dir() + "/empty-keyword.csv");
  EXPECT_EQ(noKeyword.status, 2);
  EXPECT_NE(noKeyword.err.find("no keyword given"), std::string::npos) << noKeyword.err;

  // Files that cannot be read or written.
  CliRun noConditions = Cli(s, "search " + src + " --conditions " + s.Dir() + "/none.csv int");
  EXPECT_EQ(noConditions.status, 2);
  EXPECT_NE(noConditions.err.find("none.csv が見つかりませんでした。"), std::string::npos);
  CliRun cannotSave = Cli(s, "search " + src + " int -o " + s.Dir() + "/no/such/out.kls");
  EXPECT_EQ(cannotSave.status, 2);
}

// As grep: 1 only when every file was searched and nothing found; a file
// passed over makes it 2 even beside hits, and is named on stderr.
// Whether the process has no signal waiting to be taken (sigwait took it).
bool NoSignalPending(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  bool none = true;
  while (std::getline(status, line))
    if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
      none = none && line.find_first_not_of("0\t ", 7) == std::string::npos;
  return none;
}

// Ctrl+C in the middle of the output: the rows found are kept, and the status
// tells a script that the list is not the whole answer.
TEST(CliSearch, CtrlCEndsWithTheStoppedStatus) {
  Scratch s;
  std::string text;
  for (int i = 0; i < 50000; ++i) text += "hit\n";  // far more rows than a pipe holds
  s.Write("src/a.txt", text);
  const std::string src = s.Dir() + "/src", err = s.Dir() + "/stderr";
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(e, STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(KORVANE_CLI, KORVANE_CLI, "search", src.c_str(), "hit", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  // Rows in the pipe: the command runs, so its Ctrl+C handling is in place,
  // and it cannot finish before the pipe is read.
  int queued = 0;
  for (int i = 0; i < 2000 && queued == 0; ++i) {
    ::ioctl(out[0], FIONREAD, &queued);
    if (queued == 0) ::usleep(5000);
  }
  ASSERT_GT(queued, 0);
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  for (int i = 0; i < 2000 && !NoSignalPending(pid); ++i) ::usleep(5000);
  std::string rows;
  char buffer[65536];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) rows.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 130) << Slurp(err);
  EXPECT_NE(Slurp(err).find("stopped; keeping what was found"), std::string::npos) << Slurp(err);
  EXPECT_EQ(rows.compare(0, src.size() + 9, src + "/a.txt:1:"), 0) << rows.substr(0, 100);
}

TEST(CliSearch, FilesThatCouldNotBeSearchedMakeTheStatus2) {
  Scratch s;
  const std::string src = s.Dir() + "/src";
  s.Write("src/a.txt", "int x;\n");
  s.Write("src/sub/b.txt", "int y;\n");

  CliRun clean = Cli(s, "search " + src + " -r absent");
  ASSERT_EQ(clean.status, 1) << clean.err;

  // A name with no Shift-JIS form (an emoji).
  const std::string emoji = s.Write("src/sub/\xF0\x9F\x98\x80.txt", "int z;\n");
  CliRun noSjis = Cli(s, "search " + src + " -r absent");
  EXPECT_EQ(noSjis.status, 2);
  EXPECT_NE(noSjis.err.find("not searched (the name has no Shift-JIS form): " + emoji), std::string::npos)
      << noSjis.err;
  CliRun noSjisFound = Cli(s, "search " + src + " -r int");
  EXPECT_EQ(noSjisFound.status, 2);
  EXPECT_EQ(HitFiles(s, noSjisFound), (std::set<std::string>{"a.txt", "sub/b.txt"}));
  std::filesystem::remove(emoji);

  // A file and a folder that cannot be read.
  struct Case {
    const char* what;
    std::string path;
    std::string args;
  } cases[] = {
      {"file", s.Write("src/locked.txt", "int w;\n"), "search " + src + " -r absent"},
      {"folder", s.Write("src/locked/c.txt", "int v;\n").substr(0, src.size() + 7), "search " + src + " -r absent"},
      {"file, beside hits", s.Dir() + "/src/locked.txt", "search " + src + " -r int"},
      {"function list", s.Dir() + "/src/locked.txt", "functions " + src + " -r -m '*.txt'"},
  };
  for (const Case& c : cases) {
    ::chmod(c.path.c_str(), 0);
    CliRun r;
    if (!CliUnprivileged(s, c.args, &r)) GTEST_SKIP() << "no way to run without privileges";
    ::chmod(c.path.c_str(), 0755);
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("not searched (cannot be read): " + c.path), std::string::npos) << c.what << "\n" << r.err;
  }
}

// A file name may hold ':' and line feeds; with --null it ends at a NUL byte.
// Rows and the notes about files left out keep the listing's order when
// both go into one file, though rows into a file are written in batches.
TEST(CliSearch, RowsAndNotesKeepTheirOrderInOneStream) {
  Scratch s;
  const std::string emoji = "\xF0\x9F\x98\x80.txt";  // no Shift-JIS form
  for (const std::string name : {"a.txt", "b.txt", emoji.c_str(), "c.txt", "d.txt"})
    s.Write("src/" + name, name == emoji ? "key\n" : "key " + name + "\n");
  const std::string src = s.Dir() + "/src";
  // The listing's order is the folder's own.
  std::vector<std::string> expected;
  DIR* dir = ::opendir(src.c_str());
  ASSERT_NE(dir, nullptr);
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == emoji) expected.push_back("korvane-cli: not searched (the name has no Shift-JIS form): " + src + "/" + name);
    else if (name != "." && name != "..") expected.push_back(src + "/" + name + ":1:::key " + name);
  }
  ::closedir(dir);
  const std::string both = s.Dir() + "/both";
  const int rc = std::system((std::string(KORVANE_CLI) + " search '" + src + "' --threads 1 key >'" + both + "' 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 2);  // a file was not searched
  EXPECT_EQ(Lines(Slurp(both)), expected);
}

TEST(CliSearch, NullEndsTheFileNameOfEachRow) {
  Scratch s;
  const std::string src = s.Dir() + "/src";
  s.Write("src/a\nb:c.c", "int f(void)\n{\n  return 1;\n}\n");
  const std::string name = src + "/a\nb:c.c";

  CliRun plain = Cli(s, "search " + src + " return");
  EXPECT_EQ(plain.out, name + ":3:::  return 1;\n");  // ambiguous: hence --null
  CliRun null = Cli(s, "search " + src + " --null return");
  EXPECT_EQ(null.status, 0) << null.err;
  EXPECT_EQ(null.out, name + std::string(1, '\0') + "3:::  return 1;\n");
  CliRun functions = Cli(s, "functions " + src + " -m '*.c' --null");
  EXPECT_EQ(functions.status, 0) << functions.err;
  EXPECT_EQ(functions.out, name + std::string(1, '\0') + "1::f:4:3\n");
  // --null takes no value, and is no keyword option.
  CliRun before = Cli(s, "search " + src + " --null -i RETURN");
  EXPECT_EQ(before.out, null.out);
}

TEST(CliSearch, BadArgumentsGiveUsage) {
  Scratch s;
  s.Write("src/a.txt", "a\n");
  const std::string src = s.Dir() + "/src";
  for (const char* tail : {"", " -n 5 a", " -n", " -k cobol a", " -x a", " -m", " a -o", " -iq a", " --conditions",
                           " --threads 0 a", " --threads x a", " --threads",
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
  for (const Case& k : cases) {
    CliRun r = Cli(s, "search " + src + " " + k.args);
    EXPECT_EQ(r.status, 0) << k.args;
    EXPECT_EQ(r.out, k.out) << k.args;
  }
}

TEST(CliSearch, KeywordOptionsApplyToTheKeywordsThatFollow) {
  Scratch s;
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
  for (const Case& c : cases) {
    CliRun r = Cli(s, "search " + src + " " + c.args);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
    EXPECT_EQ(Hits(s, r), c.hits) << c.args;
  }

  // The reported word shows in the saved list's first column.
  CliRun words = Cli(s, "search " + src + " -w -n 1 alpha -n 2 soup -o " + s.Dir() + "/words.csv");
  EXPECT_EQ(words.status, 0);
  std::vector<std::string> names;
  for (const std::string& line : Lines(Slurp(s.Dir() + "/words.csv"))) names.push_back(line.substr(0, line.find(',')));
  EXPECT_EQ(names, (std::vector<std::string>{"beta", "alphabet"}));
}

TEST(CliSearch, MasksAndSubfoldersChooseTheFiles) {
  Scratch s;
  for (const char* name : {"src/a.c", "src/B.H", "src/c.cpp", "src/Makefile", "src/sub/d.c", "src/sub/e.txt"})
    s.Write(name, "key\n");
  const std::string src = s.Dir() + "/src";
  using Set = std::set<std::string>;
  struct Case {
    std::string args;
    Set files;
  } cases[] = {
      {"", {"a.c", "B.H", "c.cpp", "Makefile"}},
      {"-r", {"a.c", "B.H", "c.cpp", "Makefile", "sub/d.c", "sub/e.txt"}},  // "*.*" takes names without a dot
      {"-m '*.c;*.h'", {"a.c", "B.H"}},
      {"-m ' *.c ; *.h ;'", {"a.c", "B.H"}},
      {"-r -m '*.c;*.h'", {"a.c", "B.H", "sub/d.c"}},
      {"-m '*.c'", {"a.c"}},
      {"-r -m '*.c'", {"a.c", "sub/d.c"}},
  };
  for (const Case& c : cases) {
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
  EXPECT_NE(terminal.find("\r\x1b[2K検索対象ファイルを調べています。  ファイル数 0 / 合計サイズ 0 ﾊﾞｲﾄ"), std::string::npos);
  EXPECT_NE(terminal.find("\r\x1b[2K[####################] ファイルを検索中(2/2)･･･  16 ﾊﾞｲﾄ 中の 16 ﾊﾞｲﾄ が完了しました"),
            std::string::npos);
  // Hits stream while the search runs: the progress line is wiped before
  // each file's hits, so every hit starts a clean line.
  for (const std::string& hit : {src + "/a.txt:1:", src + "/b.txt:1:"}) {
    std::size_t at = terminal.find(hit);
    ASSERT_NE(at, std::string::npos) << hit;
    ASSERT_GE(at, 5u);
    EXPECT_TRUE(terminal[at - 1] == '\n' || terminal.compare(at - 5, 5, "\r\x1b[2K") == 0) << hit;
  }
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
  CliRun r = Cli(s, "search " + src + " --conditions " + s.Dir() + "/set.csv soup -o " + out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");  // saved, not listed
  // name, line, class, function, line count, step count, text, file; CP932, CR LF.
  const std::string line1 = ",1,,,0,0,\"alpha, \"\"q\"\" \x95\x5C\x8E\xA6\"," + src + "/q.txt\r\n";
  EXPECT_EQ(Slurp(out), "q" + line1 +                                          // ALPHA: the next word
                            "\x95\x5C\x8E\xA6" + line1 +                       // 表: the word holding it
                            "soup,2,,,0,0,alphabet soup," + src + "/q.txt\r\n");
}

// A condition set with an empty keyword in the middle searches the others
// and says it skipped one; that is no error.
TEST(CliSearch, EmptyKeywordInAConditionSetIsSkippedWithANote) {
  Scratch s;
  s.Write("src/a.txt", "alpha\nbeta\ngamma\n");
  s.Write("set.csv", "alpha,0,0,0,0,0,0\r\n\"\",0,0,0,0,0,0\r\ngamma,0,0,0,0,0,0\r\n");
  const std::string src = s.Dir() + "/src";
  CliRun r = Cli(s, "search " + src + " --threads 2 --conditions " + s.Dir() + "/set.csv");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, src + "/a.txt:1:::alpha\n" + src + "/a.txt:3:::gamma\n");
  EXPECT_NE(r.err.find("キーワードが空の条件 1 件を読み飛ばしました。"), std::string::npos) << r.err;
}

// Several workers search at once; the listing is the same for any number.
TEST(CliSearch, ListingIsTheSameForAnyNumberOfThreads) {
  Scratch s;
  for (int f = 0; f < 30; ++f) {
    std::string text;
    for (int line = 0; line < (f * 13) % 50; ++line) text += (line % 4 ? "x\n" : "key " + std::to_string(line) + "\n");
    s.Write("src/d" + std::to_string(f % 3) + "/f" + std::to_string(f) + ".txt", text + "key\n");
  }
  const std::string src = s.Dir() + "/src";
  CliRun one = Cli(s, "search " + src + " -r --threads 1 key");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_GT(Lines(one.out).size(), 100u);
  for (const char* n : {"2", "5"}) {
    CliRun many = Cli(s, "search " + src + " -r --threads " + n + " key");
    EXPECT_EQ(many.out, one.out) << n;
  }
}

// The window's display limit is not the command line's: a saved list holds
// every row.
TEST(CliSearch, SavedListHasNoDisplayLimit) {
  Scratch s;
  std::string text;
  for (int i = 0; i < 100005; ++i) text += "k\n";
  s.Write("src/many.txt", text);
  const std::string src = s.Dir() + "/src", out = s.Dir() + "/out.csv";
  CliRun r = Cli(s, "search " + src + " k -o " + out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(Slurp(out)).size(), 100005u);
}

TEST(CliSearch, SavesAKeywordListThatTheModelReads) {
  Scratch s;
  s.Write("src/top.txt", "nothing here\n");
  s.Write("src/sub/q.txt", "alpha, \"q\" \x95\x5C\x8E\xA6\r\n");
  s.Write("set.csv", kConditionSet);
  const std::string src = s.Dir() + "/src", out = s.Dir() + "/out.kls";
  CliRun r = Cli(s, "search " + src + " -r -m '*.txt' -k java --conditions " + s.Dir() +
                        "/set.csv -i -n 2 OK -o " + out);
  EXPECT_EQ(r.status, 0) << r.err;
  g_nDisplayedItems = 0;
  CKeyListDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(out));
  EXPECT_EQ(doc.m_strFolder, src);
  EXPECT_EQ(doc.m_bSubFolders, 1);
  EXPECT_EQ(doc.m_strFileMask, "*.txt");
  EXPECT_EQ(doc.m_nFileKind, 3);
  ASSERT_EQ(doc.m_conditions.size(), 3u);
  std::vector<std::string> conditions;
  for (const auto& c : doc.m_conditions) conditions.push_back(c->m_strKeyword + "|" + c->GetOptionString());
  EXPECT_EQ(conditions, (std::vector<std::string>{"\x95\x5C|00000000", "ALPHA|11010000", "OK|21000000"}));
  ASSERT_EQ(doc.Rows().GetCount(), 2);
  EXPECT_EQ(doc.Rows().GetAt(0)->m_strName, "q");
  EXPECT_EQ(doc.Rows().GetAt(1)->m_strName, "\x95\x5C\x8E\xA6");
  EXPECT_EQ(doc.Rows().GetAt(1)->m_strFile, src + "/sub/q.txt");
  EXPECT_EQ(doc.Rows().GetAt(1)->m_strText, "alpha, \"q\" \x95\x5C\x8E\xA6");

  // Saved again by the model, byte for byte the same file.
  const std::string again = s.Dir() + "/again.kls";
  ASSERT_TRUE(doc.OnSaveDocument(again));
  EXPECT_EQ(Slurp(again), Slurp(out));
}

}  // namespace

namespace {

using namespace clitest;

// -x and the other listing options on every command that lists files: the
// files each command reads are the ones the options leave in.
TEST(CliListingOptions, ExcludeHiddenAndSizeOnEveryCommand) {
  Scratch s;
  const std::string body = "int f(void)\n{\n  return 0;\n}\n";
  for (const char* rel : {"src/a.c", "src/gen/b.c", "src/lib/gen/c.c", "src/d.h", "src/.e.c", "src/.cache/f.c"})
    s.Write(rel, body);
  s.Write("src/big.c", body + std::string(2048, ' ') + "\n");
  const std::string src = s.Dir() + "/src";
  const std::string listing = " -x 'gen/' --exclude '*.h' --no-hidden --max-filesize 1K";
  const std::set<std::string> kept = {"a.c"};

  struct Command {
    std::string args;
    int status;
  } commands[] = {
      {"search " + src + " -r" + listing + " return", 0},
      {"functions " + src + " -r -m '*.c;*.h'" + listing, 0},
      {"replace " + src + " -r" + listing + " --dry-run --pair return RETURN", 0},
  };
  for (const Command& c : commands) {
    CliRun r = Cli(s, c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    std::set<std::string> files;
    for (const std::string& line : Lines(r.out)) {
      // search and functions print FILE:..., the diff names its files on "+++ ".
      std::string file = line.rfind("+++ ", 0) == 0 ? line.substr(4) : line.substr(0, line.find(':'));
      const std::size_t at = file.find("/src/");
      if (at != std::string::npos && (line.rfind("+++ ", 0) == 0 || line.find(':') != std::string::npos))
        files.insert(file.substr(at + 5));
    }
    EXPECT_EQ(files, kept) << c.args << "\n" << r.out;
    EXPECT_NE(r.err.find("(larger than --max-filesize): " + src + "/big.c"), std::string::npos) << c.args << r.err;
  }

  // structure: the calls of the listed files only (b.c's g would call f).
  s.Write("src/gen/b.c", "void g(void)\n{\n  f();\n}\n");
  CliRun tree = Cli(s, "structure " + src + " -r" + listing);
  EXPECT_EQ(tree.out.find("\tg"), std::string::npos) << tree.out;
  EXPECT_NE(tree.out.find("\tf"), std::string::npos) << tree.out;

  // Wrong values are usage errors.
  for (const char* bad : {" --max-filesize 10X", " --max-filesize 0", " -x", " --exclude"})
    EXPECT_EQ(Cli(s, "search " + src + " return" + std::string(bad)).status, 2) << bad;
}

TEST(CliListingOptions, IgnoreFilesFollowGit) {
  Scratch s;
  s.Write("src/.gitignore", "*.log\n!keep.log\nout/\n");
  for (const char* rel : {"src/a.txt", "src/x.log", "src/keep.log", "src/out/b.txt"}) s.Write(rel, "word\n");
  const std::string src = s.Dir() + "/src";
  ASSERT_EQ(std::system(("git init -q " + src).c_str()), 0);
  CliRun r = Cli(s, "search " + src + " -r --ignore-files word");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
            (std::set<std::string>{src + "/a.txt:1:::word", src + "/keep.log:1:::word"}))
      << r.out;
}

}  // namespace

namespace {

// Files whose size says 0 (as those of /proc) are searched to their end,
// as grep and rg read them.
TEST(CliSearchFiles, AFileWhoseSizeSaysZeroIsSearchedToItsEnd) {
  clitest::Scratch s;
  const clitest::CliRun run = clitest::Cli(s, "search /proc/self -m status Name");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("/proc/self/status:1:::Name:", 0), 0u) << run.out;
}

}  // namespace
