/*
 * Brings a tree's index up to date. Run resolves the tree's real path and opens its index for
 * writing. It takes the listing from the caller, from what the last run stored, or as every file
 * with subfolders, and has ListFiles list the tree through a command thread set up for a keyword
 * search, so the index sees the files a search would. An IndexBuilder then writes the files,
 * folders and stamps, with the listing as metadata that StoredListing reads back on a later run.
 */
#include "search/TreeIndexer.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string_view>
#include <unordered_map>

#include "index/IndexStore.h"
#include "platform/CodePage.h"
#include "platform/PathNames.h"
#include "platform/TextEncoding.h"
#include "search/CCommandThread.h"
#include "search/CommandKind.h"

bool TreeIndexer::StoredListing(IndexStore& store, Listing* l) {
  const std::string masks = store.Meta("masks");
  // No stored masks means no earlier run stored a listing, and the caller keeps its own defaults.
  if (masks.empty()) return false;
  l->subFolders = store.Meta("subfolders") == "1";
  l->masks = masks;
  l->options.excludeMasks = platform::CodePage::FromUtf8(store.Meta("exclude"));
  l->options.ignoreFiles = store.Meta("ignore_files") == "1";
  l->options.skipHidden = store.Meta("no_hidden") == "1";
  const std::string size = store.Meta("max_filesize");
  // An empty stored size reads as 0.
  l->options.maxFileSize = size.empty() ? 0 : std::stoull(size);
  return true;
}

bool TreeIndexer::ListFiles(const std::string& root, const Listing& l, const platform::StopToken& stop,
                            std::vector<std::string>& relative, std::string* problem,
                            std::vector<StoredFolder>* folders, std::vector<FileStamp>* stamps) {
  bool complete = true;
  const std::string folder = platform::CodePage::FromUtf8(root, &complete);
  const std::string masks = platform::CodePage::FromUtf8(l.masks, &complete);
  // Both names are converted before the check, so either one failing reports the same problem.
  if (!complete) {
    *problem = "the folder name or the masks have no Shift-JIS form";
    return false;
  }
  CCommandThread lister(kCommandKeywordSearch, nullptr, nullptr, stop);
  lister.SetListing(l.options);
  lister.SetFolderRecord(folders);
  std::vector<std::string> files;
  // A false here leaves problem untouched, which Run reads as stopped.
  if (!lister.CollectFiles(folder, l.subFolders, CCommandThread::SplitMasks(masks), &stop, files, nullptr, nullptr,
                           false))
    return false;
  // Root /home/u/t gives prefix /home/u/t/, and its file /home/u/t/a/b.txt becomes a/b.txt; files
  // outside the prefix are dropped.
  const std::string prefix = root == "/" ? root : root + "/";
  relative.reserve(files.size());
  for (std::string& f : files)
    if (f.compare(0, prefix.size(), prefix) == 0) relative.push_back(f.substr(prefix.size()));
  if (!folders) return true;
  if (stamps) {
    // A folder's files are taken in the order of its entries: one cursor
    // per folder finds each file's entry.
    std::unordered_map<std::string_view, std::pair<const StoredFolder*, std::size_t>> byFolder;
    byFolder.reserve(folders->size());
    for (const StoredFolder& f : *folders) byFolder.emplace(f.path, std::make_pair(&f, std::size_t{0}));
    stamps->clear();
    stamps->reserve(relative.size());
    for (const std::string& file : files) {
      if (file.compare(0, prefix.size(), prefix) != 0) continue;  // as relative
      // A stamp is added for each kept file before its entry is looked for, so stamps stay aligned
      // with relative even when no entry matches and the stamp keeps its defaults.
      stamps->emplace_back();
      const std::string_view path(file);
      const std::size_t slash = path.rfind('/');
      // A file right under / has its slash at 0, so its folder is looked up as "/".
      const auto it = byFolder.find(path.substr(0, slash == 0 ? 1 : slash));
      if (it == byFolder.end()) continue;
      const std::string_view name = path.substr(slash + 1);
      const std::vector<platform::DirectoryEntry>& entries = it->second.first->entries;
      for (std::size_t& k = it->second.second; k < entries.size(); ++k) {
        const platform::DirectoryEntry& e = entries[k];
        if (e.name != name) continue;
        // Only a sized file entry with no problem and a known modification time fills the stamp.
        if (e.sized && !e.isFolder && e.problem == platform::EntryProblem::None && e.mtime >= 0) {
          FileStamp& st = stamps->back();
          st.size = static_cast<std::int64_t>(e.size);
          st.mtime = e.mtime;
          st.ctime = e.ctime;
          st.inode = e.inode;
        }
        // The break skips the loop's own increment, so the cursor is moved past the matched entry
        // by hand and the folder's next file is searched from there.
        ++k;
        break;
      }
    }
  }
  // A folder changed this close to its listing may change again within the
  // same tick of the clock without its time showing it: it is not kept.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Two seconds before now, in nanoseconds: at now 1000.5 s, settled is 998.5e9, so a folder
  // modified at 999 s is not kept.
  const std::int64_t settled = (std::int64_t{now.tv_sec} - 2) * 1000000000 + now.tv_nsec;
  std::vector<StoredFolder> kept;
  kept.reserve(folders->size());
  for (StoredFolder& f : *folders) {
    if (f.stamp.mtime >= settled) continue;
    // The root's own folder is kept under the empty path and the others relative to the root; any
    // folder outside the root is dropped.
    if (f.path == root) f.path.clear();
    else if (f.path.compare(0, prefix.size(), prefix) == 0) f.path.erase(0, prefix.size());
    else continue;
    kept.push_back(std::move(f));
  }
  folders->swap(kept);
  return true;
}

