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
  // Without readFiles, the files are not read: the snapshot stays open for
  // RulesOutId and RulesOutRow, and the caller ends it (store.Rollback()).
  bool Load(IndexStore& store, const GramQuery& query, std::string* error, bool readFiles = true);

  // relative: the file's path below the indexed tree; stamp: its status now.
  bool RulesOut(std::string_view relative, const FileStamp& stamp) const;
  // The same, asking the file system for the stamp of fsPath.
  bool RulesOut(std::string_view relative, const std::string& fsPath) const;

  // Whether the text file of that id (in the snapshot) holds no keyword's grams.
  bool RulesOutId(std::uint32_t id) const;
  // RulesOut asking the snapshot for the file's row.
  bool RulesOutRow(IndexStore& store, std::string_view relative, const FileStamp& stamp) const;

  std::size_t RuledOutCount() const { return m_count; }
  std::size_t IndexedCount() const { return m_indexed; }

 private:
  // The files ruled out: their paths in one arena, found by hash. The open
  // addressing table holds only entry numbers, so that sizing it for every
  // file of a large tree costs a little memory to clear, not the entries.
  struct Entry {
    std::uint64_t hash;
    std::uint32_t offset, length;
    FileStamp stamp;
  };
  void Insert(std::string_view path, const FileStamp& stamp);
  static std::uint64_t Hash(std::string_view s);

  bool m_everyFile = true;
  std::vector<std::uint32_t> m_candidateIds;  // ascending
  std::string m_paths;
  std::vector<Entry> m_entries;
  std::vector<std::uint32_t> m_slots;  // entry number + 1; 0: empty
  std::size_t m_count = 0;
  std::size_t m_indexed = 0;
};
