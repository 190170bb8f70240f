#include "engine/ParallelSearch.h"

#include <algorithm>
#include <new>

#include "engine/ResultCode.h"
#include "engine/Searcher.h"
#include "platform/BinaryFile.h"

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

// Adds the records of one block of a text, placed by the lines and bytes
// before the block.
class BlockRecordSink : public ResultSink {
 public:
  BlockRecordSink(std::vector<HitRecord>& out, const FileReader::Block& block)
      : m_out(out), m_lines(block.linesBefore), m_offset(static_cast<std::uint32_t>(block.offset)) {}
  int Results(const HitRecord* records, std::uint32_t count, const unsigned char*) override {
    try {
      for (std::uint32_t i = 0; i < count; ++i) {
        HitRecord r = records[i];
        r.line += m_lines;
        // Offsets wrap past 4 GiB; the rows use only their differences.
        for (std::uint32_t* at : {&r.matchStart, &r.matchEnd, &r.lineStart, &r.wordStart, &r.wordEnd, &r.hitWordStart})
          *at += m_offset;
        m_out.push_back(r);
      }
    } catch (const std::bad_alloc&) {
      return kZorbNoMemory;
    }
    return kZorbOk;
  }

 private:
  std::vector<HitRecord>& m_out;
  std::uint32_t m_lines, m_offset;
};

}  // namespace

// A large file is searched in blocks that end at a line start, so that
// memory does not grow with the file. Plain keyword searches keep no state
// from one line to the next (a match never crosses a line break): each block
// is a text of its own. The parsers of the file kinds carry state across
// lines: the searcher carries it from block to block (Searcher::SearchBlock).
// Regular expressions are matched on a whole text, so a parser search with
// them reads its files whole.
bool ParallelSearch::SearchesInBlocks(const CompiledConditions& conditions) {
  const char* mode = conditions.Mode();
  if (mode[0] == '0') return mode[1] == '0';
  return conditions.Regexes() == nullptr;
}

bool ParallelSearch::CarriesState(const CompiledConditions& conditions) {
  return conditions.Mode()[0] != '0' && SearchesInBlocks(conditions);
}

namespace {

// One worker's searcher and read buffer.
class FileSearcher {
 public:
  FileSearcher(const CompiledConditions& conditions, const platform::StopToken& stop,
               platform::EncodingChoice encoding, std::size_t blockBytes)
      : m_searcher(conditions), m_reader(encoding), m_stop(stop),
        m_inBlocks(ParallelSearch::SearchesInBlocks(conditions)),
        m_carries(ParallelSearch::CarriesState(conditions)) {
    if (blockBytes) m_reader.SetBlockBytes(blockBytes);
    m_reader.SetPlaceholder(conditions.Placeholder());
  }

  void SetFolder(int folder, const std::string& path) { m_reader.SetFolder(folder, path); }

  void Search(const ParallelSearch::Listed& file, FileOutcome& outcome) {
    const std::string& path = file.path;
    outcome.records.clear();
    const FileReader::BlockSearch each = [&](const FileReader::Block& block) {
      if (block.offset == 0) outcome.records.clear();  // the file is read again from its start
      if (m_carries) {
        RecordSink sink(outcome.records);
        return m_searcher.SearchBlock(block.text, static_cast<std::uint32_t>(block.length), block.offset, block.last,
                                      m_stop, sink);
      }
      BlockRecordSink sink(outcome.records, block);
      // The reader keeps a block within the engine's 32-bit offsets.
      return m_searcher.Search(block.text, static_cast<std::uint32_t>(block.length), m_stop, sink);
    };
    outcome.rc = m_reader.Read(path.c_str(), &outcome.verdict, m_inBlocks ? &each : nullptr,
                               file.size == ParallelSearch::kUnknownSize ? nullptr : &file.size);
    outcome.size = m_reader.FileSize();
    if (outcome.rc == kZorbOk && outcome.verdict == FileVerdict::Text && m_reader.Bytes()) {
      RecordSink sink(outcome.records);
      outcome.rc = m_searcher.Search(m_reader.Bytes(), m_reader.Length(), m_stop, sink);
    }
    if (outcome.rc != kZorbOk) outcome.records.clear();
  }

 private:
  Searcher m_searcher;
  FileReader m_reader;
  const platform::StopToken& m_stop;
  bool m_inBlocks;
  bool m_carries;  // the blocks are one text to the searcher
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
      m_encoding(encoding),
      // Wide enough that the workers seldom wait for the commit, and each
      // wake-up of the committing thread takes many files.
      m_window(64 * static_cast<std::size_t>(m_threads)),
      m_slots(m_window),
      m_ready(m_window, 0) {}

ParallelSearch::~ParallelSearch() {
  Finish();
  platform::BinaryFile::Close(m_folder);
}

FileOutcome ParallelSearch::SearchOne(const std::string& path) {
  FileOutcome outcome;
  FileSearcher searcher(m_conditions, m_stop, m_encoding, m_blockBytes);
  searcher.SetFolder(m_folder, m_folderPath);
  searcher.Search(Listed{path, kUnknownSize}, outcome);
  return outcome;
}

void ParallelSearch::Run(const std::vector<std::string>& paths, const Start& start, const Commit& commit) {
  try {
    for (const std::string& path : paths) Add(path);
    End();
    CommitAll(start, commit);
  } catch (...) {
    // A callback threw, or a worker could not be started: the workers that
    // run must still be joined before the error goes on.
    Finish();
    throw;
  }
  Finish();
}

void ParallelSearch::SetWindow(std::size_t files) {
  m_window = std::max<std::size_t>(files, 2);
  m_slots.assign(m_window, FileOutcome{});
  m_ready.assign(m_window, 0);
}

void ParallelSearch::SetFolder(const std::string& path) {
  if (m_folder >= 0) platform::BinaryFile::Close(m_folder);
  m_folder = platform::BinaryFile::OpenFolder(path.c_str());
  m_folderPath = m_folder >= 0 ? path : std::string();
}

void ParallelSearch::Add(std::string path, std::uint64_t size) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paths.push_back(Listed{std::move(path), size});
    if (m_workersWaiting) m_workReady.notify_one();
  }
  // The workers start with the first file; one worker searches on the calling thread.
  if (m_threads > 1 && m_workers.empty()) {
    m_workers.reserve(m_threads);
    for (unsigned t = 0; t < m_threads; ++t) m_workers.emplace_back([this] { Work(); });
  }
}

