#pragma once
// What the index of the searched folder, when there is one, lets a keyword
// search leave out. The listing still walks the tree: a file is left out
// only when the index holds it unchanged and without what any keyword needs.
#include <memory>
#include <string>
#include <vector>

#include "engine/SearchPlan.h"
#include "platform/DirectoryList.h"
#include "platform/TextEncoding.h"

class IndexCandidates;

class SearchIndexUse {
 public:
  SearchIndexUse();
  ~SearchIndexUse();

  // fsFolder: the searched folder as the listing spells it. False when the
  // folder has no index that can serve this search (the reason in Note():
  // empty when there is simply none).
  bool Load(const std::string& fsFolder, platform::EncodingChoice encoding, const std::vector<KeywordPlan>& keywords);
  const std::string& Note() const { return m_note; }

  // fsPath: a listed file, below the folder given to Load, with its entry
  // (sized: its status taken).
  bool RulesOut(const std::string& fsPath, const platform::DirectoryEntry& entry) const;

  // The index file of a folder (its real path); empty when it cannot be named.
  static std::string IndexFileOf(const std::string& fsFolder);

 private:
  std::unique_ptr<IndexCandidates> m_candidates;
  std::string m_prefix;  // the folder with its separator
  std::string m_note;
};
