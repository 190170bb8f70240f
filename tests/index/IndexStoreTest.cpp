#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/SearchPlan.h"
#include "index/GramQuery.h"
#include "index/IndexBuilder.h"
#include "index/IndexCandidates.h"
#include "index/IndexStore.h"

namespace fs = std::filesystem;

namespace {

// A tree and a cache folder of its own; the user's cache is never touched.
class IndexStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kidxXXXXXX";
    m_dir = mkdtemp(pattern);
    m_tree = m_dir + "/tree";
    fs::create_directories(m_tree);
    setenv("XDG_CACHE_HOME", (m_dir + "/cache").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  void Write(const std::string& name, const std::string& bytes, int secondsAgo = 60) {
    const std::string path = m_tree + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    Age(name, secondsAgo);
  }
  // Old enough that the index trusts the file's stamp.
  void Age(const std::string& name, int secondsAgo) {
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    utimes((m_tree + "/" + name).c_str(), times);
  }

  IndexBuilder::Outcome Build(const std::vector<std::string>& paths,
                              platform::StopToken stop = platform::StopToken::Create()) {
    IndexStore store;
    std::string error;
    EXPECT_TRUE(store.Open(IndexStore::PathFor(m_tree), true, &error)) << error;
    IndexBuilder builder(platform::EncodingChoice::Auto, 2, 64);  // tiny segments: several per run
    return builder.Update(store, m_tree, paths, stop, nullptr);
  }

  // The files of names the index would pass over for keyword.
  std::vector<std::string> RuledOut(const std::vector<std::string>& names, const std::string& keyword) {
    IndexStore store;
    std::string error;
    EXPECT_TRUE(store.Open(IndexStore::PathFor(m_tree), false, &error)) << error;
    KeywordPlan k;
    k.text = keyword;
    IndexCandidates candidates;
    EXPECT_TRUE(candidates.Load(store, GramQuery::Plan({k}), &error)) << error;
    std::vector<std::string> out;
    for (const std::string& n : names)
      if (candidates.RulesOut(n, m_tree + "/" + n)) out.push_back(n);
    return out;
  }

  std::string m_dir, m_tree;
};

using Names = std::vector<std::string>;

TEST_F(IndexStoreTest, KeepsInTheCacheFolderAndNeverInTheTree) {
  const std::string path = IndexStore::PathFor("/some/tree");
  EXPECT_EQ(path.rfind(m_dir + "/cache/korvane/tree-", 0), 0u) << path;
  EXPECT_NE(IndexStore::PathFor("/other/tree"), path);
  Write("a.txt", "alpha");
  ASSERT_EQ(Build({"a.txt"}), IndexBuilder::Outcome::Done);
  EXPECT_TRUE(fs::exists(IndexStore::PathFor(m_tree)));
  EXPECT_EQ(std::distance(fs::directory_iterator(m_tree), fs::directory_iterator()), 1);
}

TEST_F(IndexStoreTest, RulesOutOnlyUnchangedFilesWithoutTheGrams) {
  Write("a.txt", "int needle = 1;\n");
  Write("sub/b.c", "int other = 2;\n");
  Write("c.txt", "NEEDLE in capitals\n");
  Write("bin.dat", std::string("\0\1\2needle", 9));
  Write("empty.txt", "");
  const Names all = {"a.txt", "sub/b.c", "c.txt", "bin.dat", "empty.txt"};
  ASSERT_EQ(Build(all), IndexBuilder::Outcome::Done);
  // Case folded: c.txt stays; binary and empty files are always searched.
  EXPECT_EQ(RuledOut(all, "needle"), (Names{"sub/b.c"}));
  EXPECT_EQ(RuledOut(all, "other"), (Names{"a.txt", "c.txt"}));

  // Same size, new time: searched again; truncated: searched again.
  Write("sub/b.c", "int needle = 2;\n", 30);
  std::filesystem::resize_file(m_tree + "/c.txt", 3);
  EXPECT_EQ(RuledOut(all, "other"), (Names{"a.txt"}));
  // A file written just now is searched even once indexed: its time may not tell a later change.
  Write("a.txt", "the other one\n", 0);
  ASSERT_EQ(Build(all), IndexBuilder::Outcome::Done);
  EXPECT_TRUE(RuledOut(all, "needle").empty());
  Age("a.txt", 60);
  Age("c.txt", 60);
  ASSERT_EQ(Build(all), IndexBuilder::Outcome::Done);
  EXPECT_EQ(RuledOut(all, "needle"), (Names{"a.txt", "c.txt"}));
  // Dropped from the listing: gone from the index.
  ASSERT_EQ(Build({"a.txt"}), IndexBuilder::Outcome::Done);
  EXPECT_EQ(RuledOut(all, "needle"), (Names{"a.txt"}));
}

TEST_F(IndexStoreTest, AStoppedRunLeavesTheLastIndex) {
  Write("a.txt", "alpha beta\n");
  Write("b.txt", "gamma delta\n");
  ASSERT_EQ(Build({"a.txt", "b.txt"}), IndexBuilder::Outcome::Done);
  Write("a.txt", "gamma only\n");
  platform::StopToken stop = platform::StopToken::Create();
  stop.RequestStop();
  EXPECT_EQ(Build({"a.txt", "b.txt"}, stop), IndexBuilder::Outcome::Stopped);
  // The old entry of a.txt is still there, and still no use to a changed file.
  EXPECT_TRUE(RuledOut({"a.txt", "b.txt"}, "gamma").empty());
  EXPECT_EQ(RuledOut({"a.txt", "b.txt"}, "alpha"), (Names{"b.txt"}));
}

}  // namespace
