/*
 * Updates a gram index for a folder inside one store transaction. Update loads the indexed files,
 * keeps those whose stamp still matches, deletes changed or unlisted ones, then has worker threads
 * read the rest in chunks of 256 while the main thread assigns ids in listing order and adds each
 * text file's grams to an in-memory Segment. The segment is written whenever its estimated size
 * reaches the memory budget and once more at the end, before counters and metadata are saved and
 * the transaction commits; a stop request or store failure rolls everything back.
 */
#include "index/IndexBuilder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <unordered_map>

#include "engine/ParallelSearch.h"
#include "engine/reading/FileReader.h"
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
  // Wall-clock time, the same epoch-based clock as file times, so it can be compared with a file's
  // mtime.
  return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Handed from a worker to the main thread; the default, kind Unknown with an unknown stamp, stands
// for a file that vanished or changed while read.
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
    // Stamps are taken before and after reading; if the first fails, the default result is
    // returned.
    if (!FileStamp::OfAt(rootFd, relative.c_str(), &before)) return r;
    const std::string path = fsRoot + "/" + relative;
    FileVerdict verdict = FileVerdict::Unreadable;
    // Text passed block by block goes straight into this worker's extractor.
    FileReader::BlockSearch blocks = [this](const FileReader::Block& b) {
      grams.Add(b.text, b.length);
      return 0;
    };
    const int rc = file.Read(path.c_str(), &verdict, &blocks);
    if (rc == 0 && verdict == FileVerdict::Text && file.Bytes()) grams.Add(file.Bytes(), file.Length());
    // Take runs on every path, so grams of an unreadable or non-text file never carry over into
    // the next file this worker reads.
    r.grams = grams.Take();
    r.bytes = file.FileSize();
    // A stamp that cannot be taken again or differs means the bytes read match no single stamp;
    // the file is still inserted, but with an unknown stamp, so the next update reads it again.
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
    // Example: a file modified 0.5 s before now gets mtime -1, its stamp is not Known, so it never
    // counts as unchanged and is read again next time.
    if (now - before.mtime < kRacyNanoseconds) r.stamp.mtime = -1;
    return r;
  }
};

// The posting lists of the files read since the last segment was written,
// found by gram in an open-addressing table (the hottest loop of a build).
class Segment {
 public:
  // Starts with 65536 slots, each marked empty by its list field.
  Segment() : m_slots(1u << 16, Slot{0, kEmpty}) {}
  void Add(std::uint32_t id, const std::vector<std::uint32_t>& grams) {
    // The table is far larger than the caches: the slot of a gram a few
    // places ahead is asked for while this one is added.
    constexpr std::size_t kAhead = 8;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = 0; i < grams.size(); ++i) {
      // The prefetch uses the same hash as Find, so it touches the first slot that gram will
      // probe.
      if (i + kAhead < grams.size()) __builtin_prefetch(&m_slots[(grams[i + kAhead] * 2654435761u) & mask]);
      PostingList& list = Find(grams[i]);
      const std::size_t before = list.Bytes().size();
      list.Append(id);
      // Only the growth of encoded lists is counted, for the memory estimate.
      m_bytes += list.Bytes().size() - before;
    }
  }
  // Estimate compared with the memory budget by Update: encoded list bytes, a fixed 48 bytes per
  // list and the slot table itself.
  std::size_t Bytes() const { return m_bytes + m_lists.size() * 48 + m_slots.size() * sizeof(Slot); }
  bool Empty() const { return m_lists.empty(); }
  bool Write(IndexStore& store, std::uint32_t segment) {
    std::vector<Slot> used;
    used.reserve(m_lists.size());
    for (const Slot& s : m_slots)
      if (s.list != kEmpty) used.push_back(s);
    // Lists are handed to the store in ascending gram order.
    std::sort(used.begin(), used.end(), [](const Slot& a, const Slot& b) { return a.gram < b.gram; });
    for (const Slot& s : used)
      if (!store.AddList(s.gram, segment, m_lists[s.list].Pack())) return false;
    // Memory is released and the table reset to 65536 empty slots only after the segment has been
    // ended.
    if (!store.EndSegment()) return false;
    m_lists.clear();
    m_lists.shrink_to_fit();
    m_slots.assign(1u << 16, Slot{0, kEmpty});
    m_bytes = 0;
    return true;
  }

 private:
  // Emptiness is read from the list field, not the gram, so gram 0 is an ordinary key.
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  struct Slot {
    std::uint32_t gram;
    std::uint32_t list;
  };
  PostingList& Find(std::uint32_t gram) {
    std::size_t mask = m_slots.size() - 1;
    std::size_t i = (gram * 2654435761u) & mask;
    while (m_slots[i].list != kEmpty) {
      if (m_slots[i].gram == gram) return m_lists[m_slots[i].list];
      i = (i + 1) & mask;
    }
    m_slots[i] = Slot{gram, static_cast<std::uint32_t>(m_lists.size())};
    m_lists.emplace_back();
    // The list index was taken before emplace_back, so it names the new list; after growing, Find
    // runs again to locate the gram's slot in the new table.
    if (m_lists.size() * 2 > m_slots.size()) {
      Grow();
      return Find(gram);
    }
    return m_lists.back();
  }
  void Grow() {
    // Rehashes every used slot into twice as many, with the same multiplicative hash and linear
    // probing.
    std::vector<Slot> bigger(m_slots.size() * 2, Slot{0, kEmpty});
    const std::size_t mask = bigger.size() - 1;
    for (const Slot& s : m_slots) {
      if (s.list == kEmpty) continue;
      std::size_t i = (s.gram * 2654435761u) & mask;
      while (bigger[i].list != kEmpty) i = (i + 1) & mask;
      bigger[i] = s;
    }
    m_slots.swap(bigger);
  }

  std::vector<Slot> m_slots;
  std::vector<PostingList> m_lists;  // by slot's list
  std::size_t m_bytes = 0;
};

