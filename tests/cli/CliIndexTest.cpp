// korvane-cli index, and search with an index against search without one:
// the same output and exit status for random trees and keyword sets, also
// after files were added, changed, cut short or deleted since indexing, and
// after an index run was interrupted. With --trust-folders the same holds
// for every change that goes through a folder (add, delete, rename, a new
// folder, a file replaced by a rename); a file rewritten in place is the
// one change it may miss.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "CliHarness.h"

namespace {

using namespace clitest;
namespace fs = std::filesystem;

// Pieces of file text: words of both cases, CP932 letters of both widths
// (カ, ガ, ｶﾞ, Ａ, ａ, 亜), comment marks, line ends of every kind.
const char* const kPieces[] = {
    "needle", "Needle", "NEEDLE", "needles", "alpha", "Beta", "gamma", " ", " ", " ", "\n", "\r\n", "\t",
    "(", ")", ";", "_", "//", "/*", "*/", "\"", "\x83\x4A", "\x83\x4B", "\xB6\xDE", "\xB6", "\x82\x60",
    "\x82\x81", "\x88\x9F", "\x82\x8E\x82\x85\x82\x85\x82\x84\x82\x8C\x82\x85", "int ", "f(", "{", "}",
};

// Keywords in UTF-8 as a user types them, long and short, literal and wild.
const char* const kKeywords[] = {
    "needle", "NEEDLE", "eedl", "alpha", "beta", "Gamma", "ne*le", "n?edle", "*ee*", "al", "カ", "ガ",
    "ｶﾞ", "Ａ", "亜", "ガ亜", "ｎｅｅｄｌｅ", "needle亜", "le  ", "a;", "_al",
};
const char* const kOptions[] = {"", "-i", "-w", "-z", "-c", "-g", "-iz", "-gw", "-izw", "-n 1", "-n 2", "-gc"};

class CliIndexTest : public testing::Test {
 protected:
  std::string Tree() const { return m_s.Dir() + "/tree"; }

  std::string RandomText(std::size_t pieces) {
    std::string t;
    for (std::size_t i = 0; i < pieces; ++i) t += kPieces[m_random() % std::size(kPieces)];
    return t;
  }
  // Written an hour ago, so that the index trusts the file's time.
  void Put(const std::string& name, const std::string& bytes, int ageSeconds = 3600) {
    m_s.Write("tree/" + name, bytes);
    SetAge(name, ageSeconds);
  }
  void SetAge(const std::string& name, int ageSeconds) {
    timeval t[2];
    gettimeofday(&t[0], nullptr);
    t[0].tv_sec -= ageSeconds;
    t[1] = t[0];
    utimes((Tree() + "/" + name).c_str(), t);
  }
  void MakeTree() {
    const char* folders[] = {"", "sub/", "sub/deep/", "other/"};
    const char* suffixes[] = {".c", ".txt", ".java", ".h"};
    for (int i = 0; i < 24; ++i) {
      const std::string name = std::string(folders[m_random() % 4]) + "f" + std::to_string(i) +
                               suffixes[m_random() % 4];
      m_names.push_back(name);
      std::string text = RandomText(m_random() % 60);
      if (i % 7 == 3) text = "\xEF\xBB\xBF" "utf-8 needle \xE4\xBA\x9C \xEF\xBD\xB6\xEF\xBE\x9E\n" + text;
      Put(name, text);
    }
    Put("bin.dat", std::string("\0\1needle\0", 10));
    Put("empty.txt", "");
    AgeFolders();
  }
  // Folders changed a while ago: the index keeps their listings.
  void AgeFolders() {
    for (const char* folder : {"", "sub", "sub/deep", "other"})
      if (fs::exists(Tree() + "/" + folder)) SetAge(folder, 3600);
  }

  std::string RandomArgs() {
    std::string args = (m_random() % 2) ? "-k c " : "";
    for (int k = 1 + static_cast<int>(m_random() % 3); k > 0; --k)
      args += std::string(kOptions[m_random() % std::size(kOptions)]) + " -0 " + kOptions[m_random() % 3] + " -e '" +
              kKeywords[m_random() % std::size(kKeywords)] + "' ";
    return args;
  }

  // Every keyword set gives the same with and without the index (and with
  // kept folders trusted, when trust).
  void ExpectSame(const char* when, bool trust = false) {
    for (int round = 0; round < 12; ++round) {
      const std::string args = "search '" + Tree() + "' -r --threads 2 " + RandomArgs();
      const CliRun without = Cli(m_s, args + " --no-index");
      for (const char* use : {"", " --trust-folders"}) {
        if (*use && !trust) continue;
        const CliRun with = Cli(m_s, args + use);
        ASSERT_EQ(with.status, without.status) << when << ": " << args << use << "\n" << with.err;
        ASSERT_EQ(with.out, without.out) << when << ": " << args << use;
      }
    }
  }

  CliRun Index() { return Cli(m_s, "index '" + Tree() + "' -r"); }

