// Whole commands: what the display is told, which rows the document gets,
// how engine results and stops end the search. A run that reaches its end
// keeps its final state visible for half a second, so full runs are few.
#include <dirent.h>
#include <fcntl.h>
#include <cstdio>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <thread>

#include "model/CFuncListDoc.h"
#include "model/CKeyListDoc.h"
#include "framework/StringTable.h"
#include "platform/BinaryFile.h"
#include "platform/DirectoryList.h"
#include "platform/NamedFlag.h"
#include "search/CCommandThread.h"
#include "SearchTestSupport.h"

namespace searchtest {
namespace {

// 表 is 0x95 0x5C: its second byte is the backslash.
constexpr const char kHyou[] = "\x95\x5C";
constexpr const char kHyouji[] = "\x95\x5C\x8E\xA6";  // 表示

std::unique_ptr<CSearchCond> Cond(const std::string& keyword, int ignoreCase = 0) {
  auto c = std::make_unique<CSearchCond>();
  c->m_strKeyword = keyword;
  c->m_nIgnoreCase = ignoreCase;
  return c;
}

class CommandThreadTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    const char* old = std::getenv("TMPDIR");
    m_hadTmpDir = old != nullptr;
    if (old) m_oldTmpDir = old;
    SetTmpDir(m_scratch.MakeDir("tmp"));
  }
  void TearDown() override {
    if (m_hadTmpDir) ::setenv("TMPDIR", m_oldTmpDir.c_str(), 1);
    else ::unsetenv("TMPDIR");
    SearchTest::TearDown();
  }
  static void SetTmpDir(const std::string& dir) { ::setenv("TMPDIR", dir.c_str(), 1); }

  // What the progress display's Cancel would stop.
  platform::StopToken m_stop = platform::StopToken::Create();

  // The document searches the scratch folder's "files" subfolder.
  template <class Doc>
  void Prepare(Doc& doc, const std::string& mask = "*.*", int fileKind = 0) {
    doc.m_strFolder = Cp932(m_scratch.MakeDir("files"));
    doc.m_strFileMask = mask;
    doc.m_nFileKind = fileKind;
  }
  std::string File(const std::string& name) const { return m_scratch.Path("files/" + name); }

  // With one worker each file is reported before it is read, so a test can
  // act between the report and the search.
  void RunOneWorker(int command, CSearchListDoc& doc) {
    CCommandThread thread(command, &doc, &m_reporter, m_stop);
    thread.SetThreads(1);
    thread.Run();
  }

  // "file|line|word|text" of each row, file relative to the searched folder (UTF-8).
  std::vector<std::string> RowsOf(const CSearchListDoc& doc) const {
    std::vector<std::string> out;
    const std::string prefix = Cp932(File(""));
    for (const CSearchResult* r : doc.Rows().GetResults()) {
      std::string file = r->m_strFile.rfind(prefix, 0) == 0 ? r->m_strFile.substr(prefix.size()) : "?" + r->m_strFile;
      out.push_back(Utf8(file) + "|" + r->m_strLine + "|" + Utf8(r->m_strName) + "|" + Utf8(r->m_strText));
    }
    return out;
  }
  // The reports made before each file, without the final report (which
  // repeats the last status when the command ran to its end).
  static std::vector<Shown> FileReports(const RecordingReporter& rep) {
    std::vector<Shown> all = rep.refreshes;
    if (rep.finished && !all.empty()) all.pop_back();
    std::vector<Shown> out;
    for (const Shown& s : all)
      if (s.status.rfind("ファイルを検索中(", 0) == 0) out.push_back(s);
    return out;
  }
  // Their files, relative to the searched folder.
  std::vector<std::string> SearchedOrder(const RecordingReporter& rep) const {
    std::vector<std::string> out;
    for (const Shown& s : FileReports(rep)) out.push_back(s.currentFile.substr(File("").size()));
    return out;
  }

  Scratch m_scratch;
  RecordingReporter m_reporter;
  bool m_hadTmpDir = false;
  std::string m_oldTmpDir;
};

