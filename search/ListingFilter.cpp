#include "search/ListingFilter.h"

#include "platform/CodePage.h"
#include "search/CCommandThread.h"
#include "search/GitIgnoreRules.h"
#include "search/NameMasks.h"

namespace {

// The masks of one kind from an exclude text: with folders, those ending in
// '/' (without it); else the others. "" when there are none.
std::string MasksOfKind(const std::string& text, bool folders) {
  std::string masks, options, kept;
  CCommandThread::SplitMasks(text, masks, options);
  std::size_t start = 0;
  while (start <= masks.size() && !masks.empty()) {
    const std::size_t end = masks.find('\n', start);
    std::string mask = masks.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const bool folder = !mask.empty() && mask.back() == '/';
    if (folder) mask.pop_back();
    if (folder == folders && !mask.empty()) kept += (kept.empty() ? "" : ";") + mask;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return kept;
}

std::unique_ptr<NameMasks> Compile(const std::string& maskText) {
  if (maskText.empty()) return nullptr;
  std::string masks, options;
  CCommandThread::SplitMasks(maskText, masks, options);
  return std::make_unique<NameMasks>(masks, options);
}

}  // namespace

ListingFilter::ListingFilter(const ListingOptions& options, const std::string& fsTop,
                             const platform::NamedFlag& stop)
    : m_skipHidden(options.skipHidden),
      m_maxSize(options.maxFileSize),
      m_fileMasks(Compile(MasksOfKind(options.excludeMasks, false))),
      m_folderMasks(Compile(MasksOfKind(options.excludeMasks, true))),
      m_stop(stop) {
  if (options.ignoreFiles) m_ignores = std::make_unique<GitIgnoreRules>(fsTop);
}

ListingFilter::~ListingFilter() = default;

bool ListingFilter::Needed(const ListingOptions& options) {
  return options.ignoreFiles || options.skipHidden || options.maxFileSize != 0 ||
         options.excludeMasks.find_first_not_of(" \t;") != std::string::npos;
}

bool ListingFilter::Excluded(std::unique_ptr<NameMasks>& masks, const std::string& fsName) {
  // A stop while testing leaves the entry out; the walk ends at its next check.
  return masks && masks->Test(platform::CodePage::FromUtf8(fsName), m_stop) != NameMasks::Result::NoMatch;
}

bool ListingFilter::EnterFolder(const std::string& fsPath, const std::string& fsName) {
  if (m_skipHidden && fsName[0] == '.') return false;
  if (Excluded(m_folderMasks, fsName)) return false;
  // The repository's own folder is never part of the working tree's files.
  if (m_ignores && (fsName == ".git" || m_ignores->Ignored(fsPath, true))) return false;
  return true;
}

bool ListingFilter::TakeFile(const std::string& fsPath, const std::string& fsName) {
  if (m_skipHidden && fsName[0] == '.') return false;
  if (Excluded(m_fileMasks, fsName)) return false;
  if (m_ignores && (fsName == ".git" || m_ignores->Ignored(fsPath, false))) return false;
  return true;
}

std::string ListingFilter::IgnoreError() const { return m_ignores ? m_ignores->Error() : std::string(); }