  Scratch m_s;
  std::mt19937 m_random{35};
  std::vector<std::string> m_names;
};

TEST_F(CliIndexTest, SearchGivesTheSameWithAndWithoutTheIndex) {
  for (int tree = 0; tree < 3; ++tree) {
    fs::remove_all(Tree());
    m_names.clear();
    MakeTree();
    ASSERT_EQ(Index().status, 0);
    ExpectSame("just indexed", true);

    // Changed through their folders: a new file, one deleted, one renamed,
    // one replaced by a rename (as editors save), a new folder.
    Put("sub/new.c", "int needle; /* alpha */ \x83\x4B\x88\x9F\n", 10);
    fs::remove(Tree() + "/" + m_names[3]);
    fs::rename(Tree() + "/" + m_names[4], Tree() + "/" + m_names[4] + ".renamed.c");
    Put("saved.tmp", RandomText(30) + " needle alpha ｶﾞ亜\n", 1800);
    fs::rename(Tree() + "/saved.tmp", Tree() + "/" + m_names[5]);
    Put("fresh/deeper/n.h", "Needle alpha ガ\n", 1800);
    ExpectSame("changed through folders", true);

    // Changed in place: one rewritten at the same size with a new time, one
    // cut short, one deleted.
    const std::string& same = m_names[0];
    const auto size = fs::file_size(Tree() + "/" + same);
    std::string rewritten = RandomText(40) + "needle Beta ｶﾞ";
    rewritten.resize(size, ' ');
    Put(same, rewritten, 1800);
    fs::resize_file(Tree() + "/" + m_names[1], fs::file_size(Tree() + "/" + m_names[1]) / 2);
    fs::remove(Tree() + "/" + m_names[2]);
    ExpectSame("changed since indexing");

    AgeFolders();
    ASSERT_EQ(Index().status, 0);
    ExpectSame("updated", true);
  }
}

// The one change kept folders do not show, and how any change to a folder
// ends its trust: proof that the listing really comes from the index.
TEST_F(CliIndexTest, TrustedFoldersMissOnlyAFileRewrittenInPlace) {
  Put("a.txt", "alpha\n");
  Put("sub/b.txt", "beta\n");
  AgeFolders();
  ASSERT_EQ(Index().status, 0);
  const std::string search = "search '" + Tree() + "' -r needle";
  // b.txt is rewritten in place: sub's listing is unchanged.
  Put("sub/b.txt", "beta needle\n", 1800);
  const std::string hit = Tree() + "/sub/b.txt:1:::beta needle\n";
  EXPECT_EQ(Cli(m_s, search).out, hit);
  EXPECT_EQ(Cli(m_s, search + " --no-index").out, hit);
  const CliRun trusted = Cli(m_s, search + " --trust-folders");
  EXPECT_EQ(trusted.status, 1) << trusted.out;
  EXPECT_EQ(trusted.out, "");
  // Any entry added, renamed or deleted in sub, and sub is listed again.
  Put("sub/c.txt", "gamma\n");
  EXPECT_EQ(Cli(m_s, search + " --trust-folders").out, hit);
}

TEST_F(CliIndexTest, AnInterruptedRunLeavesAnIndexThatGivesTheSame) {
  MakeTree();
  ASSERT_EQ(Index().status, 0);
  for (int i = 0; i < 6; ++i) Put("sub/more" + std::to_string(i) + ".c", RandomText(4000));
  // Stopped at some point of the run, or done: either way the index is whole.
  const CliRun stopped = Cli(m_s, "index '" + Tree() + "' -r & pid=$!; sleep 0.0$((RANDOM % 5)); kill -INT $pid; wait $pid");
  EXPECT_TRUE(stopped.status == 0 || stopped.status == 130) << stopped.err;
  ExpectSame("after an interrupted run");
  const CliRun status = Cli(m_s, "index --status '" + Tree() + "'");
  EXPECT_EQ(status.status, 0);
  EXPECT_NE(status.out.find("files: "), std::string::npos) << status.out;
}

TEST_F(CliIndexTest, StatusSaysWhatChangedAndDropRemovesTheIndex) {
  Put("a.txt", "alpha\n");
  Put("b.txt", "beta\n");
  Put("c.txt", "gamma\n");
  EXPECT_EQ(Cli(m_s, "index --status '" + Tree() + "'").status, 1);
  const CliRun built = Index();
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(Lines(built.out).size(), 1u);
  // Nothing is written into the searched tree.
  EXPECT_EQ(std::distance(fs::directory_iterator(Tree()), fs::directory_iterator()), 3);
  Put("b.txt", "BETA\n", 60);
  fs::remove(Tree() + "/c.txt");
  Put("d.txt", "delta\n");
  const CliRun status = Cli(m_s, "index --status '" + Tree() + "'");
  ASSERT_EQ(status.status, 0);
  EXPECT_NE(status.out.find("stale: 1 changed, 1 deleted, 1 new since"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("files: 3 (3 text"), std::string::npos) << status.out;
  // An update with no listing options lists as the last run did (-r here).
  const CliRun update = Cli(m_s, "index '" + Tree() + "'");
  EXPECT_NE(update.out.find("3 files, 2 read (0.0 MB), 2 dropped"), std::string::npos) << update.out;
  EXPECT_EQ(Cli(m_s, "index --drop '" + Tree() + "'").status, 0);
  EXPECT_EQ(Cli(m_s, "index --status '" + Tree() + "'").status, 1);
  EXPECT_FALSE(fs::exists(m_s.CacheDir() + "/korvane") && !fs::is_empty(m_s.CacheDir() + "/korvane"));
  EXPECT_EQ(Cli(m_s, "index '" + m_s.Dir() + "/nowhere'").status, 2);
}

}  // namespace
