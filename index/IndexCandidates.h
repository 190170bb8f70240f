#pragma once
// What an index says of the files of one search: which files it rules out.
// A file is passed over only when the index holds it as a text with none of
// the grams any keyword needs, and it still has the stamp it had then; every
// other file (new, changed, not text, not in the index) is searched.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "index/FileStamp.h"
#include "index/GramQuery.h"

class IndexStore;

class IndexCandidates {
 public:
  // Reads what query needs from the index in one snapshot. False with the
  // reason in *error (the search then goes on without the index).
  bool Load(IndexStore& store, const GramQuery& query, std::string* error);

  // relative: the file's path below the indexed tree; fsPath: its path.
  bool RulesOut(const std::string& relative, const std::string& fsPath) const;

  std::size_t RuledOutCount() const { return m_ruledOut.size(); }
  std::size_t IndexedCount() const { return m_indexed; }

 private:
  std::unordered_map<std::string, FileStamp> m_ruledOut;
  std::size_t m_indexed = 0;
};
