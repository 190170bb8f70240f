// The progress dialog over a real search: captions, texts, rows arriving on
// the user-interface thread, Cancel during the listing and inside a file,
// and a dialog that goes away while its command runs.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "model/CKeyListDoc.h"
#include "model/DisplayedItems.h"
#include "framework/StringTable.h"
#include "platform/BinaryFile.h"
#include "platform/CodePage.h"
#include "platform/DirectoryList.h"
#include "search/CSearchProgressDlg.h"
#include "search/CommandKind.h"
#include "SearchTestSupport.h"

namespace searchtest {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "search_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

QString Text(QWidget* dialog, unsigned id) {
  auto* label = dialog->findChild<QLabel*>(QString::number(id));
  return label ? label->text() : QStringLiteral("<none>");
}

// Holds the open of a file named `name` (or, with holdListing, of the folder
// being listed) until the dialog's command is stopped, so a Cancel lands while
// that file is being searched or while the folder is being listed.
struct HoldOpen {
  static inline std::string name;
  static inline bool holdListing = false;
  static inline std::atomic<bool> holding{false};
  static inline platform::StopToken stop;  // set before the dialog starts its command
  static void HoldIfNamed(const char* path) {
    std::string p = path;
    if (p.size() > name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0) {
      holding = true;
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!stop.StopRequested() &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      holding = false;
    }
  }
  static int Open(const char* path) {
    if (!holdListing) HoldIfNamed(path);
    return ::open(path, O_RDONLY | O_CLOEXEC);
  }
  static void* OpenFolder(const char* path) {
    if (holdListing) HoldIfNamed(path);
    return ::opendir(path);
  }
};

struct ThreadRecorder : CResultRows::Observer {
  std::set<std::thread::id> threads;
  void RowsAboutToBeInserted(int, int) override { threads.insert(std::this_thread::get_id()); }
  void RowsInserted() override {}
  void RowsAboutToBeRemoved(int, int) override {}
  void RowsRemoved() override {}
  void RowsAboutToBeReordered() override {}
  void RowsReordered() override {}
};

class ProgressDialogTest : public SearchTest {
 protected:
  void SetUp() override {
    App();
    SearchTest::SetUp();
    m_doc.m_strFolder = Cp932(m_scratch.MakeDir("files"));
    m_doc.m_strFileMask = "*.txt";
    auto cond = std::make_unique<CSearchCond>();
    cond->m_strKeyword = "key";
    m_doc.m_conditions.push_back(std::move(cond));
    HoldOpen::holdListing = false;
    HoldOpen::stop = platform::StopToken();
  }
  void TearDown() override {
    platform::BinaryFile::SetOpenFunction(nullptr);
    platform::DirectoryList::SetOpenFunction(nullptr);
    SearchTest::TearDown();
  }
  // Presses Cancel as soon as the worker is held.
  // With a status, Cancel waits until the dialog shows it too: a worker may
  // open its file before the command has reported that it searches.
  static void CancelWhenHeld(CSearchProgressDlg& dialog, int presses = 1, QString status = {}) {
    auto* timer = new QTimer(&dialog);
    QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, timer, presses, status] {
      if (!HoldOpen::holding) return;
      if (!status.isEmpty() && Text(&dialog, 1054) != status) return;
      timer->stop();
      auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("2"));
      for (int i = 0; i < presses; ++i) cancel->click();
    });
    timer->start(1);
  }

  Scratch m_scratch;
  CKeyListDoc m_doc;
};

TEST_F(ProgressDialogTest, RunsTheSearchShowsItsProgressAndCloses) {
  m_scratch.Write("files/a.txt", "key 1\nkey 2\n");
  m_scratch.Write("files/b.txt", "no\nkey 3\n");
  ThreadRecorder observer;
  m_doc.Rows().SetObserver(&observer);

  CSearchProgressDlg dialog(nullptr, kCommandKeywordSearch, &m_doc);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("ｷｰﾜｰﾄﾞ検索の実行"));
  EXPECT_EQ(dialog.RunModal(), QDialog::Rejected);
  m_doc.Rows().SetObserver(nullptr);

  EXPECT_EQ(m_doc.Rows().GetCount(), 3);
  EXPECT_EQ(observer.threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(Text(&dialog, 1054), QString::fromUtf8("ファイルを検索中(2/2)･･･"));
  EXPECT_TRUE(Text(&dialog, 1047).endsWith(QStringLiteral(".txt")));
  EXPECT_EQ(Text(&dialog, 1052), QString::fromUtf8("21 ﾊﾞｲﾄ 中の 21 ﾊﾞｲﾄ が完了しました"));
  EXPECT_TRUE(Text(&dialog, 1053).startsWith(QString::fromUtf8("推定残り時間:   ")));
  auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("1036"));
  EXPECT_EQ(bar->maximum(), 21);
  EXPECT_EQ(bar->value(), 21);
  EXPECT_TRUE(m_messages.empty());
  EXPECT_FALSE(m_doc.Incomplete().Any());
}

