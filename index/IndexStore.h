#pragma once
// The index of one tree in an SQLite database in the user's cache folder:
// the files (path below the tree, stamp, kind), the posting lists of the
// grams in segments, and a few settings. Every change happens in one
// transaction, so an index is always the one before a run or the one after.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "index/FileStamp.h"
#include "platform/DirectoryList.h"

struct sqlite3;
struct sqlite3_stmt;

// How a file was found when it was indexed.
enum class IndexedKind : int {
  Text = 0,      // its grams are in the index
  NotText = 1,   // binary or empty: always searched, so that it is said as now
  Unknown = 2,   // unreadable, or changing while read: always searched
};

struct IndexedFile {
  std::uint32_t id = 0;
  std::string path;  // below the tree, file-system bytes
  FileStamp stamp;
  IndexedKind kind = IndexedKind::Unknown;
};

// A folder's listing as an index run read it, with the folder's stamp taken
// before the reading.
struct StoredFolder {
  std::string path;  // below the tree, empty for the tree itself
  FileStamp stamp;
  std::vector<platform::DirectoryEntry> entries;
};

class IndexStore {
 public:
  IndexStore() = default;
  ~IndexStore();
  IndexStore(const IndexStore&) = delete;
  IndexStore& operator=(const IndexStore&) = delete;

  // $XDG_CACHE_HOME/korvane, else $HOME/.cache/korvane; empty when neither is set.
  static std::string CacheFolder();
  // The database of the tree at realRoot (a real path), in the cache folder;
  // empty when there is no cache folder.
  static std::string PathFor(const std::string& realRoot);

  // Opens (write: creates, with the cache folder) the database. False with
  // the reason in *error.
  bool Open(const std::string& path, bool write, std::string* error);
  const std::string& Error() const { return m_error; }

  bool Begin(bool write);
  bool Commit();
  void Rollback();

  // A setting; empty when it is not there.
  std::string Meta(const std::string& key);
  bool SetMeta(const std::string& key, const std::string& value);

  bool ForEachFile(const std::function<void(IndexedFile&&)>& fn);
  // The same without a copy of each path: path lives until fn returns.
  using FileRowFunction = std::function<void(std::uint32_t id, std::string_view path, const FileStamp&, IndexedKind)>;
  bool ForEachFileRow(const FileRowFunction& fn);
  bool InsertFile(const IndexedFile& file);
  bool DeleteFile(std::uint32_t id);
  std::int64_t FileCount();

  // The folder listings of the last run, in place of those before; each
  // file entry gets the id of the text file the index holds under its path
  // with its status (FolderListing).
  bool ReplaceFolders(const std::vector<StoredFolder>& folders);
  // The file the index holds under path; false when none (or on an error:
  // see Error()).
  bool FileByPath(std::string_view path, IndexedFile* file);
  // False in an index made before folders were kept.
  bool HasFolders();
  // The kept folder at path (below the tree): its stamp, and its entries
  // (FolderListing), which stay readable until the next call. False when
  // there is none, or on an error (then nothing is trusted either).
  bool FolderByPath(std::string_view path, FileStamp* stamp, std::string_view* entries);

  // A segment's posting lists (PostingList::Pack), grams ascending; they go
  // into large blobs with a directory beside them, so that no short list
  // costs a database page of its own.
  bool AddList(std::uint32_t gram, std::uint32_t segment, const std::string& packed);
  bool EndSegment();
  // The ids of every segment of a gram, ascending (segments hold ascending ranges).
  bool ReadGram(std::uint32_t gram, std::vector<std::uint32_t>& ids);
  // The bytes of a gram's lists, 0 when no file holds it.
  bool GramBytes(std::uint32_t gram, std::uint64_t* bytes);
  // What the index of a folder (any spelling of it) is, for a display:
  // false when the folder has none. updated: seconds since the epoch.
  static bool Describe(const std::string& fsFolder, std::int64_t* updated, std::int64_t* files);
  // Bytes of the database file and its write-ahead log.
  static std::uint64_t DiskBytes(const std::string& path);

 private:
  bool Exec(const char* sql);
  sqlite3_stmt* Prepare(sqlite3_stmt*& slot, const char* sql);
  bool Fail(const char* what);

  sqlite3* m_db = nullptr;
  std::string m_error;
  sqlite3_stmt* m_getMeta = nullptr;
  sqlite3_stmt* m_setMeta = nullptr;
  sqlite3_stmt* m_insertFile = nullptr;
  sqlite3_stmt* m_deleteFile = nullptr;
  sqlite3_stmt* m_fileByPath = nullptr;
  bool WriteChunk();

  sqlite3_stmt* m_insertGram = nullptr;
  sqlite3_stmt* m_insertChunk = nullptr;
  sqlite3_stmt* m_readGram = nullptr;
  sqlite3_stmt* m_gramBytes = nullptr;
  sqlite3_stmt* m_folderByPath = nullptr;
  struct sqlite3_blob* m_blob = nullptr;  // the chunk last read from
  std::int64_t m_blobRow = -1;
  std::string m_chunk;  // being filled
  std::int64_t m_chunkId = -1;
  std::vector<char> m_readBuffer;
  // Directory rows of the chunk being filled: written once its id is known.
  struct Entry {
    std::uint32_t gram, segment, offset, length;
  };
  std::vector<Entry> m_entries;
};
