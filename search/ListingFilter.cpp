/*
 * Applies a listing's exclusion options to each entry the walk meets: hidden names, exclude masks
 * and ignore files. The constructor splits the exclude text into file masks and folder masks
 * (those written with a trailing '/'). It compiles each kind only when non-empty and creates
 * GitIgnoreRules only when ignoreFiles is set. EnterFolder and TakeFile test the cheap conditions
 * first, and FolderListed passes on which ignore files a listed folder holds. The stop token is
 * held by reference, so it must outlive the filter.
 */
#include "search/ListingFilter.h"

#include "platform/CodePage.h"
#include "search/CCommandThread.h"
#include "search/GitIgnoreRules.h"
#include "search/NameMasks.h"

namespace {

// The masks of one kind from an exclude text: with folders, those ending in
// '/' (without it); else the others.
std::vector<std::string> MasksOfKind(const std::string& text, bool folders) {
  std::vector<std::string> kept;
  for (std::string mask : CCommandThread::SplitMasks(text)) {
    // "build/" becomes the folder mask "build" and "*.o" stays a file mask. A lone "/" empties to
    // nothing and is dropped.
    const bool folder = mask.back() == '/';
    if (folder) mask.pop_back();
    if (folder == folders && !mask.empty()) kept.push_back(std::move(mask));
  }
  return kept;
}

std::unique_ptr<NameMasks> Compile(const std::vector<std::string>& masks) {
  if (masks.empty()) return nullptr;
  return std::make_unique<NameMasks>(masks);
}

}  // namespace

ListingFilter::ListingFilter(const ListingOptions& options, const std::string& fsTop,
                             const platform::StopToken& stop)
    : m_skipHidden(options.skipHidden),
      m_maxSize(options.maxFileSize),
      m_fileMasks(Compile(MasksOfKind(options.excludeMasks, false))),
      m_folderMasks(Compile(MasksOfKind(options.excludeMasks, true))),
      m_stop(stop) {
  if (options.ignoreFiles) m_ignores = std::make_unique<GitIgnoreRules>(fsTop);
}

ListingFilter::~ListingFilter() = default;

bool ListingFilter::Needed(const ListingOptions& options) {
  // Exclude text made only of blanks, tabs and semicolons, such as " ; ", leaves nothing out.
  return options.ignoreFiles || options.skipHidden || options.maxFileSize != 0 ||
         options.excludeMasks.find_first_not_of(" \t;") != std::string::npos;
}

// NameMasks takes CP932 bytes, so the file-system name is converted from UTF-8 first.
bool ListingFilter::Excluded(std::unique_ptr<NameMasks>& masks, const std::string& fsName) {
  // A stop while testing leaves the entry out; the walk ends at its next check.
  return masks && masks->Test(platform::CodePage::FromUtf8(fsName), m_stop) != NameMasks::Result::NoMatch;
}

bool ListingFilter::EnterFolder(const std::string& fsPath, const std::string& fsName) {
  // A leading dot is what counts as hidden.
  if (m_skipHidden && fsName[0] == '.') return false;
  if (Excluded(m_folderMasks, fsName)) return false;
  // The repository's own folder is never part of the working tree's files.
  if (m_ignores && (fsName == ".git" || m_ignores->Ignored(fsPath, true))) return false;
  return true;
}

bool ListingFilter::TakeFile(const std::string& fsPath, const std::string& fsName) {
  if (m_skipHidden && fsName[0] == '.') return false;
  if (Excluded(m_fileMasks, fsName)) return false;
  // An entry named .git is left out whether it is a folder or a file.
  if (m_ignores && (fsName == ".git" || m_ignores->Ignored(fsPath, false))) return false;
  return true;
}

void ListingFilter::FolderListed(const std::string& fsPath, const std::vector<platform::DirectoryEntry>& entries) {
  if (!m_ignores) return;
  bool ignore = false, gitignore = false;
  for (const platform::DirectoryEntry& e : entries) {
    // Only non-folder entries starting with '.' can be ignore files.
    if (e.isFolder || e.name[0] != '.') continue;
    ignore |= e.name == ".ignore";
    gitignore |= e.name == ".gitignore";
  }
  m_ignores->FolderListed(fsPath, ignore, gitignore);
}

std::string ListingFilter::IgnoreError() const { return m_ignores ? m_ignores->Error() : std::string(); }