TEST_F(CommandThreadTest, KeywordSearchReportsListingThenEachFileAndLoadsRows) {
  const std::map<std::string, std::string> contents = {
      {"a.txt", std::string("int a;\r\n") + kHyouji + "\r\n"},
      {"b.c", "INT b;\r\nnothing\r\n"},
      {"\xE8\xA1\xA8.txt", std::string("x\r\n") + kHyou + "\\n\r\n"},  // 表.txt
  };
  for (const auto& [name, bytes] : contents) m_scratch.Write("files/" + name, bytes);
  m_scratch.Write("files/data.bin", std::string(64, '\x01'));

  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond(kHyou));
  doc.m_conditions.push_back(nullptr);  // an empty slot is skipped
  doc.m_conditions.push_back(Cond("int", 1));
  std::vector<std::size_t> tempFiles;  // "BMS..." files in the temporary folder at each timed report
  m_reporter.onRefresh = [&](const Shown& s) {
    if (s.timing) tempFiles.push_back(m_scratch.NamesStartingWith("tmp", "BMS").size());
  };

  CCommandThread(kCommandKeywordSearch, &doc, &m_reporter).Run();

  const auto& shown = m_reporter.refreshes;
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().status, "ファイルの検索を開始します。");

  // Listing: one report per entry of the folder ("." and ".." too), no timing yet.
  std::vector<Shown> listing = m_reporter.WithStatus("検索対象ファイルを調べています。");
  EXPECT_EQ(listing.size(), 6u);
  for (const Shown& s : listing) EXPECT_EQ(s.timing, 0);
  EXPECT_EQ(listing.front().done, "ファイル数 0 / 合計サイズ 0 ﾊﾞｲﾄ");

  // Searching: 1/4 .. 4/4, the file being searched and the bytes done before
  // it. The binary file is among them: it is told from text by reading it.
  std::map<std::string, std::string> listed = contents;
  listed["data.bin"] = std::string(64, '\x01');
  std::vector<std::string> order = SearchedOrder(m_reporter);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()),
            (std::set<std::string>{"a.txt", "b.c", "\xE8\xA1\xA8.txt", "data.bin"}));
  std::vector<Shown> searching = FileReports(m_reporter);
  std::uint32_t total = 0;
  for (const auto& entry : listed) total += static_cast<std::uint32_t>(entry.second.size());
  std::uint32_t before = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Shown& s = searching[i];
    EXPECT_EQ(s.status, "ファイルを検索中(" + std::to_string(i + 1) + "/4)･･･");
    EXPECT_EQ(s.timing, 1);
    EXPECT_EQ(s.totalBytes, total);
    EXPECT_EQ(s.doneBytes, before);
    EXPECT_LE(s.startTime, s.nowTime);
    before += static_cast<std::uint32_t>(listed.at(order[i]).size());
  }

  // The final report: everything done, then the finished call, once.
  EXPECT_EQ(shown.back().doneBytes, total);
  EXPECT_EQ(shown.back().status, "ファイルを検索中(4/4)･･･");
  EXPECT_EQ(shown.size(), 1 + listing.size() + 4 + 1);
  EXPECT_EQ(m_reporter.finished, 1);

  // Rows in search order, each with the searched file's CP932 path.
  std::map<std::string, std::vector<std::string>> rowsByFile = {
      {"a.txt", {"a.txt|1|int|int a;", "a.txt|2|表示|表示"}},  // the word that holds the hit
      {"b.c", {"b.c|1|INT|INT b;"}},
      {"\xE8\xA1\xA8.txt", {"表.txt|2|表|表\\n"}},
  };
  std::vector<std::string> expectedRows;
  for (const std::string& f : order)
    expectedRows.insert(expectedRows.end(), rowsByFile[f].begin(), rowsByFile[f].end());
  EXPECT_EQ(RowsOf(doc), expectedRows);

  // Rows go to the document directly: no temporary file at any time.
  EXPECT_EQ(tempFiles, (std::vector<std::size_t>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(m_messages.empty());
}

// Refuses to open the named files while armed: the first `refusals` attempts each.
struct OpenRefusal {
  static inline std::atomic<bool> armed{false};
  static inline std::map<std::string, int> refusals;  // only the command's thread reads it while armed

  static int Open(const char* path) {
    if (armed) {
      std::string p = path;
      for (auto& [name, left] : refusals) {
        if (left > 0 && p.size() > name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0 &&
            p[p.size() - name.size() - 1] == '/') {
          --left;
          return -1;
        }
      }
    }
    return ::open(path, O_RDONLY | O_CLOEXEC);
  }
};

TEST_F(CommandThreadTest, FileThatCannotBeOpenedAsksRetryOrCancel) {
  const std::string held = "\xE8\xA1\xA8\xE7\xA4\xBA.txt";  // 表示.txt, held open once
  m_scratch.Write("files/" + held, "int a;\r\n");
  m_scratch.Write("files/locked.txt", "int b;\r\n");  // held open for good
  m_scratch.Write("files/free.txt", "int c;\r\n");
  m_scratch.Write("files/gone.txt", "int d;\r\n");  // vanishes after the listing
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("int"));

  OpenRefusal::refusals = {{held, 1}, {"locked.txt", 1000}};
  OpenRefusal::armed = false;
  platform::BinaryFile::SetOpenFunction(&OpenRefusal::Open);
  // Only the searches are refused, not the text-file test of the listing.
  m_reporter.onRefresh = [](const Shown& s) {
    OpenRefusal::armed = s.timing == 1;
    if (s.currentFile.size() > 9 && s.currentFile.substr(s.currentFile.size() - 9) == "/gone.txt")
      std::remove(s.currentFile.c_str());
  };
  answer = [](const std::string& text) { return text.rfind("locked.txt", 0) == 0 ? IDCANCEL : IDRETRY; };

  RunOneWorker(kCommandKeywordSearch, doc);
  platform::BinaryFile::SetOpenFunction(nullptr);
  OpenRefusal::armed = false;

  // One box per refusal that was answered; Cancel does not ask again; a
  // vanished file asks nothing.
  const std::string style = std::to_string(MB_RETRYCANCEL | MB_ICONEXCLAMATION);
  std::multiset<std::string> boxes;
  for (const Message& m : m_messages) boxes.insert(m.text + " @" + std::to_string(m.style));
  EXPECT_EQ(boxes, (std::multiset<std::string>{
                       "表示.txt を開くことができません。他のアプリケーションで使用されています。 @" + style,
                       "locked.txt を開くことができません。他のアプリケーションで使用されています。 @" + style,
                   }));
  EXPECT_EQ(OpenRefusal::refusals[held], 0);

  // Retry searched the held file; Cancel and the vanished file went on to the next one.
  std::vector<std::string> rows = RowsOf(doc);
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()),
            (std::set<std::string>{"表示.txt|1|int|int a;", "free.txt|1|int|int c;"}));

  // Each file once in the reports, its size counted once.
  EXPECT_EQ(SearchedOrder(m_reporter).size(), 4u);
  EXPECT_EQ(m_reporter.refreshes.back().doneBytes, 4u * 8);
  EXPECT_EQ(m_reporter.refreshes.back().totalBytes, 4u * 8);
  EXPECT_EQ(m_reporter.finished, 1);
}

