#pragma once
// What an index says of the files of one search: which files it rules out.
// A file is passed over only when the index holds it as a text with none of
// the grams any keyword needs, and it still has the stamp it had then; every
// other file (new, changed, not text, not in the index) is searched.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "index/FileStamp.h"
#include "index/GramQuery.h"

class IndexStore;

class IndexCandidates {
 public:
  // Reads what query needs from the index in one snapshot. False with the
  // reason in *error (the search then goes on without the index).
  bool Load(IndexStore& store, const GramQuery& query, std::string* error);

  // relative: the file's path below the indexed tree; stamp: its status now.
  bool RulesOut(std::string_view relative, const FileStamp& stamp) const;
  // The same, asking the file system for the stamp of fsPath.
  bool RulesOut(std::string_view relative, const std::string& fsPath) const;

  std::size_t RuledOutCount() const { return m_count; }
  std::size_t IndexedCount() const { return m_indexed; }

 private:
  // The files ruled out: their paths in one arena, found by hash.
  struct Entry {
    std::uint64_t hash;
    std::uint32_t offset, length;
    FileStamp stamp;
  };
  void Insert(const std::string& path, const FileStamp& stamp);
  static std::uint64_t Hash(std::string_view s);

  std::string m_paths;
  std::vector<Entry> m_slots;  // open addressing; length 0 with hash 0: empty
  std::size_t m_count = 0;
  std::size_t m_indexed = 0;
};
