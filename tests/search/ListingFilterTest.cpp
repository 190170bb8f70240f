// What a listing leaves out: exclude masks, ignore files (against git's own
// listing), hidden names and the size limit.
#include <cstdio>
#include <set>

#include "search/CCommandThread.h"
#include "search/IgnorePattern.h"
#include "SearchTestSupport.h"

namespace searchtest {
namespace {

using Names = std::set<std::string>;

class ListingFilterTest : public SearchTest {
 protected:
  // The scratch-relative names of the files listed with subfolders, every
  // name taken by the include mask.
  Names List(const ListingOptions& listing, const std::string& rel = "") {
    const std::vector<std::string> masks = CCommandThread::SplitMasks("?*");  // every name
    CCommandThread thread(kCommandKeywordSearch, nullptr, &m_reporter);
    thread.SetListing(listing);
    std::vector<std::string> files;
    const std::string top = rel.empty() ? m_scratch.Dir() : m_scratch.Path(rel);
    EXPECT_TRUE(thread.CollectFiles(Cp932(top), true, masks, nullptr, files, nullptr, nullptr));
    Names names;
    for (const std::string& f : files) names.insert(f.substr(m_scratch.Dir().size() + 1));
    return names;
  }
  static ListingOptions Excluding(const std::string& masks) {
    ListingOptions o;
    o.excludeMasks = masks;
    return o;
  }
  // Runs a shell command in the scratch folder; its standard output.
  std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = ::popen(("cd '" + m_scratch.Dir() + "' && " + command).c_str(), "r");
    EXPECT_NE(p, nullptr) << command;
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << command;
    return out;
  }
  static Names LinesOf(const std::string& text) {
    Names lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) lines.insert(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  static Names Without(Names names, bool (*drop)(const std::string&)) {
    std::erase_if(names, drop);
    return names;
  }

  Scratch m_scratch;
  RecordingReporter m_reporter;
};

TEST_F(ListingFilterTest, ExcludeMasksLeaveOutFilesAndWholeFolders) {
  for (const char* rel : {"src/a.c", "src/a.h", "src/build.c", "build/gen.c", "lib/build/x.c", "lib/y.h", "notes.txt",
                          "app.min.js", "build.txt"})
    m_scratch.Write(rel, "int x;\n");
  // Entering an excluded folder would report this name; it must not be seen.
  m_scratch.Write("build/한국어.c", "int x;\n");
  const Names all = {"src/a.c", "src/a.h", "src/build.c", "build/gen.c", "lib/build/x.c", "lib/y.h",
                     "notes.txt", "app.min.js", "build.txt"};
  struct Case {
    const char* masks;
    Names out;  // left out of all
  } cases[] = {
      {"", {}},
      {" ; ", {}},
      {"*.h", {"src/a.h", "lib/y.h"}},
      {"BUILD/", {"build/gen.c", "lib/build/x.c"}},  // folders at any depth; case ignored as -m does
      {"build", {}},                                // no slash: a file mask, and no file is named so
      {"*.h; build/ ;", {"src/a.h", "lib/y.h", "build/gen.c", "lib/build/x.c"}},
      {"*.min.js;notes.*", {"app.min.js", "notes.txt"}},
      {"?*/", {"src/a.c", "src/a.h", "src/build.c", "build/gen.c", "lib/build/x.c", "lib/y.h"}},
  };
  for (const Case& c : cases) {
    m_reporter.unrepresentable.clear();
    Names expected = all;
    for (const std::string& out : c.out) expected.erase(out);
    EXPECT_EQ(List(Excluding(Cp932(c.masks))), expected) << '"' << c.masks << '"';
    const bool buildEntered = c.out.count("build/gen.c") == 0;
    EXPECT_EQ(m_reporter.unrepresentable.size(), buildEntered ? 1u : 0u) << '"' << c.masks << '"';
  }
}

TEST_F(ListingFilterTest, HiddenNamesAndSizeLimit) {
  m_scratch.Write("a.txt", "int x;\n");
  m_scratch.Write(".hidden.txt", "int x;\n");
  m_scratch.Write(".config/b.txt", "int x;\n");
  m_scratch.Write("sub/.c.txt", "int x;\n");
  m_scratch.Write("exact.txt", std::string(1024, 'a'));
  m_scratch.Write("big.txt", std::string(1025, 'a'));

  ListingOptions hidden;
  hidden.skipHidden = true;
  EXPECT_EQ(List(hidden), (Names{"a.txt", "exact.txt", "big.txt"}));
  // The top folder itself is searched even when its name is hidden.
  EXPECT_EQ(List(hidden, ".config"), (Names{".config/b.txt"}));

  ListingOptions size;
  size.maxFileSize = 1024;
  EXPECT_EQ(List(size), (Names{"a.txt", ".hidden.txt", ".config/b.txt", "sub/.c.txt", "exact.txt"}));
  EXPECT_EQ(m_reporter.tooLarge, std::vector<std::string>{m_scratch.Path("big.txt")});
}

bool Hidden(const std::string& path) { return path[0] == '.' || path.find("/.") != std::string::npos; }
bool TooLarge(const std::string& path) { return path == "sub/big.txt"; }

TEST_F(ListingFilterTest, IgnoreFilesListWhatGitLists) {
  Shell("git init -q .");
  m_scratch.Write(".gitignore",
                  "*.log\n!keep.log\n/top-only.txt\nbuild/\ndocs/**/draft.md\nvendor/\n# a comment\n\\#hash.txt\n");
  for (const char* rel : {"a.c", "keep.log", "x.log", "top-only.txt", "sub/top-only.txt", "build/out.c",
                          "sub/build/y.c", "docs/readme.md", "docs/x/y/draft.md", "docs/draft.md", "#hash.txt",
                          "vendor/kept.c", "vendor/other.c", "secret.txt", "sub/deep/secret.txt", ".config/s.txt",
                          ".hidden.txt", "sub/a.tmp", "sub/important.tmp", "sub/deep/b.tmp", "sub/deep/c.log"})
    m_scratch.Write(rel, "int x;\n");
  m_scratch.Write("sub/.gitignore", "*.tmp\n!important.tmp\n!c.log\n");
  m_scratch.Write(".git/info/exclude", "secret.txt\n");
  m_scratch.Write("sub/big.txt", std::string(3000, 'a'));
  // Tracked files stay listed whatever the ignore files say, as git lists them.
  Shell("git add a.c && git add -f vendor/kept.c");

  const Names git = LinesOf(Shell("git ls-files --others --cached --exclude-standard"));
  ASSERT_TRUE(git.count("vendor/kept.c") && git.count("sub/deep/c.log") && !git.count("sub/deep/b.tmp"));
  ListingOptions ignore;
  ignore.ignoreFiles = true;
  EXPECT_EQ(List(ignore), git);
  EXPECT_TRUE(m_reporter.ignoreProblems.empty());

  // Listed from a folder inside the working tree, the rules above it count.
  Names sub;
  for (const std::string& path : git)
    if (path.rfind("sub/", 0) == 0) sub.insert(path);
  EXPECT_EQ(List(ignore, "sub"), sub);

  // The other options leave out the same files as without ignore files.
  ignore.skipHidden = true;
  ignore.maxFileSize = 2048;
  EXPECT_EQ(List(ignore), Without(Without(git, Hidden), TooLarge));

  // Off, the ignore files are just files, and .git is a folder like others.
  const Names plain = List(ListingOptions{});
  EXPECT_TRUE(plain.count("x.log") && plain.count(".git/info/exclude") && plain.count("build/out.c"));
}

TEST_F(ListingFilterTest, DotIgnoreFilesRankAboveGitignoreAndDeeperFilesWin) {
  Shell("git init -q .");
  m_scratch.Write(".gitignore", "*.log\n");
  m_scratch.Write(".ignore", "*.gen\n!wanted.log\n");
  m_scratch.Write("sub/.ignore", "!keep.gen\n/local.txt\n");
  for (const char* rel : {"a.gen", "x.log", "wanted.log", "sub/keep.gen", "sub/b.gen", "sub/local.txt",
                          "sub/deep/local.txt", "local.txt"})
    m_scratch.Write(rel, "int x;\n");
  ListingOptions ignore;
  ignore.ignoreFiles = true;
  EXPECT_EQ(List(ignore), (Names{".gitignore", ".ignore", "sub/.ignore", "wanted.log", "sub/keep.gen",
                                 "sub/deep/local.txt", "local.txt"}));

  // Outside a working tree .gitignore is an ordinary file; .ignore still counts.
  std::filesystem::remove_all(m_scratch.Path(".git"));
  EXPECT_EQ(List(ignore), (Names{".gitignore", ".ignore", "sub/.ignore", "x.log", "wanted.log", "sub/keep.gen",
                                 "sub/deep/local.txt", "local.txt"}));
}

// Ignore files as git reads them: CR LF line ends, a UTF-8 mark, and git's
// bracket expressions (named classes, ']' first, ranges, malformed ones
// that match nothing), each case in a folder of its own with git's listing
// as the answer.
TEST_F(ListingFilterTest, IgnoreLinesAndBracketsAsGitReadsThem) {
  Shell("git init -q .");
  struct Case {
    const char* ignoreFile;
    std::vector<const char*> names;
  } cases[] = {
      {"crlf.txt\r\nsp.txt \r\n*.o\r\n", {"crlf.txt", "sp.txt", "a.o", "kept.txt"}},
      {"\xEF\xBB\xBF" "bom.txt\nother.txt\n", {"bom.txt", "other.txt", "kept.txt"}},
      {"\xEF\xBB\xBF#c.txt\n", {"#c.txt", "c.txt"}},
      {"\xEF\xBB\xBF" "first.txt\r\n!keep.txt\r\n*.txt\r\n", {"first.txt", "keep.txt", "x.txt", "y.c"}},
      {"[[:digit:]]*.txt\n", {"1a.txt", "a1.txt", "9.txt"}},
      {"[[:alpha:][:digit:]]x\n", {"ax", "3x", "_x", "Zx"}},
      {"[[:upper:]]\n[[:space:]]s\n", {"A", "a", " s", "ts"}},
      {"*[[:xdigit:]]\n", {"abcf", "abcg", "x9"}},
      {"[[:punct:]]p\n", {"_p", ".p", "ap"}},
      {"[[:bogus:]]x\n", {"bx", "x", "[x"}},
      {"a[b\n", {"a[b", "ab"}},
      {"[]]x\n[!]]y\n", {"]x", "ax", "]y", "ay"}},
      {"[a-]m\n[^a]n\n", {"-m", "am", "bm", "an", "bn"}},
      {"[[:digit:]-z]q\n", {"5q", "-q", "zq", "yq"}},
      {"[\\]]w\n[a\\-c]v\n", {"]w", "\\w", "-v", "bv", "cv"}},
      {"[[:]r\n", {"[r", ":r", "r"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string folder = "c" + std::to_string(i) + "/";
    m_scratch.Write(folder + ".gitignore", cases[i].ignoreFile);
    for (const char* name : cases[i].names) m_scratch.Write(folder + name, "int x;\n");
  }
  const Names git = LinesOf(Shell("git -c core.quotePath=false ls-files -z --others --exclude-standard | tr '\\0' '\\n'"));
  ASSERT_FALSE(git.count("c0/crlf.txt") || git.count("c1/bom.txt"));
  ListingOptions ignore;
  ignore.ignoreFiles = true;
  EXPECT_EQ(List(ignore), git);
}

TEST(IgnorePattern, LinesMatchAsGitMatchesThem) {
  struct Case {
    const char* line;
    const char* path;  // below the ignore file's folder
    bool folder;
    int expected;  // 1 ignored, 0 kept by a negation, -1 no match
  } cases[] = {
      {"*.o", "a.o", false, 1},
      {"*.o", "x/y/a.o", false, 1},       // no slash: the name at any depth
      {"*.o", "a.o/b", false, -1},
      {"/a.o", "x/a.o", false, -1},       // a leading slash anchors
      {"/a.o", "a.o", false, 1},
      {"x/*.o", "x/a.o", false, 1},       // a middle slash anchors too
      {"x/*.o", "y/x/a.o", false, -1},
      {"x/*.o", "x/y/a.o", false, -1},    // '*' stops at '/'
      {"out/", "out", true, 1},
      {"out/", "out", false, -1},         // folders only
      {"!keep.o", "keep.o", false, 0},
      {"**/gen", "gen", true, 1},
      {"**/gen", "a/b/gen", false, 1},
      {"a/**/b", "a/b", false, 1},
      {"a/**/b", "a/x/y/b", false, 1},
      {"a/**", "a/x/y", false, 1},
      {"a/**", "a", true, -1},
      {"a**b", "axxb", false, 1},         // not alone: a plain '*'
      {"a**b", "ax/b", false, -1},
      {"?.c", "a.c", false, 1},
      {"?.c", "ab.c", false, -1},
      {"[a-c].txt", "b.txt", false, 1},
      {"[!a-c].txt", "b.txt", false, -1},
      {"[!a-c].txt", "d.txt", false, 1},
      {"\\#hash", "#hash", false, 1},
      {"\\!bang", "!bang", false, 1},
      {"trail   ", "trail", false, 1},  // trailing blanks go
      {"trail\\ ", "trail ", false, 1},  // unless escaped
      {"# note", "# note", false, -1},
      {"", "", false, -1},
  };
  for (const Case& c : cases) {
    const auto rule = IgnorePattern::Parse(c.line);
    const int got = !rule || !rule->Matches(c.path, c.folder) ? -1 : rule->Negated() ? 0 : 1;
    EXPECT_EQ(got, c.expected) << '"' << c.line << "\" on " << c.path;
  }
}

}  // namespace
}  // namespace searchtest