std::uint32_t MetaNumber(IndexStore& store, const char* key) {
  const std::string v = store.Meta(key);
  // A missing key reads as 0; std::stoul throws on text that is not a number.
  return v.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(v));
}

}  // namespace

IndexBuilder::IndexBuilder(platform::EncodingChoice encoding, unsigned threads, std::size_t memoryBytes)
    : m_encoding(encoding),
      m_threads(threads ? threads : ParallelSearch::DefaultThreads()),
      m_memoryBytes(memoryBytes) {}

IndexBuilder::Outcome IndexBuilder::Update(IndexStore& store, const std::string& fsRoot,
                                           const std::vector<std::string>& paths, const platform::StopToken& stop,
                                           const std::function<void(const Counts&)>& progress,
                                           const std::vector<FileStamp>* listed) {
  m_counts = Counts{};
  m_counts.listed = paths.size();
  // Stamps are taken relative to this descriptor, and the readers are given it too.
  const int rootFd = ::open(fsRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rootFd < 0) {
    m_error = "cannot open the folder";
    return Outcome::Failed;
  }
  // Closes the folder on every return path.
  struct CloseFd {
    int fd;
    ~CloseFd() { ::close(fd); }
  } closeRoot{rootFd};

  // Everything below goes into this transaction; each store failure after it rolls back through
  // fail.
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
      // A known stamp from the listing saves a stat; otherwise the file is stamped now.
      const bool taken = listed && i < listed->size() && (*listed)[i].Known();
      if (taken) now = (*listed)[i];
      // Kept only when the indexed stamp is known and equals the current one; a stamp stored as
      // racy is never equal.
      if (it->second.stamp.Known() && (taken || FileStamp::OfAt(rootFd, paths[i].c_str(), &now)) &&
          now == it->second.stamp) {
        known.erase(it);  // kept as it is
        continue;
      }
      // A changed file's row is deleted and the file read anew under a new id.
      if (!store.DeleteFile(it->second.id)) return fail();
      ++m_counts.dropped;
      known.erase(it);
    }
    toRead.push_back(i);
  }
  // What is left was not listed again.
  for (const auto& [path, f] : known) {
    // Entries still in known were not in paths: they are dropped.
    if (!store.DeleteFile(f.id)) return fail();
    ++m_counts.dropped;
  }
  known.clear();
  m_counts.toRead = toRead.size();
  if (progress) progress(m_counts);

  std::uint32_t nextId = MetaNumber(store, "next_id");
  std::uint32_t nextSegment = MetaNumber(store, "next_segment");
  // A fresh index has no next_id, so ids start at 1.
  if (nextId == 0) nextId = 1;
  Segment segment;

  // Files are read in chunks by the workers while the chunk before is
  // added in listing order, so each posting list grows in ascending ids.
  const std::size_t chunk = 256;
  // Two buffers: workers fill one chunk while the main thread consumes the other.
  std::vector<ReadResult> results[2] = {std::vector<ReadResult>(chunk), std::vector<ReadResult>(chunk)};
  std::vector<std::unique_ptr<Reader>> readers;
  // One Reader per thread, so each worker reuses its own FileReader and GramExtractor without
  // locking.
  for (unsigned t = 0; t < m_threads; ++t) readers.push_back(std::make_unique<Reader>(m_encoding));
  for (auto& r : readers) r->file.SetFolder(rootFd, fsRoot);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  // Workers pull indexes from the shared atomic counter and each writes only out[k], so the buffer
  // needs no lock; the counter is reset before the threads start.
  auto startChunk = [&](std::size_t from, std::vector<ReadResult>& into) {
    const std::size_t n = std::min(chunk, toRead.size() - from);
    next = 0;
    ReadResult* out = into.data();
    for (unsigned t = 0; t < m_threads; ++t)
      workers.emplace_back([&, n, from, t, out] {
        for (std::size_t k; (k = next.fetch_add(1)) < n && !stop.StopRequested();)
          out[k] = readers[t]->Read(rootFd, fsRoot, paths[toRead[from + k]]);
      });
  };
  auto joinChunk = [&] {
    for (auto& w : workers) w.join();
    workers.clear();
  };
  // Joins running workers on every return, including early failures, so no thread touches readers
  // or results after they are destroyed.
  struct JoinAtEnd {
    std::function<void()> join;
    ~JoinAtEnd() { join(); }
  } joinAtEnd{joinChunk};
  auto lastReport = std::chrono::steady_clock::now();
  // The first chunk starts before the loop; each pass then starts the next chunk before consuming
  // the current one.
  if (!toRead.empty()) startChunk(0, results[0]);
  for (std::size_t from = 0, which = 0; from < toRead.size(); from += chunk, which ^= 1) {
    // Example: 600 files give chunks 0–255, 256–511 and 512–599, in buffers 0, 1 and 0.
    joinChunk();
    if (stop.StopRequested()) {
      store.Rollback();
      return Outcome::Stopped;
    }
    const std::size_t n = std::min(chunk, toRead.size() - from);
    if (from + chunk < toRead.size()) startChunk(from + chunk, results[which ^ 1]);
    for (std::size_t k = 0; k < n; ++k) {
      ReadResult& r = results[which][k];
      IndexedFile f;
      // Ids are assigned here in listing order, not by the workers, so each posting list grows in
      // ascending ids.
      f.id = nextId++;
      f.path = paths[toRead[from + k]];
      f.stamp = r.stamp;
      f.kind = r.kind;
      if (!store.InsertFile(f)) return fail();
      // Only text files add grams; other kinds are still recorded with their stamp.
      if (r.kind == IndexedKind::Text) segment.Add(f.id, r.grams);
      m_counts.bytesRead += r.bytes;
      // Resetting the slot frees its grams before the buffer is reused.
      r = ReadResult{};
    }
    m_counts.read += n;
    // The segment is flushed only between chunks, so it can pass the budget by up to one chunk's
    // lists.
    if (segment.Bytes() >= m_memoryBytes && !segment.Write(store, nextSegment++)) return fail();
    const auto now = std::chrono::steady_clock::now();
    // Progress is reported at most every 200 ms while reading.
    if (progress && now - lastReport > std::chrono::milliseconds(200)) {
      lastReport = now;
      progress(m_counts);
    }
  }
  joinChunk();
  // The remaining lists go into one last segment.
  if (!segment.Empty() && !segment.Write(store, nextSegment++)) return fail();
  // The updated time is stored in whole seconds.
  if (!store.SetMeta("next_id", std::to_string(nextId)) ||
      !store.SetMeta("next_segment", std::to_string(nextSegment)) ||
      !store.SetMeta("updated", std::to_string(NowNanoseconds() / 1000000000)))
    return fail();
  for (const auto& [key, value] : m_meta)
    if (!store.SetMeta(key, value)) return fail();
  if (!store.ReplaceFolders(m_folders)) return fail();
  // A stop requested at this point still discards the whole update.
  if (stop.StopRequested()) {
    store.Rollback();
    return Outcome::Stopped;
  }
  if (!store.Commit()) return fail();
  // A final report gives the complete counts after the commit.
  if (progress) progress(m_counts);
  return Outcome::Done;
}
