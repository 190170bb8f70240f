// A command thread reporting through a ProgressChannel to a display that
// runs on the test's own thread, the way the progress dialog does.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <optional>
#include <mutex>
#include <set>
#include <thread>

#include "model/CKeyListDoc.h"
#include "platform/BinaryFile.h"
#include "search/CCommandThread.h"
#include "search/ProgressChannel.h"
#include "SearchTestSupport.h"

namespace searchtest {
namespace {

// The display's thread: woken by the channel, takes what is queued and
// applies it as the progress dialog does.
class Display {
 public:
  Display() : m_channel(std::make_shared<ProgressChannel>([this] { Wake(); })) {}

  ProgressChannel& Channel() { return *m_channel; }

  // Serves the channel until the command says it is finished. onQuestion
  // gives the answer, or nothing to detach instead of answering.
  void Serve(const std::function<std::optional<int>(const ProgressChannel::Question&)>& onQuestion) {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(m_lock);
        m_woken.wait(lock, [this] { return m_wakes > 0; });
        m_wakes = 0;
      }
      ProgressChannel::Delivery d = m_channel->Take();
      m_channel->InsertBatches(std::move(d.batches));
      if (d.fields) statuses.push_back(Utf8(d.fields->m_strStatus));
      if (d.question) {
        questions.push_back(Utf8(d.question->text));
        std::optional<int> answer = onQuestion(*d.question);
        if (!answer) {
          m_channel->Detach();
          return;
        }
        m_channel->Answer(*answer);
      }
      if (d.finished) return;
    }
  }

  std::vector<std::string> statuses, questions;

 private:
  void Wake() {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_wakes;
    m_woken.notify_one();
  }

  std::mutex m_lock;
  std::condition_variable m_woken;
  int m_wakes = 0;
  std::shared_ptr<ProgressChannel> m_channel;
};

// Notes the thread of every change of the rows.
struct ThreadRecorder : CResultRows::Observer {
  std::set<std::thread::id> threads;
  void RowsAboutToBeInserted(int, int) override { threads.insert(std::this_thread::get_id()); }
  void RowsInserted() override { threads.insert(std::this_thread::get_id()); }
  void RowsAboutToBeRemoved(int, int) override {}
  void RowsRemoved() override {}
  void RowsAboutToBeReordered() override {}
  void RowsReordered() override {}
};

// Refuses every open of locked.txt, which the listing has already taken.
struct LockedAfterListing {
  static inline std::atomic<int> opens{0};
  static int Open(const char* path) {
    std::string p = path;
    if (p.size() >= 11 && p.compare(p.size() - 11, 11, "/locked.txt") == 0 && ++opens > 0) return -1;
    return ::open(path, O_RDONLY | O_CLOEXEC);
  }
};

class ProgressChannelTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    m_scratch.Write("files/a.txt", "key 1\nkey 2\n");
    m_scratch.Write("files/b.txt", "key 3\n");
    m_scratch.Write("files/locked.txt", "key 4\n");
    m_doc.m_strFolder = Cp932(m_scratch.Path("files"));
    m_doc.m_strFileMask = "*.txt";
    auto cond = std::make_unique<CSearchCond>();
    cond->m_strKeyword = "key";
    m_doc.m_conditions.push_back(std::move(cond));
    m_doc.Rows().SetObserver(&m_observer);
    LockedAfterListing::opens = 0;
    platform::BinaryFile::SetOpenFunction(&LockedAfterListing::Open);
  }
  void TearDown() override {
    platform::BinaryFile::SetOpenFunction(nullptr);
    m_doc.Rows().SetObserver(nullptr);
    SearchTest::TearDown();
  }

  Scratch m_scratch;
  CKeyListDoc m_doc;
  ThreadRecorder m_observer;
};

TEST_F(ProgressChannelTest, RowsAndQuestionsReachTheDisplayOnItsOwnThread) {
  Display display;
  int asked = 0;
  std::thread worker = CCommandThread(kCommandKeywordSearch, &m_doc, &display.Channel()).Start();
  // Retry once, then Cancel: the worker waits for each answer.
  display.Serve([&](const ProgressChannel::Question& q) {
    EXPECT_EQ(q.style, unsigned(MB_RETRYCANCEL | MB_ICONEXCLAMATION));
    return ++asked == 1 ? IDRETRY : IDCANCEL;
  });
  worker.join();

  EXPECT_EQ(display.questions,
            std::vector<std::string>(2, "locked.txt を開くことができません。他のアプリケーションで使用されています。"));
  EXPECT_EQ(m_doc.Rows().GetCount(), 3);  // every file but the locked one
  EXPECT_EQ(m_observer.threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(display.statuses.back(), "ファイルを検索中(3/3)･･･");
  EXPECT_TRUE(m_messages.empty());  // nothing went around the display
}

TEST_F(ProgressChannelTest, DisplayGoneWhileAskingCancelsTheQuestionAndTheRest) {
  Display display;
  std::thread worker = CCommandThread(kCommandKeywordSearch, &m_doc, &display.Channel()).Start();
  display.Serve([](const ProgressChannel::Question&) { return std::nullopt; });
  const int rowsWhenGone = m_doc.Rows().GetCount();
  worker.join();  // the open question did not keep the worker waiting

  // Rows found after the display went are not delivered anywhere.
  EXPECT_EQ(m_doc.Rows().GetCount(), rowsWhenGone);
  EXPECT_FALSE(display.Channel().IsAlive());
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(ProgressChannelTest, RefusedBatchEndsTheSearch) {
  for (int i = 0; i < 5; ++i) m_scratch.Write("files/more" + std::to_string(i) + ".txt", "key\n");
  g_nDisplayedItems = DisplayedItemLimit() - 1;  // one row fits
  Display display;
  std::thread worker = CCommandThread(kCommandKeywordSearch, &m_doc, &display.Channel()).Start();
  display.Serve([](const ProgressChannel::Question&) { return IDCANCEL; });
  worker.join();

  EXPECT_EQ(m_doc.Rows().GetCount(), 1);
  // The limit's message, shown once where the rows were added.
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].text.rfind("現在開いているドキュメントの行数が表示制限 100000 行を超えたため", 0), 0u);
  g_nDisplayedItems = 0;
}

}  // namespace
}  // namespace searchtest
