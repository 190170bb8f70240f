#pragma once
// What the index of the searched folder, when there is one, lets a keyword
// search leave out. The listing still walks the tree: a file is left out
// only when the index holds it unchanged and without what any keyword needs.
#include <memory>
#include <string>
#include <vector>

#include "engine/SearchPlan.h"
#include "index/FileStamp.h"
#include "platform/DirectoryList.h"
#include "platform/TextEncoding.h"

class IndexCandidates;
class IndexStore;

class SearchIndexUse {
 public:
  SearchIndexUse();
  ~SearchIndexUse();

  // fsFolder: the searched folder as the listing spells it. False when the
  // folder has no index that can serve this search (the reason in Note():
  // empty when there is simply none).
  // trustFolders: folders are listed from the index while their status is
  // the one it kept them with (KeptListing).
  bool Load(const std::string& fsFolder, platform::EncodingChoice encoding, const std::vector<KeywordPlan>& keywords,
            bool trustFolders = false);
  const std::string& Note() const { return m_note; }

  // fsPath: a listed file, below the folder given to Load, with its entry
  // (sized: its status taken).
  bool RulesOut(const std::string& fsPath, const platform::DirectoryEntry& entry) const;

  // The entries of fsFolder as the index kept them, when the folder's
  // status now is the one they were kept with; false otherwise (entries
  // then hold nothing). The files' statuses in them are those of the
  // index run.
  // ruledOut: per entry, whether the index rules the file out by its kept
  // status (which is then taken as its status now).
  bool KeptListing(const std::string& fsFolder, std::vector<platform::DirectoryEntry>& entries,
                   std::vector<unsigned char>& ruledOut) const;

  // The index file of a folder (its real path); empty when it cannot be named.
  static std::string IndexFileOf(const std::string& fsFolder);

 private:
  std::unique_ptr<IndexCandidates> m_candidates;
  std::unique_ptr<IndexStore> m_store;  // trusting folders: the snapshot, open
  bool m_keptFolders = false;
  std::string m_prefix;  // the folder with its separator
  std::string m_note;
};