void ParallelSearch::End() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_ended = true;
  m_workReady.notify_all();
}

bool ParallelSearch::CommitReady(const Start& start, const Commit& commit) {
  return CommitFiles(false, start, commit);
}

bool ParallelSearch::CommitAll(const Start& start, const Commit& commit) {
  return CommitFiles(true, start, commit);
}

void ParallelSearch::Work() {
  try {
    FileSearcher searcher(m_conditions, m_stop, m_encoding, m_blockBytes);
    searcher.SetFolder(m_folder, m_folderPath);
    FileOutcome outcome;
    bool holding = false;  // outcome is that of file `index`, to be handed in
    std::size_t index = 0;
    for (;;) {
      const Listed* path;
      {
        // One lock per file: the outcome in, the next file out.
        std::unique_lock<std::mutex> lock(m_mutex);
        if (holding) {
          std::swap(m_slots[index % m_window], outcome);
          m_ready[index % m_window] = 1;
          if (m_committerWaiting && RunReady()) m_outcomeReady.notify_one();
        }
        ++m_workersWaiting;
        m_workReady.wait(lock, [&] {
          return m_over || (m_next < m_paths.size() && m_next < m_committed + m_window) ||
                 (m_ended && m_next >= m_paths.size());
        });
        --m_workersWaiting;
        if (m_over || m_next >= m_paths.size()) return;
        index = m_next++;
        path = &m_paths[index];
      }
      searcher.Search(*path, outcome);
      holding = true;
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_workerError) m_workerError = std::current_exception();
    m_over = true;
    m_workReady.notify_all();
    m_outcomeReady.notify_all();
  }
}

bool ParallelSearch::CommitFiles(bool wait, const Start& start, const Commit& commit) {
  if (m_threads <= 1) {
    // One worker: each file is started, read, searched and committed in turn.
    if (!wait) return true;
    FileSearcher searcher(m_conditions, m_stop, m_encoding, m_blockBytes);
    searcher.SetFolder(m_folder, m_folderPath);
    FileOutcome outcome;
    for (; m_committed < m_paths.size(); ++m_committed) {
      const std::size_t i = m_committed;
      if (!start(i)) return false;
      searcher.Search(m_paths[i], outcome);
      if (!commit(i, outcome)) return false;
    }
    return true;
  }

  FileOutcome outcome;
  for (;;) {
    const std::size_t i = m_committed;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (m_workerError) std::rethrow_exception(m_workerError);
      if (m_over || i >= m_paths.size()) return !m_over;
      if (!wait && (!m_ready[i % m_window] || (!m_ended && m_paths.size() < i + m_window))) return true;
    }
    if (!start(i)) {
      Finish();
      return false;
    }
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (!m_ready[i % m_window] && !m_workerError) {
        // Waits for a run of files at once: one wake-up for several files.
        const std::size_t last = m_ended ? m_paths.size() - 1 : i;
        m_waitFrom = i;
        m_waitTo = std::min({i + m_window / 2 - 1, last});
        m_committerWaiting = true;
        m_outcomeReady.wait(lock, [&] { return RunReady() || m_workerError; });
        m_committerWaiting = false;
      }
      if (!m_ready[i % m_window]) std::rethrow_exception(m_workerError);
      std::swap(outcome, m_slots[i % m_window]);
      m_ready[i % m_window] = 0;
    }
    const bool goOn = commit(i, outcome);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_committed = i + 1;
      if (!goOn) {
        m_over = true;
        m_workReady.notify_all();
      } else if (m_workersWaiting && m_next + m_window / 4 <= m_committed + m_window) {
        // Places in the window came free: woken once a quarter of it is
        // free rather than at every commit, for fewer switches.
        m_workReady.notify_all();
      }
    }
    if (!goOn) {
      Finish();
      return false;
    }
  }
}

bool ParallelSearch::RunReady() const {
  for (std::size_t k = m_waitFrom; k <= m_waitTo; ++k)
    if (!m_ready[k % m_window]) return false;
  return true;
}

void ParallelSearch::Finish() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_over = true;
    m_workReady.notify_all();
    m_outcomeReady.notify_all();
  }
  for (std::thread& w : m_workers)
    if (w.joinable()) w.join();
}
