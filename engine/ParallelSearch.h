#pragma once
// Searches a list of files with several workers, each with its own searcher,
// and hands the results back file by file in list order on the calling
// thread, so that what is committed is the same whatever the worker count.
// The list may still grow while its first files are searched.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/CompiledConditions.h"
#include "engine/reading/FileReader.h"
#include "engine/Records.h"
#include "platform/StopToken.h"
#include "platform/TextEncoding.h"

// What searching one file gave.
struct FileOutcome {
  int rc = 0;  // a result code: 0, or why the file gave no results
  FileVerdict verdict = FileVerdict::Text;  // with rc 0: whether it was searched at all
  std::vector<HitRecord> records;
  std::uint64_t size = 0;  // of the file as it was read (0: empty, or not read)
};

class ParallelSearch {
 public:
  using Start = std::function<bool(std::size_t)>;
  using Commit = std::function<bool(std::size_t, FileOutcome&)>;

  // threads 0: one worker per core. Files are read in the encoding the choice gives them.
  ParallelSearch(const CompiledConditions& conditions, unsigned threads, platform::StopToken stop,
                 platform::EncodingChoice encoding);
  ParallelSearch(const ParallelSearch&) = delete;
  ParallelSearch& operator=(const ParallelSearch&) = delete;
  // Ends the search and joins its workers.
  ~ParallelSearch();

  // Workers this search runs (1: everything on the calling thread).
  unsigned Threads() const { return m_threads; }

  // Searches paths (file-system bytes) in order. On the calling thread, for
  // index 0, 1, 2, ...: start(index) before the file's outcome is awaited
  // (with one worker: before the file is read), then commit(index, outcome).
  // Either returns false to end the search there; files not yet committed
  // then count for nothing. Whatever ends the run, every worker has ended
  // when it returns; what a callback threw, or a worker that could not be
  // started (std::system_error) or ran out of memory, is thrown on from there.
  void Run(const std::vector<std::string>& paths, const Start& start, const Commit& commit);

  // The same for a list that is still being made, all on the calling thread:
  // Add each file as it is listed (workers start on it at once), CommitReady
  // between additions, End when the list is complete, then CommitAll. Both
  // commit as Run does and return false once a callback ended the search;
  // what Run throws they throw too, and the workers are joined at the latest
  // when the search object goes.
  // size: the listing's (saves asking each file), or kUnknownSize.
  static constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};
  void Add(std::string path, std::uint64_t size = kUnknownSize);
  // The listed folder: paths below it are opened from it. Before the first Add.
  void SetFolder(const std::string& path);
  struct Listed {
    std::string path;
    std::uint64_t size;
  };
  void End();
  // Commits only what is ready now, and only while the files listed after it
  // keep the workers busy: with a short list nothing is committed before End,
  // so a small search commits exactly as Run would.
  bool CommitReady(const Start& start, const Commit& commit);
  bool CommitAll(const Start& start, const Commit& commit);

  // Reads and searches one file on the calling thread (a retry after the
  // file could not be opened).
  FileOutcome SearchOne(const std::string& path);

  static unsigned DefaultThreads();

  // Whether files larger than a block are searched block by block rather
  // than whole: every search but one with both a language parser and
  // regular expressions.
  static bool SearchesInBlocks(const CompiledConditions& conditions);
  // Whether the blocks are one text to the scan, its state carried from
  // block to block (a language parser), rather than each a text of its own.
  static bool CarriesState(const CompiledConditions& conditions);
  // The block size of the workers' reading (tests make it small; 0: the default).
  void SetBlockBytes(std::size_t bytes) { m_blockBytes = bytes; }
  // How many files the workers may be ahead of the commit (tests make it
  // small). Before the first Add.
  void SetWindow(std::size_t files);

 private:
  bool CommitFiles(bool wait, const Start& start, const Commit& commit);
  void Work();
  // Ends the run for everyone and joins the workers.
  void Finish();

  const CompiledConditions& m_conditions;
  unsigned m_threads;
  platform::StopToken m_stop;
  platform::EncodingChoice m_encoding;
  std::size_t m_blockBytes = 0;
  int m_folder = -1;  // open for the whole search; read by every worker
  std::string m_folderPath;

  // Workers take files in order but stay at most `window` files ahead of the
  // commit, so memory does not grow with the tree. All guarded by m_mutex,
  // but for m_workers (the calling thread's).
  std::size_t m_window;
  std::deque<Listed> m_paths;  // element references stay valid as it grows
  std::vector<FileOutcome> m_slots;
  std::vector<char> m_ready;
  std::size_t m_next = 0, m_committed = 0;
  bool m_ended = false, m_over = false;
  std::exception_ptr m_workerError;  // the first thing a worker threw
  std::mutex m_mutex;
  // Woken only when someone waits: a file or a place in the window for the
  // workers, the awaited outcome for the calling thread.
  std::condition_variable m_workReady, m_outcomeReady;
  unsigned m_workersWaiting = 0;
  bool m_committerWaiting = false;
  std::size_t m_waitFrom = 0, m_waitTo = 0;  // the files the calling thread waits for
  bool RunReady() const;  // all of them are ready; m_mutex held
  std::vector<std::thread> m_workers;
};