TreeIndexer::Outcome TreeIndexer::Run(const std::string& fsFolder, const Listing* given, unsigned threads,
                                      const platform::StopToken& stop,
                                      const std::function<void(const IndexBuilder::Counts&, bool)>& progress) {
  m_counts = IndexBuilder::Counts{};
  m_error.clear();
  m_root = platform::PathNames::RealPath(fsFolder);
  struct stat st {};
  if (m_root.empty() || ::stat(m_root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    m_error = "no such folder: " + fsFolder;
    return Outcome::Failed;
  }
  const std::string file = IndexStore::PathFor(m_root);
  if (file.empty()) {
    m_error = "no cache folder: neither XDG_CACHE_HOME nor HOME is set";
    return Outcome::Failed;
  }
  IndexStore store;
  if (!store.Open(file, true, &m_error)) {
    m_error = "cannot open " + file + ": " + m_error;
    return Outcome::Failed;
  }
  Listing listing;
  if (given) {
    listing = *given;
  } else if (!StoredListing(store, &listing)) {
    listing.subFolders = true;
  }
  // This first report marks the listing phase; the builder's reports below pass false.
  if (progress) progress(m_counts, true);
  std::vector<std::string> files;
  std::vector<StoredFolder> folders;
  std::vector<FileStamp> stamps;
  std::string problem;
  if (!ListFiles(m_root, listing, stop, files, &problem, &folders, &stamps)) {
    m_error = problem;
    // An empty problem means the listing was stopped rather than failed.
    return problem.empty() ? Outcome::Stopped : Outcome::Failed;
  }
  IndexBuilder builder(platform::EncodingChoice::Auto, threads);
  // These are the keys StoredListing reads back. The masks are stored as given, the exclusions
  // converted from CP932, and the encoding is always Auto.
  builder.SetMeta({{"subfolders", listing.subFolders ? "1" : "0"},
                   {"masks", listing.masks},
                   {"exclude", platform::CodePage::ToUtf8(listing.options.excludeMasks)},
                   {"ignore_files", listing.options.ignoreFiles ? "1" : "0"},
                   {"no_hidden", listing.options.skipHidden ? "1" : "0"},
                   {"max_filesize", std::to_string(listing.options.maxFileSize)},
                   {"root", m_root},
                   {"encoding", platform::TextEncoding::ChoiceName(platform::EncodingChoice::Auto)},
                   {"format", "1"}});
  builder.SetFolders(std::move(folders));
  const IndexBuilder::Outcome outcome = builder.Update(
      store, m_root, files, stop, [&](const IndexBuilder::Counts& c) {
        if (progress) progress(c, false);
      },
      &stamps);
  // The counts are taken even when the builder stopped or failed, so Result shows how far it got.
  m_counts = builder.Result();
  if (outcome == IndexBuilder::Outcome::Stopped) return Outcome::Stopped;
  if (outcome == IndexBuilder::Outcome::Failed) {
    m_error = "cannot write " + file + ": " + builder.Error();
    return Outcome::Failed;
  }
  return Outcome::Done;
}
