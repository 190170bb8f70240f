#pragma once
// Searches a list of files with several workers, each with its own searcher,
// and hands the results back file by file in list order on the calling
// thread, so that what is committed is the same whatever the worker count.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/CompiledConditions.h"
#include "engine/Records.h"
#include "platform/StopToken.h"
#include "platform/TextEncoding.h"

// What searching one file gave.
struct FileOutcome {
  int rc = 0;  // a result code: 0, or why the file gave no results
  std::vector<HitRecord> records;
};

class ParallelSearch {
 public:
  // threads 0: one worker per core. Files are read in the encoding the choice gives them.
  ParallelSearch(const CompiledConditions& conditions, unsigned threads, platform::StopToken stop,
                 platform::EncodingChoice encoding);

  // Workers this search runs (1: everything on the calling thread).
  unsigned Threads() const { return m_threads; }

  // Searches paths (file-system bytes) in order. On the calling thread, for
  // index 0, 1, 2, ...: start(index) before the file's outcome is awaited
  // (with one worker: before the file is read), then commit(index, outcome).
  // Either returns false to end the search there; files not yet committed
  // then count for nothing. Whatever ends the run, every worker has ended
  // when it returns; what a callback threw, or a worker that could not be
  // started (std::system_error) or ran out of memory, is thrown on from there.
  void Run(const std::vector<std::string>& paths, const std::function<bool(std::size_t)>& start,
           const std::function<bool(std::size_t, FileOutcome&)>& commit);

  // Reads and searches one file on the calling thread (a retry after the
  // file could not be opened).
  FileOutcome SearchOne(const std::string& path);

  static unsigned DefaultThreads();

 private:
  const CompiledConditions& m_conditions;
  unsigned m_threads;
  platform::StopToken m_stop;
  platform::EncodingChoice m_encoding;
};
