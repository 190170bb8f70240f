/*
 * Checks GetLongPathForm against a per-process temporary tree holding a folder and a file whose
 * names contain a blank. Existing paths come back as given, with a doubled slash and a trailing
 * slash dropped but '..' kept. Relative names stay relative. Missing, empty or over-long paths
 * fail and leave the output string as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "model/LongPathForm.h"
#include "platform/PathNames.h"
#include "platform/TempFile.h"

namespace fs = std::filesystem;

class LongPathFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test binaries running at the same time from sharing
    // one tree; TearDown removes the tree whole.
    m_root = platform::TempFile::Folder() + "/klp" + std::to_string(::getpid());
    fs::create_directories(m_root + "/Sub Dir");
    std::ofstream(m_root + "/Sub Dir/Long Name.txt") << "x";
  }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

TEST_F(LongPathFormTest, ExistingPathsKeepTheirSpelling) {
  std::string out;
  std::string file = m_root + "/Sub Dir/Long Name.txt";
  ASSERT_TRUE(GetLongPathForm(file, out));
  EXPECT_EQ(out, file);
  ASSERT_TRUE(GetLongPathForm(m_root + "/Sub Dir/", out));
  EXPECT_EQ(out, m_root + "/Sub Dir");
  ASSERT_TRUE(GetLongPathForm(m_root + "//Sub Dir/../Sub Dir/Long Name.txt", out));
  // Only the doubled slash is collapsed; the '..' step stays, so the result is not a resolved
  // canonical path.
  EXPECT_EQ(out, m_root + "/Sub Dir/../Sub Dir/Long Name.txt");
  ASSERT_TRUE(GetLongPathForm("/", out));
  EXPECT_EQ(out, "/");
}

TEST_F(LongPathFormTest, RelativeNamesStayRelative) {
  std::string before = fs::current_path();
  // Both results are saved and the working directory is restored before any ASSERT, so a failure
  // cannot leave later tests inside the temporary folder.
  fs::current_path(m_root);
  std::string bare, nested;
  bool bareOk = GetLongPathForm("Sub Dir", bare);
  bool nestedOk = GetLongPathForm("Sub Dir/Long Name.txt", nested);
  fs::current_path(before);
  ASSERT_TRUE(bareOk);
  EXPECT_EQ(bare, "Sub Dir");
  ASSERT_TRUE(nestedOk);
  EXPECT_EQ(nested, "Sub Dir/Long Name.txt");
}

TEST_F(LongPathFormTest, MissingOrTooLongPathsFail) {
  std::string out = "unchanged";
  EXPECT_FALSE(GetLongPathForm(m_root + "/Sub Dir/none.txt", out));
  EXPECT_FALSE(GetLongPathForm(m_root + "/none/Long Name.txt", out));
  EXPECT_FALSE(GetLongPathForm("", out));
  std::string longPath = m_root;
  while (longPath.size() < platform::PathNames::MaxPath()) longPath += "/.";
  EXPECT_FALSE(GetLongPathForm(longPath, out));
  // out still holds its first value, so none of the failing calls wrote to it.
  EXPECT_EQ(out, "unchanged");
}
