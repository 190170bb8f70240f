#include "index/IndexCandidates.h"

#include <algorithm>
#include <vector>

#include "index/IndexStore.h"
#include "index/PostingList.h"

bool IndexCandidates::Load(IndexStore& store, const GramQuery& query, std::string* error) {
  m_ruledOut.clear();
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
  const bool ok = store.ForEachFile([&](IndexedFile&& f) {
    ++m_indexed;
    if (f.kind != IndexedKind::Text || !f.stamp.Known()) return;
    if (std::binary_search(candidates.begin(), candidates.end(), f.id)) return;
    m_ruledOut.emplace(std::move(f.path), f.stamp);
  });
  if (!ok) *error = store.Error();
  store.Rollback();  // read only: the snapshot ends
  if (!ok) m_ruledOut.clear();
  return ok;
}

bool IndexCandidates::RulesOut(const std::string& relative, const std::string& fsPath) const {
  auto it = m_ruledOut.find(relative);
  if (it == m_ruledOut.end()) return false;
  FileStamp now;
  return FileStamp::Of(fsPath, &now) && now == it->second;
}
