#include "search/SearchIndexUse.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "index/GramQuery.h"
#include "index/IndexCandidates.h"
#include "index/IndexStore.h"
#include "platform/PathNames.h"

SearchIndexUse::SearchIndexUse() = default;
SearchIndexUse::~SearchIndexUse() = default;

std::string SearchIndexUse::IndexFileOf(const std::string& fsFolder) {
  const std::string real = platform::PathNames::RealPath(fsFolder);
  return real.empty() ? std::string() : IndexStore::PathFor(real);
}

bool SearchIndexUse::Load(const std::string& fsFolder, platform::EncodingChoice encoding,
                          const std::vector<KeywordPlan>& keywords) {
  m_candidates.reset();
  m_note.clear();
  const std::string file = IndexFileOf(fsFolder);
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return false;
  IndexStore store;
  if (!store.Open(file, false, &m_note)) return false;
  // An index of the text read another way holds other grams.
  if (store.Meta("encoding") != platform::TextEncoding::ChoiceName(encoding)) {
    m_note = "the index was built with another encoding";
    return false;
  }
  auto candidates = std::make_unique<IndexCandidates>();
  if (!candidates->Load(store, GramQuery::Plan(keywords), &m_note)) return false;
  m_candidates = std::move(candidates);
  m_prefix = fsFolder;
  if (m_prefix.empty() || m_prefix.back() != '/') m_prefix += '/';
  return true;
}

bool SearchIndexUse::RulesOut(const std::string& fsPath, const platform::DirectoryEntry& entry) const {
  if (!m_candidates || !entry.sized || entry.mtime < 0 || fsPath.compare(0, m_prefix.size(), m_prefix) != 0)
    return false;
  FileStamp stamp;
  stamp.size = static_cast<std::int64_t>(entry.size);
  stamp.mtime = entry.mtime;
  stamp.ctime = entry.ctime;
  stamp.inode = entry.inode;
  return m_candidates->RulesOut(std::string_view(fsPath).substr(m_prefix.size()), stamp);
}
