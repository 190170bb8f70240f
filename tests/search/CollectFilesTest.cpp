// Mask splitting and the listing of the files a search covers.
#include <algorithm>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/BinaryFile.h"
#include "platform/DirectoryList.h"
#include "search/CCommandThread.h"
#include "SearchTestSupport.h"

namespace searchtest {
namespace {

constexpr const char kText[] = "int x;\r\n";

TEST(SplitMasks, PartsAreTrimmedAndEmptyPartsDropped) {
  using Masks = std::vector<std::string>;
  struct Case {
    const char* text;
    Masks masks;
  } cases[] = {
      {"*.c;*.cpp;*.h", {"*.c", "*.cpp", "*.h"}},
      {" *.c ;\t*.cpp ; *.h;", {"*.c", "*.cpp", "*.h"}},
      {"*.c;;*.h", {"*.c", "*.h"}},
      {";*.c", {"*.c"}},
      {"*.c; ", {"*.c"}},
      {"*.txt", {"*.txt"}},
      {";", {}},
      {"", {}},
      {" ; ;", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CCommandThread::SplitMasks(c.text), c.masks) << '"' << c.text << '"';
}

class CollectFilesTest : public SearchTest {
 protected:
  // Lists scratch's folder (or a subfolder) with the mask text; the names of
  // the files relative to the scratch folder, in listing order.
  std::vector<std::string> List(const std::string& maskText, bool subFolders, const std::string& rel = "") {
    const std::vector<std::string> masks = CCommandThread::SplitMasks(maskText);
    std::vector<std::string> files;
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    CCommandThread thread(kCommandKeywordSearch, nullptr, &m_reporter);
    const std::string folder = rel.empty() ? m_scratch.Dir() : m_scratch.Path(rel);
    EXPECT_TRUE(thread.CollectFiles(Cp932(folder), subFolders, masks, nullptr, files, &sizes, &total));
    std::vector<std::string> names;
    for (const std::string& f : files) names.push_back(f.substr(m_scratch.Dir().size() + 1));
    return names;
  }
  static std::set<std::string> Set(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

  Scratch m_scratch;
  RecordingReporter m_reporter;
};

TEST_F(CollectFilesTest, ListsTextFilesWithSizesAndTotal) {
  m_scratch.Write("a.txt", "alpha\n");
  m_scratch.Write("b.c", "int main() { return 0; }\n");
  m_scratch.Write("\xE8\xA1\xA8\xE7\xA4\xBA.txt", "\x95\x5C\x8E\xA6\r\n");  // 表示.txt holding 表示
  m_scratch.Write("tool.bin", std::string("\x7F" "ELF\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16) +
                                  std::string(200, '\0'));
  m_scratch.Write("empty.txt", "");

  const std::vector<std::string> masks = CCommandThread::SplitMasks("*.*");
  std::vector<std::string> files;
  std::vector<std::uint64_t> sizes;
  std::uint64_t total = 1000;  // added to, not reset
  CCommandThread thread(kCommandKeywordSearch, nullptr, &m_reporter);
  ASSERT_TRUE(thread.CollectFiles(Cp932(m_scratch.Dir()), false, masks, nullptr, files, &sizes, &total));

  ASSERT_EQ(files.size(), 3u);
  ASSERT_EQ(sizes.size(), 3u);
  std::set<std::string> expected = {m_scratch.Path("a.txt"), m_scratch.Path("b.c"),
                                    m_scratch.Path("\xE8\xA1\xA8\xE7\xA4\xBA.txt")};
  EXPECT_EQ(Set(files), expected);
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(sizes[i], std::filesystem::file_size(files[i])) << files[i];
  EXPECT_EQ(total, 1000u + 6 + 25 + 6);
  EXPECT_TRUE(m_reporter.unrepresentable.empty());

  // Sizes and total are optional.
  std::vector<std::string> again;
  ASSERT_TRUE(thread.CollectFiles(Cp932(m_scratch.Dir()), false, masks, nullptr, again, nullptr, nullptr));
  EXPECT_EQ(again, files);
}

// "*" and "*.*" name every file, dotted or not, with subfolders or without.
TEST_F(CollectFilesTest, EveryFileMaskTakesNamesWithoutADot) {
  for (const char* name : {"Makefile", "main.c", ".env", "sub/Kconfig", "sub/ChangeLog"}) m_scratch.Write(name, kText);
  const std::set<std::string> top = {"Makefile", "main.c", ".env"};
  const std::set<std::string> all = {"Makefile", "main.c", ".env", "sub/Kconfig", "sub/ChangeLog"};
  for (const char* masks : {"*", "*.*", "*.*;*.none", "*.none;*"}) {
    EXPECT_EQ(Set(List(masks, false)), top) << masks;
    EXPECT_EQ(Set(List(masks, true)), all) << masks << " with subfolders";
  }
}

TEST_F(CollectFilesTest, MaskListMatchesWholeNamesIgnoringCase) {
  for (const char* name : {"main.c", "MAIN.C", "main.cpp", ".c", "x.h", "y.hpp", "c", "Notes.TXT"})
    m_scratch.Write(name, kText);
  struct Case {
    const char* masks;
    std::set<std::string> listed;
  } cases[] = {
      {"*.c;*.h", {"main.c", "MAIN.C", "x.h"}},
      {"*.c;*.cpp;*.h", {"main.c", "MAIN.C", "main.cpp", "x.h"}},
      {" *.txt ; main.?;", {"Notes.TXT", "main.c", "MAIN.C"}},
      {"*.hpp;", {"y.hpp"}},
      // One mask alone follows the same rule as a list.
      {"*.c", {"main.c", "MAIN.C"}},
      {"*.TXT", {"Notes.TXT"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Set(List(c.masks, false)), c.listed) << c.masks;
    EXPECT_EQ(Set(List(c.masks, true)), c.listed) << c.masks << " with subfolders";
  }
}

TEST_F(CollectFilesTest, WithoutSubfoldersTheSubfolderIsNotEntered) {
  m_scratch.Write("main.c", kText);
  m_scratch.Write("readme", kText);
  m_scratch.Write("sub/inner.c", kText);
  EXPECT_EQ(List("*.c", false), std::vector<std::string>{"main.c"});
  EXPECT_EQ(Set(List("*.c", true)), (std::set<std::string>{"main.c", "sub/inner.c"}));
}

TEST_F(CollectFilesTest, SubfolderFilesComeAtTheFolderEntrysPlace) {
  for (const char* name : {"t1.txt", "t2.txt", "t3.txt", "sub/s1.txt", "sub/s2.txt", "sub/deeper/d1.txt",
                           "other/o1.txt"})
    m_scratch.Write(name, kText);
  m_scratch.MakeDir("empty");

  // Expected: the file system's own entry order, each folder replaced by its
  // listing, depth first.
  std::function<void(const std::string&, std::vector<std::string>&)> walk =
      [&](const std::string& rel, std::vector<std::string>& out) {
        std::vector<platform::DirectoryEntry> entries;
        ASSERT_TRUE(platform::DirectoryList::Read(rel.empty() ? m_scratch.Dir() : m_scratch.Path(rel), entries));
        for (const auto& e : entries) {
          if (e.name == "." || e.name == "..") continue;
          std::string child = rel.empty() ? e.name : rel + "/" + e.name;
          if (e.isFolder) walk(child, out);
          else out.push_back(child);
        }
      };
  std::vector<std::string> expected;
  walk("", expected);
  ASSERT_EQ(expected.size(), 7u);

  EXPECT_EQ(List("*.txt", true), expected);
  // Without subfolders only the top folder's files, still in its order.
  std::vector<std::string> top;
  for (const std::string& e : expected)
    if (e.find('/') == std::string::npos) top.push_back(e);
  EXPECT_EQ(List("*.txt", false), top);
  // A folder given with a trailing separator: no doubled separator in the paths.
  std::vector<std::string> sub;
  for (const std::string& e : expected)
    if (e.rfind("sub/", 0) == 0) sub.push_back(e);
  EXPECT_EQ(List("*.txt", true, "sub/"), sub);
}

TEST_F(CollectFilesTest, SizesPastFourGigabytesAreCountedWhole) {
  // Sparse files: text at the start, gigabytes of nothing after it.
  const std::uint64_t big = 5000000000u, large = 3000000000u;
  std::filesystem::resize_file(m_scratch.Write("big.txt", std::string(600, 'b')), big);
  std::filesystem::resize_file(m_scratch.Write("large.txt", std::string(600, 'l')), large);

  const std::vector<std::string> masks = CCommandThread::SplitMasks("*.txt");
  std::vector<std::string> files;
  std::vector<std::uint64_t> sizes;
  std::uint64_t total = 0;
  CCommandThread thread(kCommandKeywordSearch, nullptr, &m_reporter);
  ASSERT_TRUE(thread.CollectFiles(Cp932(m_scratch.Dir()), false, masks, nullptr, files, &sizes, &total));
  ASSERT_EQ(files.size(), 2u);
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(sizes[i], files[i] == m_scratch.Path("big.txt") ? big : large) << files[i];
  EXPECT_EQ(total, big + large);

  // The report after the first file names its size in gigabytes (every entry
  // is reported, "." and ".." too, which may come after both files).
  const std::set<std::string> possible = {"ファイル数 0 / 合計サイズ 0 ﾊﾞｲﾄ",
                                          "ファイル数 1 / 合計サイズ 4.66 GB",
                                          "ファイル数 1 / 合計サイズ 2.79 GB",
                                          "ファイル数 2 / 合計サイズ 7.45 GB"};
  bool afterFirst = false;
  for (const Shown& s : m_reporter.refreshes) {
    EXPECT_TRUE(possible.count(s.done)) << s.done;
    afterFirst |= s.done.rfind("ファイル数 1", 0) == 0;
  }
  EXPECT_TRUE(afterFirst);
}

TEST_F(CollectFilesTest, ListingReportsEachEntryWithTheCountSoFar) {
  m_scratch.Write("a.txt", std::string(100, 'a'));
  m_scratch.Write("b.txt", std::string(20, 'b'));
  m_scratch.Write("blob.bin", std::string(50, '\0'));
  std::vector<std::string> listed = List("*.*", false);
  ASSERT_EQ(listed.size(), 2u);

  // One report per entry, "." and ".." included, before the entry is looked at.
  ASSERT_EQ(m_reporter.refreshes.size(), 5u);
  const std::uint32_t firstSize = listed[0] == "a.txt" ? 100 : 20;
  const std::set<std::string> possible = {
      "ファイル数 0 / 合計サイズ 0 ﾊﾞｲﾄ",
      "ファイル数 1 / 合計サイズ " + std::to_string(firstSize) + " ﾊﾞｲﾄ",
  };
  for (const Shown& s : m_reporter.refreshes) {
    EXPECT_EQ(s.status, "検索対象ファイルを調べています。");
    EXPECT_TRUE(possible.count(s.done)) << s.done;
    EXPECT_EQ(s.timing, 0);
  }
  EXPECT_EQ(m_reporter.refreshes.front().done, "ファイル数 0 / 合計サイズ 0 ﾊﾞｲﾄ");

  // A display that is gone gets no reports and its fields stay untouched.
  RecordingReporter gone;
  gone.alive = false;
  const std::vector<std::string> masks = CCommandThread::SplitMasks("*.*");
  std::vector<std::string> files;
  CCommandThread thread(kCommandKeywordSearch, nullptr, &gone);
  EXPECT_TRUE(thread.CollectFiles(Cp932(m_scratch.Dir()), false, masks, nullptr, files, nullptr, nullptr));
  EXPECT_EQ(files.size(), 2u);
  EXPECT_TRUE(gone.refreshes.empty());
  EXPECT_TRUE(gone.fields.m_strStatus.empty());
}

TEST_F(CollectFilesTest, StopFlagEndsTheListing) {
  for (const char* name : {"sub/a.txt", "sub/b.txt", "sub/c.txt"}) m_scratch.Write(name, kText);
  const std::vector<std::string> masks = CCommandThread::SplitMasks("*.txt");
  platform::StopToken stop = platform::StopToken::Create();
  CCommandThread thread(kCommandKeywordSearch, nullptr, &m_reporter);
  std::vector<std::string> files;

  stop.RequestStop();
  EXPECT_FALSE(thread.CollectFiles(Cp932(m_scratch.Dir()), true, masks, &stop, files, nullptr, nullptr));
  EXPECT_TRUE(files.empty());
  EXPECT_TRUE(m_reporter.refreshes.empty());

  // Set inside the subfolder once a file is listed there: the stop ends the
  // subfolder and the folder above it; at least one more entry follows there.
  stop = platform::StopToken::Create();
  m_reporter.onRefresh = [&](const Shown& s) {
    if (s.done.rfind("ファイル数 1 ", 0) == 0) stop.RequestStop();
  };
  EXPECT_FALSE(thread.CollectFiles(Cp932(m_scratch.Dir()), true, masks, &stop, files, nullptr, nullptr));
  EXPECT_GE(files.size(), 1u);
  EXPECT_LT(files.size(), 3u);
}

TEST_F(CollectFilesTest, MissingFolderListsNothing) {
  const std::vector<std::string> masks = CCommandThread::SplitMasks("*.*");
  std::vector<std::string> files;
  std::uint64_t total = 0;
  CCommandThread thread(kCommandKeywordSearch, nullptr, &m_reporter);
  EXPECT_TRUE(thread.CollectFiles(Cp932(m_scratch.Path("nowhere")), true, masks, nullptr, files, nullptr,
                                  &total));
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(total, 0u);
}

// Every listed file that is left out is reported with its reason, so the
// window can show what the search did not cover; an empty file holds nothing
// to miss and is left out quietly.
TEST_F(CollectFilesTest, FilesLeftOutAreReportedWithTheirReason) {
  m_scratch.Write("caf\xC3\xA9.txt", kText);  // é has no CP932 form
  m_scratch.Write("bad\xFF.txt", kText);       // not even UTF-8
  m_scratch.Write("fine.txt", kText);
  m_scratch.Write("tool.bin", std::string(64, '\0'));
  m_scratch.Write("empty.txt", "");
  // Unreadable whoever runs the test: its open fails.
  m_scratch.Write("locked.txt", kText);
  platform::BinaryFile::SetOpenFunction([](const char* path) {
    if (std::string_view(path).ends_with("/locked.txt")) {
      errno = EACCES;
      return -1;
    }
    return ::open(path, O_RDONLY | O_CLOEXEC);
  });
  // Entries that hold no file to search: a link to nothing, a loop of links,
  // a pipe. A link to a file is that file; a link to a folder is passed over.
  std::filesystem::create_symlink(m_scratch.Path("gone.txt"), m_scratch.Path("dangling.txt"));
  std::filesystem::create_symlink(m_scratch.Path("loop2.txt"), m_scratch.Path("loop1.txt"));
  std::filesystem::create_symlink(m_scratch.Path("loop1.txt"), m_scratch.Path("loop2.txt"));
  ASSERT_EQ(::mkfifo(m_scratch.Path("pipe.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink(m_scratch.Path("fine.txt"), m_scratch.Path("alias.txt"));
  m_scratch.MakeDir("folder");
  std::filesystem::create_symlink(m_scratch.Path("folder"), m_scratch.Path("folderlink"));
  const std::vector<std::string> listed = List("*.*", true);
  platform::BinaryFile::SetOpenFunction(nullptr);
  EXPECT_EQ(Set(listed), (std::set<std::string>{"fine.txt", "alias.txt"}));
  EXPECT_EQ(Set(m_reporter.unrepresentable),
            (std::set<std::string>{m_scratch.Path("caf\xC3\xA9.txt"), m_scratch.Path("bad\xFF.txt")}));
  std::set<std::pair<std::string, SkipReason>> skipped;
  for (const SkippedFile& f : m_reporter.skipped) skipped.emplace(f.path.substr(m_scratch.Dir().size() + 1), f.reason);
  EXPECT_EQ(skipped, (std::set<std::pair<std::string, SkipReason>>{
                         {"caf\xC3\xA9.txt", SkipReason::NameHasNoCp932Form},
                         {"bad\xFF.txt", SkipReason::NameHasNoCp932Form},
                         {"tool.bin", SkipReason::NotText},
                         {"locked.txt", SkipReason::Unreadable},
                         {"dangling.txt", SkipReason::BrokenLink},
                         {"loop1.txt", SkipReason::LinkLoop},
                         {"loop2.txt", SkipReason::LinkLoop},
                         {"pipe.txt", SkipReason::NotRegular},
                     }));
  // Masks choose among them as among files.
  m_reporter.skipped.clear();
  List("*.c", true);
  for (const SkippedFile& f : m_reporter.skipped) EXPECT_EQ(f.reason, SkipReason::NameHasNoCp932Form) << f.path;
}

}  // namespace
}  // namespace searchtest