TEST_F(CommandThreadTest, FunctionSearchOfPlainTextFailsOnceAndEnds) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) m_scratch.Write(std::string("files/") + name, "void f() {}\n");
  CFuncListDoc doc;
  Prepare(doc, "*.txt", 0);

  CCommandThread(kCommandFunctionSearch, &doc, &m_reporter).Run();

  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text, "ファイルを検索中に予期せぬエラーが発生しました。");
  EXPECT_EQ(m_messages[0].style, unsigned(MB_OK | MB_ICONSTOP));
  EXPECT_EQ(SearchedOrder(m_reporter).size(), 1u);  // the loop ended at the first file
  EXPECT_EQ(doc.Rows().GetCount(), 0);
  EXPECT_EQ(m_reporter.finished, 1);
  EXPECT_TRUE(m_scratch.NamesStartingWith("tmp", "BMS").empty());
}

TEST_F(CommandThreadTest, FunctionSearchListsTheDefinitionsOfTheFileKind) {
  m_scratch.Write("files/f.c", "/* helper */\nint helper(int a)\n{\n    return a;\n}\n");
  m_scratch.Write("files/g.c", "static void run(void) { go(); }\n");
  CFuncListDoc doc;
  Prepare(doc, "*.c", 1);
  doc.m_conditions.push_back(Cond("ignored"));  // a function search reads no conditions
  m_reporter.alive = false;  // no final pause

  CCommandThread(kCommandFunctionSearch, &doc, &m_reporter).Run();

  std::vector<std::string> rows;
  for (const CSearchResult* r : doc.Rows().GetResults())
    rows.push_back(Utf8(r->m_strFile.substr(r->m_strFile.rfind('/') + 1)) + "|" + r->m_strLine + "|" + r->m_strName +
                   "|" + r->m_strFunction);
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()),
            (std::set<std::string>{"f.c|2|helper|helper", "g.c|1|run|run"}));
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(CommandThreadTest, StopDuringTheSearchKeepsEarlierRows) {
  // Files long enough that the engine meets the stop flag while scanning.
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    std::string text;
    for (int i = 1; i <= 1000; ++i) text += "key " + std::to_string(i) + "\n";
    m_scratch.Write(std::string("files/") + name, text);
  }
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  m_reporter.onRefresh = [this](const Shown& s) {
    if (s.status == "ファイルを検索中(2/3)･･･") m_stop.RequestStop();
  };

  RunOneWorker(kCommandKeywordSearch, doc);

  std::vector<std::string> order = SearchedOrder(m_reporter);
  ASSERT_EQ(order.size(), 2u);
  std::vector<std::string> rows = RowsOf(doc);
  ASSERT_EQ(rows.size(), 1000u);
  EXPECT_EQ(rows.front(), order[0] + "|1|key|key 1");
  EXPECT_EQ(rows.back(), order[0] + "|1000|key|key 1000");
  EXPECT_TRUE(m_messages.empty());
  EXPECT_EQ(m_reporter.finished, 1);
  EXPECT_TRUE(m_scratch.NamesStartingWith("tmp", "BMS").empty());
}

