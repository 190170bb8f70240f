#pragma once
// Where a command thread meets a display that lives on another thread. The
// worker's reports, rows and questions queue here; the display's thread is
// woken through a post function (which must only post, never wait) and takes
// them in the order they were made. The display owns the channel and joins
// the worker's thread before the channel goes, so the worker's plain pointer
// to it stays good to the end. The worker waits for the display only while a
// question is open. Once the display has detached, the worker's reports go
// nowhere, its rows are refused and its questions are printed and cancelled.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "search/CommandReporter.h"

class ProgressChannel : public CommandReporter {
 public:
  explicit ProgressChannel(std::function<void()> wake);

  // The worker's side.
  bool IsAlive() const override;
  ProgressFields& Fields() override { return m_workerFields; }
  void Refresh() override;
  void Finished() override;
  void FileSkipped(const std::string& fileSystemPath, SkipReason reason) override;
  bool CommitRows(CSearchListDoc& document, Rows rows) override;
  int Ask(const std::string& text, unsigned style) override;

  // The display's side.
  struct Batch {
    CSearchListDoc* document;
    Rows rows;
  };
  struct Question {
    std::string text;  // CP932
    unsigned style;
  };
  struct Delivery {
    std::vector<Batch> batches;            // in the order they were committed
    std::optional<ProgressFields> fields;  // the latest report, when there is a new one
    std::vector<SkippedFile> skipped;
    std::optional<Question> question;  // the worker waits for Answer
    bool finished = false;             // nothing follows
  };
  // What was queued since the last call; the next report wakes again.
  Delivery Take();
  // A question or the end is waiting, to be shown without delay.
  bool Urgent() const;
  void Answer(int answer);
  // Adds the batches to their documents, on the display's thread. At the
  // first refusal (its reason shown by the document) that batch and every
  // later one are dropped and the worker's next commit ends its search.
  void InsertBatches(std::vector<Batch> batches);
  // The display is going: no more wakes, an open question is cancelled.
  void Detach();

 private:
  // Called with m_lock held.
  void WakeLocked();

  ProgressFields m_workerFields;  // the worker's only

  mutable std::mutex m_lock;  // guards everything below
  std::condition_variable m_answered;
  std::function<void()> m_wake;
  bool m_wakePending = false;
  bool m_detached = false;
  bool m_refused = false;
  Delivery m_queued;
  std::optional<int> m_answer;
};
