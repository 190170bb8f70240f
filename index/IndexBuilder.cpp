#include "index/IndexBuilder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <unordered_map>

#include "engine/FileReader.h"
#include "engine/ParallelSearch.h"
#include "index/FileStamp.h"
#include "index/GramExtractor.h"
#include "index/IndexStore.h"
#include "index/PostingList.h"

namespace {

// A file's times this close to its reading may still change within the
// same tick of the clock: such a file is read again next time.
constexpr std::int64_t kRacyNanoseconds = 2'000'000'000;

std::int64_t NowNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

struct ReadResult {
  IndexedKind kind = IndexedKind::Unknown;
  FileStamp stamp;
  std::vector<std::uint32_t> grams;
  std::uint64_t bytes = 0;
};

// One worker's tools, kept from file to file.
struct Reader {
  explicit Reader(platform::EncodingChoice encoding) : file(encoding) {}
  FileReader file;
  GramExtractor grams;

  ReadResult Read(int rootFd, const std::string& fsRoot, const std::string& relative) {
    ReadResult r;
    FileStamp before, after;
    if (!FileStamp::OfAt(rootFd, relative.c_str(), &before)) return r;
    const std::string path = fsRoot + "/" + relative;
    FileVerdict verdict = FileVerdict::Unreadable;
    FileReader::BlockSearch blocks = [this](const FileReader::Block& b) {
      grams.Add(b.text, b.length);
      return 0;
    };
    const int rc = file.Read(path.c_str(), &verdict, &blocks);
    if (rc == 0 && verdict == FileVerdict::Text && file.Bytes()) grams.Add(file.Bytes(), file.Length());
    r.grams = grams.Take();
    r.bytes = file.FileSize();
    if (!FileStamp::OfAt(rootFd, relative.c_str(), &after) || !(after == before)) return ReadResult{};
    r.stamp = before;
    if (rc != 0 || verdict == FileVerdict::Unreadable) {
      r.kind = IndexedKind::Unknown;
      r.grams.clear();
    } else if (verdict == FileVerdict::NotText) {
      r.kind = IndexedKind::NotText;
      r.grams.clear();
    } else {
      r.kind = IndexedKind::Text;
    }
    const std::int64_t now = NowNanoseconds();
    if (now - before.mtime < kRacyNanoseconds) r.stamp.mtime = -1;
    return r;
  }
};

// The posting lists of the files read since the last segment was written.
class Segment {
 public:
  void Add(std::uint32_t id, const std::vector<std::uint32_t>& grams) {
    for (std::uint32_t g : grams) {
      auto [it, fresh] = m_lists.try_emplace(g);
      const std::size_t before = it->second.Bytes().size();
      it->second.Append(id);
      m_bytes += it->second.Bytes().size() - before + (fresh ? 64 : 0);
    }
  }
  std::size_t Bytes() const { return m_bytes; }
  bool Empty() const { return m_lists.empty(); }
  bool Write(IndexStore& store, std::uint32_t segment) {
    std::vector<std::uint32_t> keys;
    keys.reserve(m_lists.size());
    for (const auto& [g, list] : m_lists) keys.push_back(g);
    std::sort(keys.begin(), keys.end());
    for (std::uint32_t g : keys)
      if (!store.InsertGram(g, segment, m_lists[g].Bytes())) return false;
    m_lists.clear();
    m_bytes = 0;
    return true;
  }

 private:
  std::unordered_map<std::uint32_t, PostingList> m_lists;
  std::size_t m_bytes = 0;
};

std::uint32_t MetaNumber(IndexStore& store, const char* key) {
  const std::string v = store.Meta(key);
  return v.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(v));
}

}  // namespace

IndexBuilder::IndexBuilder(platform::EncodingChoice encoding, unsigned threads, std::size_t memoryBytes)
    : m_encoding(encoding),
      m_threads(threads ? threads : ParallelSearch::DefaultThreads()),
      m_memoryBytes(memoryBytes) {}