// Refuses every open, noting each path.
struct RefuseEveryOpen {
  static inline std::set<std::string> opened;
  static int Open(const char* path) {
    opened.insert(path);
    return -1;
  }
};

TEST_F(CommandThreadTest, StopWhileAskingEndsTheSearchBeforeTheNextFile) {
  m_scratch.Write("files/a.txt", "key\n");
  m_scratch.Write("files/b.txt", "key\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  m_reporter.alive = false;  // no final pause
  // Cancel pressed on the progress display while the box is up, then the box cancelled.
  answer = [this](const std::string&) {
    m_stop.RequestStop();
    return IDCANCEL;
  };
  RefuseEveryOpen::opened.clear();
  platform::BinaryFile::SetOpenFunction(&RefuseEveryOpen::Open);
  RunOneWorker(kCommandKeywordSearch, doc);
  platform::BinaryFile::SetOpenFunction(nullptr);

  // The second file would have been refused and asked about too.
  EXPECT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(doc.Rows().GetCount(), 0);
}

TEST_F(CommandThreadTest, StopDuringTheListingSearchesNothing) {
  m_scratch.Write("files/a.txt", "key\n");
  m_scratch.Write("files/b.txt", "key\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  m_reporter.onRefresh = [this](const Shown& s) {
    if (s.status == "検索対象ファイルを調べています。") m_stop.RequestStop();
  };

  CCommandThread(kCommandKeywordSearch, &doc, &m_reporter, m_stop).Run();

  EXPECT_EQ(m_reporter.WithStatus("検索対象ファイルを調べています。").size(), 1u);
  EXPECT_TRUE(SearchedOrder(m_reporter).empty());
  EXPECT_EQ(doc.Rows().GetCount(), 0);
  EXPECT_EQ(m_reporter.finished, 1);
  EXPECT_TRUE(m_scratch.NamesStartingWith("tmp", "BMS").empty());
}

TEST_F(CommandThreadTest, NoTemporaryFolderIsNeeded) {
  m_scratch.Write("files/a.txt", "key\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  SetTmpDir(m_scratch.Path("no-such-folder"));
  m_reporter.alive = false;  // no final pause

  CCommandThread(kCommandKeywordSearch, &doc, &m_reporter).Run();

  EXPECT_TRUE(m_messages.empty());
  EXPECT_EQ(RowsOf(doc), (std::vector<std::string>{"a.txt|1|key|key"}));
}

// Workers search files at once, but rows arrive in the order of the file
// list whatever their number.
TEST_F(CommandThreadTest, AnyNumberOfWorkersGivesTheSameRowsInTheSameOrder) {
  for (int f = 0; f < 40; ++f) {
    std::string text;
    for (int line = 0; line < f * 37 % 200; ++line)
      text += (line % 3 ? "int x" : "key ") + std::to_string(line) + (line % 5 ? "\n" : " key\r\n");
    m_scratch.Write("files/f" + std::to_string(f) + ".txt", text + "end\n");
  }
  m_reporter.alive = false;
  std::vector<std::string> first;
  for (unsigned threads : {1u, 2u, 3u, 8u}) {
    CKeyListDoc doc;
    Prepare(doc);
    doc.m_conditions.push_back(Cond("key"));
    doc.m_conditions.push_back(Cond("INT", 1));
    CCommandThread thread(kCommandKeywordSearch, &doc, &m_reporter);
    thread.SetThreads(threads);
    thread.Run();
    std::vector<std::string> rows = RowsOf(doc);
    if (threads == 1) {
      first = rows;
      ASSERT_GT(first.size(), 1000u);
    } else {
      EXPECT_EQ(rows, first) << threads;
    }
  }
  EXPECT_TRUE(m_messages.empty());
}

// Workers start on the first files while the folders are still being listed;
// rows and the files left out still come in the order of the listing, the
// same as a search that lists everything first.
TEST_F(CommandThreadTest, SearchingWhileListingKeepsTheListingsOrder) {
  // Enough files per folder that files are committed while the listing goes on.
  for (int d = 0; d < 3; ++d) {
    for (int f = 0; f < 30; ++f) {
      const std::string name = "files/d" + std::to_string(d) + "/f" + std::to_string(f);
      if (f % 9 == 4) {
        m_scratch.Write(name + ".bin", std::string(100, '\x03') + "key\n");  // binary
      } else if (f % 13 == 6) {
        m_scratch.Write(name + ".txt", "");
      } else {
        std::string text;
        for (int line = 0; line < (d * 30 + f) % 5; ++line) text += "key " + std::to_string(line) + "\n";
        m_scratch.Write(name + ".txt", text + "end key\r\n");
      }
    }
  }
  m_scratch.Write("files/d1/\xF0\x9F\x98\x80.txt", "key\n");  // no CP932 name
  m_scratch.Write("files/d2/huge.txt", std::string(5000, 'k'));  // over the size limit
  m_reporter.alive = false;
  ListingOptions listing;
  listing.maxFileSize = 4000;

  // The reference: the listing with its own text test, each file then searched alone.
  CKeyListDoc reference;
  Prepare(reference);
  RecordingReporter listed;
  std::vector<std::string> files;
  CCommandThread lister(kCommandKeywordSearch, &reference, &listed);
  lister.SetListing(listing);
  ASSERT_TRUE(lister.CollectFiles(reference.m_strFolder, true, {"*.*"}, nullptr, files, nullptr, nullptr));
  std::vector<std::string> expectedRows;
  for (const std::string& path : files) {
    std::string text;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) text += line + "\n";
    std::size_t n = 0;
    for (std::size_t at = text.find("key"); at != std::string::npos; at = text.find("key", at + 1)) ++n;
    for (std::size_t k = 0; k < n; ++k) expectedRows.push_back(path.substr(File("").size()));
  }
  ASSERT_GT(expectedRows.size(), 100u);

  // Without a size limit (and no display) the listing asks no file for its
  // size: empty files must still go unreported, binary ones reported.
  std::vector<SkippedFile> unlimited;
  for (const SkippedFile& f : listed.skipped)
    if (f.reason != SkipReason::TooLarge) unlimited.push_back(f);
  for (const bool limit : {true, false}) {
    for (unsigned threads : {1u, 2u, 3u}) {
      RecordingReporter reporter;
      reporter.alive = false;
      CKeyListDoc doc;
      Prepare(doc);
      doc.m_bSubFolders = 1;
      doc.m_conditions.push_back(Cond("key"));
      CCommandThread thread(kCommandKeywordSearch, &doc, &reporter);
      thread.SetThreads(threads);
      if (limit) thread.SetListing(listing);
      thread.Run();
      std::vector<std::string> rowFiles;
      for (const std::string& row : RowsOf(doc)) rowFiles.push_back(row.substr(0, row.find('|')));
      EXPECT_EQ(rowFiles, expectedRows) << threads;  // huge.txt holds no "key"
      EXPECT_EQ(reporter.skipped, limit ? listed.skipped : unlimited) << threads << " limit " << limit;
    }
  }
  EXPECT_EQ(listed.skipped.size(), 3u * 3 + 2);  // the binary files, the name, the size
  EXPECT_TRUE(m_messages.empty());
}

// Holds the listing at the second subfolder until the workers have opened
// 100 files of the first, so that files are surely searched while the
// listing goes on.
struct HoldSecondFolder {
  static inline std::atomic<int> folders{0}, files{0};
  static void* OpenFolder(const char* path) {
    if (++folders == 3)  // the searched folder, its first subfolder, then this
      while (files.load() < 100) std::this_thread::yield();
    return ::opendir(path);
  }
  static int Open(const char* path) {
    ++files;
    return ::open(path, O_RDONLY | O_CLOEXEC);
  }
};

// While files are searched and the listing goes on, the status line stays
// the search's; the listing still counts its files beside it.
TEST_F(CommandThreadTest, ListingLeavesTheStatusToTheSearchOnceItReportsFiles) {
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 200; ++f) m_scratch.Write("files/d" + std::to_string(d) + "/f" + std::to_string(f) + ".txt", "key\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_bSubFolders = 1;
  doc.m_conditions.push_back(Cond("key"));
  HoldSecondFolder::folders = 0;
  HoldSecondFolder::files = 0;
  platform::DirectoryList::SetOpenFunction(&HoldSecondFolder::OpenFolder);
  platform::BinaryFile::SetOpenFunction(&HoldSecondFolder::Open);
  CCommandThread thread(kCommandKeywordSearch, &doc, &m_reporter);
  thread.SetThreads(2);
  thread.Run();
  platform::DirectoryList::SetOpenFunction(nullptr);
  platform::BinaryFile::SetOpenFunction(nullptr);
  EXPECT_EQ(doc.Rows().GetCount(), 400);

  const std::vector<Shown>& shown = m_reporter.refreshes;
  std::size_t first = 0;
  while (first < shown.size() && shown[first].status.rfind("ファイルを検索中", 0) != 0) ++first;
  ASSERT_LT(first, shown.size());
  int listedMeanwhile = 0, listingStatus = 0;
  for (std::size_t i = first; i < shown.size(); ++i) {
    if (shown[i].status == "検索対象ファイルを調べています。") ++listingStatus;
    if (shown[i].timing == 0 && shown[i].done.rfind("ファイル数 ", 0) == 0) ++listedMeanwhile;
  }
  EXPECT_EQ(listingStatus, 0);
  EXPECT_GT(listedMeanwhile, 0);  // the listing did go on while files were searched
}

TEST_F(CommandThreadTest, GoneDisplayGetsNothingButRowsStillLoad) {
  m_scratch.Write("files/a.txt", "key 1\nkey 2\n");
  m_scratch.Write("files/b.txt", "key 3\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  m_reporter.alive = false;

  std::thread worker = CCommandThread(kCommandStructureSearch, &doc, &m_reporter).Start();
  worker.join();

  EXPECT_TRUE(m_reporter.refreshes.empty());
  EXPECT_EQ(m_reporter.finished, 0);
  EXPECT_TRUE(m_reporter.fields.m_strStatus.empty());
  EXPECT_EQ(m_reporter.fields.m_bTiming, 0);
  EXPECT_EQ(doc.Rows().GetCount(), 3);

  // A display that goes away during the search: nothing more is sent to it.
  RecordingReporter leaving;
  leaving.onRefresh = [&](const Shown& s) {
    if (s.status == "ファイルを検索中(1/2)･･･") leaving.alive = false;
  };
  CKeyListDoc second;
  Prepare(second);
  second.m_conditions.push_back(Cond("key"));
  CCommandThread(kCommandKeywordSearch, &second, &leaving).Run();
  EXPECT_EQ(leaving.refreshes.back().status, "ファイルを検索中(1/2)･･･");
  EXPECT_EQ(leaving.finished, 0);
  EXPECT_EQ(second.Rows().GetCount(), 3);
}

TEST_F(CommandThreadTest, RowsRefusedAtTheDisplayLimitEndTheSearch) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) m_scratch.Write(std::string("files/") + name, "key\nkey\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  m_reporter.alive = false;  // no final pause
  g_nDisplayedItems = DisplayedItemLimit() - 1;

  CCommandThread(kCommandKeywordSearch, &doc, &m_reporter).Run();

  // Had the search gone on, every further file would have been refused again.
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text.rfind("現在開いているドキュメントの行数が表示制限 100000 行を超えたため", 0), 0u);
  EXPECT_EQ(doc.Rows().GetCount(), 1);
  EXPECT_TRUE(m_scratch.NamesStartingWith("tmp", "BMS").empty());
}

