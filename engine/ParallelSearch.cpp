#include "engine/ParallelSearch.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "engine/FileText.h"
#include "engine/ResultCode.h"
#include "engine/Searcher.h"

namespace {

// Keeps the records of one text.
class RecordSink : public ResultSink {
 public:
  explicit RecordSink(std::vector<HitRecord>& out) : m_out(out) {}
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char*) override {
    try {
      m_out.assign(records, records + count);
    } catch (const std::bad_alloc&) {
      return kZorbNoMemory;
    }
    return kZorbOk;
  }

 private:
  std::vector<HitRecord>& m_out;
};

// One worker's searcher and read buffer.
class FileSearcher {
 public:
  FileSearcher(const CompiledConditions& conditions, const platform::StopToken& stop,
               platform::EncodingChoice encoding)
      : m_searcher(conditions), m_stop(stop), m_encoding(encoding) {}

  void Search(const std::string& path, FileOutcome& outcome) {
    outcome.records.clear();
    outcome.rc = ReadSearchFile(path.c_str(), m_text, m_encoding);
    if (outcome.rc == kZorbOk) {
      RecordSink sink(outcome.records);
      outcome.rc = m_searcher.Search(m_text.Bytes(), m_text.Length(), m_stop, sink);
    }
    m_text.Release();
  }

 private:
  Searcher m_searcher;
  FileText m_text;
  const platform::StopToken& m_stop;
  platform::EncodingChoice m_encoding;
};

}  // namespace

unsigned ParallelSearch::DefaultThreads() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

ParallelSearch::ParallelSearch(const CompiledConditions& conditions, unsigned threads,
                               platform::StopToken stop, platform::EncodingChoice encoding)
    : m_conditions(conditions),
      m_threads(threads == 0 ? DefaultThreads() : threads),
      m_stop(std::move(stop)),
      m_encoding(encoding) {}

FileOutcome ParallelSearch::SearchOne(const std::string& path) {
  FileOutcome outcome;
  FileSearcher(m_conditions, m_stop, m_encoding).Search(path, outcome);
  return outcome;
}

void ParallelSearch::Run(const std::vector<std::string>& paths, const std::function<bool(std::size_t)>& start,
                         const std::function<bool(std::size_t, FileOutcome&)>& commit) {
  const std::size_t count = paths.size();
  if (m_threads <= 1 || count <= 1) {
    FileSearcher searcher(m_conditions, m_stop, m_encoding);
    FileOutcome outcome;
    for (std::size_t i = 0; i < count; ++i) {
      if (!start(i)) return;
      searcher.Search(paths[i], outcome);
      if (!commit(i, outcome)) return;
    }
    return;
  }

  // Workers take files in order but stay at most `window` files ahead of
  // the commit, so memory does not grow with the tree.
  const std::size_t window = 8 * static_cast<std::size_t>(m_threads);
  std::vector<FileOutcome> slots(window);
  std::vector<char> ready(window, 0);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0, committed = 0;
  bool over = false;
  std::exception_ptr workerError;  // the first thing a worker threw; guarded by mutex

  auto work = [&] {
    try {
      FileSearcher searcher(m_conditions, m_stop, m_encoding);
      FileOutcome outcome;
      for (;;) {
        std::size_t index;
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return over || next >= count || next < committed + window; });
          if (over || next >= count) return;
          index = next++;
        }
        searcher.Search(paths[index], outcome);
        std::lock_guard<std::mutex> lock(mutex);
        std::swap(slots[index % window], outcome);
        ready[index % window] = 1;
        changed.notify_all();
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      if (!workerError) workerError = std::current_exception();
      over = true;
      changed.notify_all();
    }
  };
  // Ends the run for everyone; the workers still waiting leave.
  auto finish = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    over = true;
    changed.notify_all();
  };

  std::vector<std::thread> workers;
  workers.reserve(m_threads);
  try {
    for (unsigned t = 0; t < m_threads; ++t) workers.emplace_back(work);

    FileOutcome outcome;
    for (std::size_t i = 0; i < count; ++i) {
      if (!start(i)) break;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return ready[i % window] != 0 || workerError; });
        if (!ready[i % window]) break;  // a worker failed: rethrown below
        std::swap(outcome, slots[i % window]);
        ready[i % window] = 0;
      }
      const bool goOn = commit(i, outcome);
      {
        std::lock_guard<std::mutex> lock(mutex);
        committed = i + 1;
        if (!goOn) over = true;
        changed.notify_all();
      }
      if (!goOn) break;
    }
  } catch (...) {
    // A callback threw, or a worker could not be started: the workers that
    // run must still be joined before the error goes on.
    finish();
    for (std::thread& w : workers) w.join();
    throw;
  }
  finish();
  for (std::thread& w : workers) w.join();
  if (workerError) std::rethrow_exception(workerError);
}
