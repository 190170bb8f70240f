#include "index/IndexCandidates.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "index/IndexStore.h"
#include "index/PostingList.h"

std::uint64_t IndexCandidates::Hash(std::string_view s) {
  return std::hash<std::string_view>()(s) | 1;  // never 0: that marks an empty slot
}

void IndexCandidates::Insert(const std::string& path, const FileStamp& stamp) {
  if ((m_count + 1) * 2 > m_slots.size()) {
    std::vector<Entry> bigger(std::max<std::size_t>(1024, m_slots.size() * 2), Entry{0, 0, 0, {}});
    for (const Entry& e : m_slots) {
      if (e.hash == 0) continue;
      std::size_t i = e.hash & (bigger.size() - 1);
      while (bigger[i].hash != 0) i = (i + 1) & (bigger.size() - 1);
      bigger[i] = e;
    }
    m_slots.swap(bigger);
  }
  const std::uint64_t h = Hash(path);
  std::size_t i = h & (m_slots.size() - 1);
  while (m_slots[i].hash != 0) i = (i + 1) & (m_slots.size() - 1);
  m_slots[i] = Entry{h, static_cast<std::uint32_t>(m_paths.size()), static_cast<std::uint32_t>(path.size()), stamp};
  m_paths += path;
  ++m_count;
}

bool IndexCandidates::RulesOut(std::string_view relative, const FileStamp& stamp) const {
  if (m_slots.empty()) return false;
  const std::uint64_t h = Hash(relative);
  for (std::size_t i = h & (m_slots.size() - 1); m_slots[i].hash != 0; i = (i + 1) & (m_slots.size() - 1)) {
    const Entry& e = m_slots[i];
    if (e.hash == h && std::string_view(m_paths).substr(e.offset, e.length) == relative) return e.stamp == stamp;
  }
  return false;
}

bool IndexCandidates::RulesOut(std::string_view relative, const std::string& fsPath) const {
  FileStamp now;
  return FileStamp::Of(fsPath, &now) && RulesOut(relative, now);
}

bool IndexCandidates::Load(IndexStore& store, const GramQuery& query, std::string* error) {
  m_paths.clear();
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
  for (const std::vector<std::uint32_t>& grams : query.keywords) {
    std::vector<std::vector<std::uint32_t>> lists(grams.size());
    bool none = false;
    for (std::size_t g = 0; g < grams.size() && !none; ++g) {
      if (!store.ReadGram(grams[g], lists[g])) {
        *error = store.Error();
        store.Rollback();
        return false;
      }
      none = lists[g].empty();
    }
    if (none) continue;
    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    std::vector<std::uint32_t> ids = std::move(lists[0]);
    for (std::size_t g = 1; g < lists.size() && !ids.empty(); ++g) PostingList::Intersect(ids, lists[g]);
    std::vector<std::uint32_t> merged;
    merged.reserve(candidates.size() + ids.size());
    std::set_union(candidates.begin(), candidates.end(), ids.begin(), ids.end(), std::back_inserter(merged));
    candidates.swap(merged);
  }
  // Sized once for every file, so that the table never grows.
  const std::int64_t files = store.FileCount();
  std::size_t slots = 1024;
  while (files > 0 && slots < static_cast<std::size_t>(files) * 2) slots *= 2;
  m_slots.assign(slots, Entry{0, 0, 0, {}});
  const bool ok = store.ForEachFile([&](IndexedFile&& f) {
    ++m_indexed;
    if (f.kind != IndexedKind::Text || !f.stamp.Known()) return;
    if (std::binary_search(candidates.begin(), candidates.end(), f.id)) return;
    Insert(f.path, f.stamp);
  });
  if (!ok) *error = store.Error();
  store.Rollback();  // read only: the snapshot ends
  if (!ok) {
    m_slots.clear();
    m_count = 0;
  }
  return ok;
}