// The files a search leaves out reach the list's document, which forgets
// those of its previous search.
TEST_F(ProgressDialogTest, FilesLeftOutReachTheDocument) {
  m_scratch.Write("files/a.txt", "key 1\n");
  m_scratch.Write("files/tool.txt", std::string(64, '\0'));
  m_scratch.Write("files/\xF0\x9F\x98\x80.txt", "key 2\n");  // an emoji: no CP932 form
  m_doc.m_skippedFiles = {{"/old/one.c", SkipReason::Unreadable}};
  CSearchProgressDlg dialog(nullptr, kCommandKeywordSearch, &m_doc);
  dialog.RunModal();
  EXPECT_EQ(m_doc.Rows().GetCount(), 1);
  std::set<std::pair<std::string, SkipReason>> skipped;
  for (const SkippedFile& f : m_doc.m_skippedFiles) skipped.emplace(f.path, f.reason);
  EXPECT_EQ(skipped, (std::set<std::pair<std::string, SkipReason>>{
                         {m_scratch.Path("files/tool.txt"), SkipReason::NotText},
                         {m_scratch.Path("files/\xF0\x9F\x98\x80.txt"), SkipReason::NameHasNoCp932Form}}));
}

TEST_F(ProgressDialogTest, CaptionsFollowTheCommandKind) {
  const std::pair<int, const char*> cases[] = {
      {kCommandFunctionSearch, "関数検索の実行"},
      {kCommandStructureSearch, "関数構造検索の実行"},
      {0, "ｷｰﾜｰﾄﾞ検索の実行"},  // the resource's own
  };
  for (const auto& [kind, caption] : cases)
    EXPECT_EQ(CSearchProgressDlg(nullptr, kind, &m_doc).windowTitle(), QString::fromUtf8(caption)) << kind;
}

TEST_F(ProgressDialogTest, CancelDuringTheListingSearchesNothing) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) m_scratch.Write(std::string("files/") + name, "key\n");
  HoldOpen::name = "/files";  // the searched folder
  HoldOpen::holdListing = true;
  platform::DirectoryList::SetOpenFunction(&HoldOpen::OpenFolder);

  CSearchProgressDlg dialog(nullptr, kCommandKeywordSearch, &m_doc);
  HoldOpen::stop = dialog.Token();
  CancelWhenHeld(dialog, 2);  // the second press does nothing more
  dialog.RunModal();

  EXPECT_EQ(m_doc.Rows().GetCount(), 0);
  EXPECT_FALSE(Text(&dialog, 1054).startsWith(QString::fromUtf8("ファイルを検索中")));
  EXPECT_TRUE(Text(&dialog, 1053).isEmpty());  // no estimate while listing
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(ProgressDialogTest, CancelInsideALargeFileStopsItsScan) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "key line\n";
  m_scratch.Write("files/big.txt", big);
  HoldOpen::name = "/big.txt";
  platform::BinaryFile::SetOpenFunction(&HoldOpen::Open);

  CSearchProgressDlg dialog(nullptr, kCommandKeywordSearch, &m_doc);
  HoldOpen::stop = dialog.Token();
  CancelWhenHeld(dialog, 1, QString::fromUtf8("ファイルを検索中(1/1)･･･"));
  dialog.RunModal();

  // The engine met the stop within its first few thousand characters.
  EXPECT_LT(m_doc.Rows().GetCount(), 1000);
  EXPECT_EQ(Text(&dialog, 1054), QString::fromUtf8("ファイルを検索中(1/1)･･･"));
  EXPECT_TRUE(m_messages.empty());
  // The list says that it holds only what was found before the stop.
  EXPECT_TRUE(m_doc.Incomplete().stopped);
  EXPECT_EQ(m_doc.MarkIfIncomplete("t"), platform::CodePage::FromUtf8("t (検索を中止したため途中まで)"));
}

// A message box runs the event loop while it is open; rows arriving meanwhile
// must not be inserted past the limit nor bring a second box.
TEST_F(ProgressDialogTest, DisplayLimitIsShownOnceWhileItsBoxIsOpen) {
  // Slow opens, so the search still runs while the first box is open.
  for (int i = 0; i < 300; ++i) m_scratch.Write("files/f" + std::to_string(i) + ".txt", "key\nkey\n");
  platform::BinaryFile::SetOpenFunction([](const char* path) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return ::open(path, O_RDONLY | O_CLOEXEC);
  });
  g_nDisplayedItems = DisplayedItemLimit() - 3;
  answer = [](const std::string&) {
    QElapsedTimer open;
    open.start();
    while (open.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return IDOK;
  };

  CSearchProgressDlg dialog(nullptr, kCommandKeywordSearch, &m_doc);
  dialog.RunModal();

  EXPECT_EQ(m_doc.Rows().GetCount(), 3);
  EXPECT_EQ(g_nDisplayedItems, DisplayedItemLimit());
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text, Utf8(DisplayLimitMessage(99997)));
}

TEST_F(ProgressDialogTest, DialogGoneMidSearchStopsAndWaitsForItsCommand) {
  m_scratch.Write("files/a.txt", "key\n");
  HoldOpen::name = "/a.txt";
  platform::BinaryFile::SetOpenFunction(&HoldOpen::Open);

  auto* dialog = new CSearchProgressDlg(nullptr, kCommandKeywordSearch, &m_doc);
  const platform::StopToken stop = dialog->Token();
  HoldOpen::stop = stop;
  dialog->show();
  for (int i = 0; i < 2000 && !HoldOpen::holding; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(HoldOpen::holding);
  delete dialog;  // returns only once the command has ended

  EXPECT_FALSE(HoldOpen::holding);
  EXPECT_TRUE(stop.StopRequested());
  QCoreApplication::processEvents();  // a late wake finds no dialog
  EXPECT_EQ(m_doc.Rows().GetCount(), 0);
}

}  // namespace
}  // namespace searchtest