TEST_F(CommandThreadTest, UnknownCommandDoesNothing) {
  m_scratch.Write("files/a.txt", "key\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  CCommandThread(0, &doc, &m_reporter).Run();
  CCommandThread(4, &doc, &m_reporter).Run();
  EXPECT_TRUE(m_reporter.refreshes.empty());
  EXPECT_EQ(m_reporter.finished, 0);
  EXPECT_EQ(doc.Rows().GetCount(), 0);
}

TEST_F(CommandThreadTest, StopRequestedBeforeTheCommandIsMadeIsKept) {
  m_scratch.Write("files/a.txt", "key\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  // Cancel pressed as the display opens, before the thread gets going.
  m_stop.RequestStop();

  CCommandThread(kCommandKeywordSearch, &doc, &m_reporter, m_stop).Run();

  EXPECT_TRUE(SearchedOrder(m_reporter).empty());
  EXPECT_EQ(doc.Rows().GetCount(), 0);
  EXPECT_EQ(m_reporter.finished, 1);

  // Neither that stop nor the C-style entry points' named flag reaches the
  // next command, which has a token of its own.
  platform::NamedFlag::OpenOrCreate(kZorbStopEventName).Set();
  m_reporter.alive = false;  // no final pause
  CCommandThread(kCommandKeywordSearch, &doc, &m_reporter).Run();
  platform::NamedFlag::Create(kZorbStopEventName);
  EXPECT_EQ(doc.Rows().GetCount(), 1);
}

TEST_F(CommandThreadTest, EmptyKeywordAmongTheConditionsIsPassedOver) {
  m_scratch.Write("files/a.txt", "alpha\nbeta\ngamma\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("alpha"));
  doc.m_conditions.push_back(Cond(""));  // from a document or condition set written elsewhere
  doc.m_conditions.push_back(Cond("GAMMA", 1));
  m_reporter.alive = false;

  CCommandThread(kCommandKeywordSearch, &doc, &m_reporter).Run();

  EXPECT_TRUE(m_messages.empty());
  EXPECT_EQ(RowsOf(doc), (std::vector<std::string>{"a.txt|1|alpha|alpha", "a.txt|3|gamma|gamma"}));
}

// Gives way under memory pressure at its second file.
struct FailingReceiver : RowReceiver {
  std::atomic<int> calls{0};
  bool Receive(std::vector<std::unique_ptr<CSearchResult>>&) override {
    if (++calls == 2) throw std::bad_alloc();
    return true;
  }
};

TEST_F(CommandThreadTest, OutOfMemoryAmongTheWorkersEndsTheCommandWithItsMessage) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
    m_scratch.Write(std::string("files/") + name, "key\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  FailingReceiver receiver;
  CCommandThread command(kCommandKeywordSearch, &doc, &m_reporter);
  command.SetThreads(3);
  command.SetRowReceiver(&receiver);

  command.Run();  // workers still running are joined, not left to end the process

  EXPECT_EQ(receiver.calls, 2);
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text, Utf8(LoadString(ids::OutOfMemory)));
  EXPECT_EQ(m_reporter.finished, 1);
}

// Starts a command made on this function's stack, which is gone on return.
[[gnu::noinline]] std::thread StartFromAFrameThatEnds(CSearchListDoc* doc, CommandReporter* reporter) {
  return CCommandThread(kCommandKeywordSearch, doc, reporter).Start();
}
// Reuses the stack the returned frame left behind.
[[gnu::noinline]] void OverwriteTheStack() {
  volatile unsigned char junk[8192];
  for (std::size_t i = 0; i < sizeof junk; ++i) junk[i] = 0xA5;
}

TEST_F(CommandThreadTest, CommandStartedFromATemporaryRunsToItsEnd) {
  m_scratch.Write("files/a.txt", "key 1\nkey 2\n");
  CKeyListDoc doc;
  Prepare(doc);
  doc.m_conditions.push_back(Cond("key"));
  m_reporter.alive = false;  // no final pause

  std::thread worker = StartFromAFrameThatEnds(&doc, &m_reporter);
  OverwriteTheStack();
  worker.join();

  EXPECT_EQ(doc.Rows().GetCount(), 2);
}

}  // namespace
}  // namespace searchtest
