/*
 * Works out, from one read snapshot of the index, which indexed text files a search can skip. For
 * each keyword it narrows the ids of its grams' posting lists, and the ids of all keywords are
 * united into an ascending candidate list. With readFiles, every indexed text file outside that
 * list goes into an open addressing table by path, with the stamp it was indexed with, and
 * RulesOut compares a file's stamp now against it. Without readFiles, RulesOutId and RulesOutRow
 * look ids up while the caller keeps the snapshot open.
 */
#include "index/IndexCandidates.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "index/IndexStore.h"
#include "index/PostingList.h"

std::uint64_t IndexCandidates::Hash(std::string_view s) {
  return std::hash<std::string_view>()(s) | 1;  // never 0: that marks an empty slot
}

void IndexCandidates::Insert(std::string_view path, const FileStamp& stamp) {
  // Growth keeps the table at most half full, so every probe ends at an empty slot, and keeps its
  // size a power of two, so masking replaces a modulo. With 512 entries in 1024 slots, a 513th
  // gives 1026 > 1024 and the table doubles.
  if ((m_entries.size() + 1) * 2 > m_slots.size()) {
    std::vector<std::uint32_t> bigger(std::max<std::size_t>(1024, m_slots.size() * 2), 0);
    for (std::uint32_t n = 0; n < m_entries.size(); ++n) {
      std::size_t i = m_entries[n].hash & (bigger.size() - 1);
      while (bigger[i] != 0) i = (i + 1) & (bigger.size() - 1);
      bigger[i] = n + 1;
    }
    m_slots.swap(bigger);
  }
  const std::uint64_t h = Hash(path);
  std::size_t i = h & (m_slots.size() - 1);
  while (m_slots[i] != 0) i = (i + 1) & (m_slots.size() - 1);
  m_entries.push_back(
      Entry{h, static_cast<std::uint32_t>(m_paths.size()), static_cast<std::uint32_t>(path.size()), stamp});
  m_slots[i] = static_cast<std::uint32_t>(m_entries.size());
  m_paths += path;
  ++m_count;
}

bool IndexCandidates::RulesOut(std::string_view relative, const FileStamp& stamp) const {
  if (m_slots.empty()) return false;
  const std::uint64_t h = Hash(relative);
  const std::string_view paths(m_paths);
  // The stored hash is compared before the path. A path found with another stamp belongs to a
  // changed file, so that file is searched.
  for (std::size_t i = h & (m_slots.size() - 1); m_slots[i] != 0; i = (i + 1) & (m_slots.size() - 1)) {
    const Entry& e = m_entries[m_slots[i] - 1];
    if (e.hash == h && paths.substr(e.offset, e.length) == relative) return e.stamp == stamp;
  }
  return false;
}

bool IndexCandidates::RulesOut(std::string_view relative, const std::string& fsPath) const {
  FileStamp now;
  return FileStamp::Of(fsPath, &now) && RulesOut(relative, now);
}

bool IndexCandidates::RulesOutId(std::uint32_t id) const {
  // Answers from m_candidateIds, so it needs a Load without readFiles. After a Load with readFiles
  // that list is empty, and any nonzero id gives true.
  return !m_everyFile && id != 0 && !std::binary_search(m_candidateIds.begin(), m_candidateIds.end(), id);
}

bool IndexCandidates::RulesOutRow(IndexStore& store, std::string_view relative, const FileStamp& stamp) const {
  // No row, or no answer: the file is searched.
  IndexedFile f;
  return !m_everyFile && store.FileByPath(relative, &f) && f.kind == IndexedKind::Text && f.stamp.Known() &&
         f.stamp == stamp && RulesOutId(f.id);
}

bool IndexCandidates::Load(IndexStore& store, const GramQuery& query, std::string* error, bool readFiles) {
  m_everyFile = true;
  m_candidateIds.clear();
  m_paths.clear();
  m_entries.clear();
  m_slots.clear();
  m_count = 0;
  m_indexed = 0;
  if (query.everyFile) return true;
  if (!store.Begin(false)) {
    *error = store.Error();
    return false;
  }
  // The ids holding every gram of some keyword.
  std::vector<std::uint32_t> candidates;
  // Any of a keyword's grams may be left unread: the plan then lets more
  // files through, never fewer. Lists are read from the shortest on, and
  // one that costs more bytes per file still in than reading such a file
  // is left (common grams hold most of a large index's bytes).
  constexpr std::uint64_t kBytesPerFile = 4096;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> sized;  // (bytes, gram)
  std::vector<std::uint32_t> list;
  auto failed = [&] {
    *error = store.Error();
    store.Rollback();
    return false;
  };
  for (const std::vector<std::uint32_t>& grams : query.keywords) {
    sized.clear();
    bool none = false;
    // A gram with no bytes means no file holds this keyword. Its other grams are not asked, and it
    // adds no candidates.
    for (std::size_t g = 0; g < grams.size() && !none; ++g) {
      std::uint64_t bytes = 0;
      if (!store.GramBytes(grams[g], &bytes)) return failed();
      sized.emplace_back(bytes, grams[g]);
      none = bytes == 0;
    }
    if (none) continue;
    std::sort(sized.begin(), sized.end());
    std::vector<std::uint32_t> ids;
    if (!store.ReadGram(sized[0].second, ids)) return failed();
    for (std::size_t g = 1; g < sized.size() && !ids.empty(); ++g) {
      // sized is ascending, so once one list costs too much, every later one does too. With 40 ids
      // left, a list of 200,000 bytes exceeds 40 × 4096 = 163,840, and the loop stops.
      if (sized[g].first > ids.size() * kBytesPerFile) break;
      list.clear();
      if (!store.ReadGram(sized[g].second, list)) return failed();
      PostingList::Intersect(ids, list);
    }
    std::vector<std::uint32_t> merged;
    merged.reserve(candidates.size() + ids.size());
    // Files holding any one keyword stay candidates. set_union needs both ranges ascending and
    // keeps the result so.
    std::set_union(candidates.begin(), candidates.end(), ids.begin(), ids.end(), std::back_inserter(merged));
    candidates.swap(merged);
  }
  m_everyFile = false;
  if (!readFiles) {
    m_candidateIds = std::move(candidates);
    return true;
  }
  // Sized once for every file, so that the table never grows.
  const std::int64_t files = store.FileCount();
  std::size_t slots = 1024;
  while (files > 0 && slots < static_cast<std::size_t>(files) * 2) slots *= 2;
  m_slots.assign(slots, 0);
  m_entries.reserve(files > 0 ? static_cast<std::size_t>(files) : 0);
  const bool ok = store.ForEachFileRow([&](std::uint32_t id, std::string_view path, const FileStamp& stamp,
                                           IndexedKind kind) {
    ++m_indexed;
    if (kind != IndexedKind::Text || !stamp.Known()) return;
    // A candidate may hold a keyword, so it is never put in the table.
    if (std::binary_search(candidates.begin(), candidates.end(), id)) return;
    Insert(path, stamp);
  });
  if (!ok) *error = store.Error();
  store.Rollback();  // read only: the snapshot ends
  // On failure nothing is ruled out, since RulesOut answers false on an empty table.
  if (!ok) {
    m_entries.clear();
    m_slots.clear();
    m_count = 0;
  }
  return ok;
}
