#include "search/SearchIndexUse.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "index/FolderListing.h"
#include "index/GramQuery.h"
#include "index/IndexCandidates.h"
#include "index/IndexStore.h"
#include "platform/PathNames.h"

SearchIndexUse::SearchIndexUse() = default;
SearchIndexUse::~SearchIndexUse() {
  if (m_store) m_store->Rollback();  // read only: the snapshot ends
}

std::string SearchIndexUse::IndexFileOf(const std::string& fsFolder) {
  const std::string real = platform::PathNames::RealPath(fsFolder);
  return real.empty() ? std::string() : IndexStore::PathFor(real);
}

bool SearchIndexUse::Load(const std::string& fsFolder, platform::EncodingChoice encoding,
                          const std::vector<KeywordPlan>& keywords, bool trustFolders) {
  m_candidates.reset();
  m_store.reset();
  m_keptFolders = false;
  m_note.clear();
  const std::string file = IndexFileOf(fsFolder);
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return false;
  auto store = std::make_unique<IndexStore>();
  if (!store->Open(file, false, &m_note)) return false;
  // An index of the text read another way holds other grams.
  if (store->Meta("encoding") != platform::TextEncoding::ChoiceName(encoding)) {
    m_note = "the index was built with another encoding";
    return false;
  }
  const GramQuery query = GramQuery::Plan(keywords);
  // With every file a candidate, kept folders would only cost a status per file.
  const bool trust = trustFolders && !query.everyFile;
  auto candidates = std::make_unique<IndexCandidates>();
  if (!candidates->Load(*store, query, &m_note, !trust)) return false;
  if (trust) {
    // The folders, the files and the grams of one snapshot, which stays
    // open for the folders and for the files of folders that changed.
    // (An index made before folders were kept has none: every folder is read.)
    m_keptFolders = store->HasFolders();
    m_store = std::move(store);
  }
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
  const std::string_view relative = std::string_view(fsPath).substr(m_prefix.size());
  return m_store ? m_candidates->RulesOutRow(*m_store, relative, stamp) : m_candidates->RulesOut(relative, stamp);
}

bool SearchIndexUse::KeptListing(const std::string& fsFolder, std::vector<platform::DirectoryEntry>& entries,
                                 std::vector<unsigned char>& ruledOut) const {
  if (!m_keptFolders) return false;
  std::string_view relative;
  if (fsFolder.size() + 1 == m_prefix.size() && m_prefix.compare(0, fsFolder.size(), fsFolder) == 0)
    relative = std::string_view();
  else if (fsFolder.compare(0, m_prefix.size(), m_prefix) == 0)
    relative = std::string_view(fsFolder).substr(m_prefix.size());
  else
    return false;
  FileStamp kept, now;
  std::string_view bytes;
  if (!m_store->FolderByPath(relative, &kept, &bytes) || !kept.Known() || !FileStamp::Of(fsFolder, &now) ||
      !(now == kept))
    return false;
  std::vector<std::uint32_t> ids;
  if (!FolderListing::Unpack(bytes.data(), bytes.size(), entries, ids)) {
    entries.clear();
    return false;
  }
  ruledOut.resize(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) ruledOut[i] = m_candidates->RulesOutId(ids[i]);
  return true;
}
