#pragma once
// What a listing leaves out besides the include masks: the walk asks before
// it enters a folder or takes a file. Made only when some option is on, so a
// listing without any pays nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ListingOptions.h"
#include "platform/DirectoryList.h"
#include "platform/StopToken.h"

class GitIgnoreRules;
class NameMasks;

class ListingFilter {
 public:
  // fsTop: the file-system path of the listing's top folder.
  ListingFilter(const ListingOptions& options, const std::string& fsTop, const platform::StopToken& stop);
  ~ListingFilter();

  // Whether options leave anything out at all.
  static bool Needed(const ListingOptions& options);

  // fsPath and fsName are file-system bytes. A folder refused here is not
  // entered.
  bool EnterFolder(const std::string& fsPath, const std::string& fsName);
  bool TakeFile(const std::string& fsPath, const std::string& fsName);
  // The walk has listed the folder: which ignore files it holds is known.
  void FolderListed(const std::string& fsPath, const std::vector<platform::DirectoryEntry>& entries);
  // Over the size limit: skipped, and said so.
  bool TooLarge(std::uint64_t size) const { return m_maxSize != 0 && size > m_maxSize; }
  bool LimitsSize() const { return m_maxSize != 0; }

  // Why the ignore files could not be read; empty when they could.
  std::string IgnoreError() const;

 private:
  bool Excluded(std::unique_ptr<NameMasks>& masks, const std::string& fsName);

  bool m_skipHidden;
  std::uint64_t m_maxSize;
  std::unique_ptr<NameMasks> m_fileMasks, m_folderMasks;  // none when there are no such masks
  std::unique_ptr<GitIgnoreRules> m_ignores;
  const platform::StopToken& m_stop;
};
