/*
 * Passes progress from a worker thread to the thread that owns the documents, all under one mutex.
 * Worker calls queue fields, skipped files, row batches, a finished flag or a question into
 * m_queued. They wake the owner at most once until it calls Take, which hands everything over. Ask
 * blocks the worker until Answer or Detach. After Detach the owner is never woken and questions go
 * to stderr. After a refused insert, CommitRows returns false.
 */
#include "search/ProgressChannel.h"

#include "framework/MessageBox.h"

ProgressChannel::ProgressChannel(std::function<void()> wake) : m_wake(std::move(wake)) {}

void ProgressChannel::WakeLocked() {
  // m_wakePending stays set until Take, so the callback fires at most once per delivery.
  if (m_wakePending || m_detached || !m_wake) return;
  m_wakePending = true;
  m_wake();
}

bool ProgressChannel::IsAlive() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return !m_detached;
}

void ProgressChannel::Refresh() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_detached) return;
  // Only the latest fields matter, so this overwrites any earlier snapshot still queued.
  m_queued.fields = m_workerFields;
  WakeLocked();
}

void ProgressChannel::Finished() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_queued.finished = true;
  WakeLocked();
}

void ProgressChannel::FileSkipped(const std::string& fileSystemPath, SkipReason reason) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_detached) return;
  m_queued.skipped.push_back({fileSystemPath, reason});
  WakeLocked();
}

bool ProgressChannel::CommitRows(CSearchListDoc& document, Rows rows) {
  std::lock_guard<std::mutex> lock(m_lock);
  // False tells the worker to stop producing rows.
  if (m_detached || m_refused) return false;
  if (!rows.empty()) {
    m_queued.batches.push_back({&document, std::move(rows)});
    WakeLocked();
  }
  return true;
}

int ProgressChannel::Ask(const std::string& text, unsigned style) {
  std::unique_lock<std::mutex> lock(m_lock);
  if (!m_detached) {
    // Clears the previous answer so the wait cannot return it again.
    m_answer.reset();
    m_queued.question = Question{text, style};
    WakeLocked();
    // The predicate guards against spurious wakeups and also ends the wait on Detach.
    m_answered.wait(lock, [this] { return m_answer.has_value() || m_detached; });
    if (m_answer) return *m_answer;
  }
  // Nobody to ask: the message still must not vanish.
  lock.unlock();
  return StderrMessageResponder(text, style);
}

ProgressChannel::Delivery ProgressChannel::Take() {
  std::lock_guard<std::mutex> lock(m_lock);
  Delivery out = std::move(m_queued);
  // The moved-from member is reset to an empty delivery before the next use.
  m_queued = Delivery();
  m_wakePending = false;
  return out;
}

bool ProgressChannel::Urgent() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_queued.question.has_value() || m_queued.finished;
}

void ProgressChannel::Answer(int answer) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_answer = answer;
  m_answered.notify_all();
}

void ProgressChannel::InsertBatches(std::vector<Batch> batches) {
  for (Batch& batch : batches) {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      // Insertion runs without the lock, so workers are not held up. The first refusal skips this
      // batch and all later ones.
      if (m_refused) return;
    }
    if (!InsertRows(*batch.document, std::move(batch.rows))) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_refused = true;
    }
  }
}

void ProgressChannel::Detach() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_detached = true;
  // Dropping the callback ensures it is never called after detaching.
  m_wake = nullptr;
  m_answered.notify_all();
}