IndexBuilder::Outcome IndexBuilder::Update(IndexStore& store, const std::string& fsRoot,
                                           const std::vector<std::string>& paths, const platform::StopToken& stop,
                                           const std::function<void(const Counts&)>& progress) {
  m_counts = Counts{};
  m_counts.listed = paths.size();
  const int rootFd = ::open(fsRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rootFd < 0) {
    m_error = "cannot open the folder";
    return Outcome::Failed;
  }
  struct CloseFd {
    int fd;
    ~CloseFd() { ::close(fd); }
  } closeRoot{rootFd};

  if (!store.Begin(true)) {
    m_error = store.Error();
    return Outcome::Failed;
  }
  auto fail = [&]() {
    m_error = store.Error();
    store.Rollback();
    return Outcome::Failed;
  };

  // What the index holds now, by path.
  std::unordered_map<std::string, IndexedFile> known;
  if (!store.ForEachFile([&](IndexedFile&& f) {
        std::string key = f.path;
        known.emplace(std::move(key), std::move(f));
      }))
    return fail();

  // Which listed files must be read: those not known with the same stamp.
  std::vector<std::size_t> toRead;
  std::unordered_map<std::string, IndexedFile>::iterator it;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (stop.StopRequested()) {
      store.Rollback();
      return Outcome::Stopped;
    }
    it = known.find(paths[i]);
    if (it != known.end()) {
      FileStamp now;
      if (it->second.stamp.Known() && FileStamp::OfAt(rootFd, paths[i].c_str(), &now) && now == it->second.stamp) {
        known.erase(it);  // kept as it is
        continue;
      }
      if (!store.DeleteFile(it->second.id)) return fail();
      ++m_counts.dropped;
      known.erase(it);
    }
    toRead.push_back(i);
  }
  // What is left was not listed again.
  for (const auto& [path, f] : known) {
    if (!store.DeleteFile(f.id)) return fail();
    ++m_counts.dropped;
  }
  known.clear();
  m_counts.toRead = toRead.size();
  if (progress) progress(m_counts);

  std::uint32_t nextId = MetaNumber(store, "next_id");
  std::uint32_t nextSegment = MetaNumber(store, "next_segment");
  if (nextId == 0) nextId = 1;
  Segment segment;

  // Files are read in chunks by the workers and added in listing order, so
  // each posting list grows in ascending ids.
  const std::size_t chunk = 256;
  std::vector<ReadResult> results(chunk);
  std::vector<std::unique_ptr<Reader>> readers;
  for (unsigned t = 0; t < m_threads; ++t) readers.push_back(std::make_unique<Reader>(m_encoding));
  for (auto& r : readers) r->file.SetFolder(rootFd, fsRoot);
  auto lastReport = std::chrono::steady_clock::now();
  for (std::size_t from = 0; from < toRead.size(); from += chunk) {
    if (stop.StopRequested()) {
      store.Rollback();
      return Outcome::Stopped;
    }
    const std::size_t n = std::min(chunk, toRead.size() - from);
    std::atomic<std::size_t> next{0};
    auto work = [&](Reader& reader) {
      for (std::size_t k; (k = next.fetch_add(1)) < n && !stop.StopRequested();)
        results[k] = reader.Read(rootFd, fsRoot, paths[toRead[from + k]]);
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < m_threads && n > 1; ++t) workers.emplace_back(work, std::ref(*readers[t]));
    work(*readers[0]);
    for (auto& w : workers) w.join();
    if (stop.StopRequested()) {
      store.Rollback();
      return Outcome::Stopped;
    }
    for (std::size_t k = 0; k < n; ++k) {
      ReadResult& r = results[k];
      IndexedFile f;
      f.id = nextId++;
      f.path = paths[toRead[from + k]];
      f.stamp = r.stamp;
      f.kind = r.kind;
      if (!store.InsertFile(f)) return fail();
      if (r.kind == IndexedKind::Text) segment.Add(f.id, r.grams);
      m_counts.bytesRead += r.bytes;
      r = ReadResult{};
    }
    m_counts.read += n;
    if (segment.Bytes() >= m_memoryBytes) {
      if (!segment.Write(store, nextSegment++)) return fail();
    }
    const auto now = std::chrono::steady_clock::now();
    if (progress && now - lastReport > std::chrono::milliseconds(200)) {
      lastReport = now;
      progress(m_counts);
    }
  }
  if (!segment.Empty() && !segment.Write(store, nextSegment++)) return fail();
  if (!store.SetMeta("next_id", std::to_string(nextId)) ||
      !store.SetMeta("next_segment", std::to_string(nextSegment)) ||
      !store.SetMeta("updated", std::to_string(NowNanoseconds() / 1000000000)))
    return fail();
  if (stop.StopRequested()) {
    store.Rollback();
    return Outcome::Stopped;
  }
  if (!store.Commit()) return fail();
  if (progress) progress(m_counts);
  return Outcome::Done;
}
