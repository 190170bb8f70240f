/*
 * Holds a search index in one SQLite database per tree. It keeps files rows with each path's id,
 * stamp and kind, and posting lists of ids per gram packed into blobs in chunks. A grams directory
 * gives, per gram and segment, the chunk, offset and length of its list, beside folder listings
 * and meta settings. Writers call AddList for each list of a segment, then EndSegment to flush
 * what m_chunk still buffers, before Commit. Readers work inside Begin, and ReadGram reads through
 * one incremental blob handle kept between calls; Begin and Rollback drop that handle, and
 * Rollback also drops unwritten lists.
 */
#include "index/IndexStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "index/FolderListing.h"
#include "index/PostingList.h"
#include "platform/PathNames.h"

namespace {

// The grams key (gram, segment) allows one list per gram in each segment. files.id is given by the
// writer, not assigned, and paths are blobs compared byte for byte.
constexpr const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS files(id INTEGER PRIMARY KEY, path BLOB NOT NULL UNIQUE,"
    " size INTEGER NOT NULL, mtime INTEGER NOT NULL, ctime INTEGER NOT NULL, inode INTEGER NOT NULL,"
    " kind INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS chunks(id INTEGER PRIMARY KEY, bytes BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS grams(gram INTEGER NOT NULL, segment INTEGER NOT NULL, chunk INTEGER NOT NULL,"
    " offset INTEGER NOT NULL, length INTEGER NOT NULL, PRIMARY KEY(gram, segment)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS folders(path BLOB PRIMARY KEY, size INTEGER NOT NULL, mtime INTEGER NOT NULL,"
    " ctime INTEGER NOT NULL, inode INTEGER NOT NULL, entries BLOB NOT NULL) WITHOUT ROWID;";

// Posting lists are packed into blobs of about this size.
constexpr std::size_t kChunkBytes = 1u << 20;

// FNV-1a: a stable name for a path in the cache folder.
std::uint64_t Fnv(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

// The statements and the blob handle are released first, because sqlite3_close will not close a
// connection that still holds them. sqlite3_finalize accepts the null slots of statements never
// used.
IndexStore::~IndexStore() {
  if (m_blob) sqlite3_blob_close(m_blob);
  for (sqlite3_stmt* s : {m_getMeta, m_setMeta, m_insertFile, m_deleteFile, m_fileByPath, m_insertGram, m_insertChunk, m_readGram, m_gramBytes, m_folderByPath})
    sqlite3_finalize(s);
  if (m_db) sqlite3_close(m_db);
}

// An XDG_CACHE_HOME that is not absolute is ignored. With no usable HOME either, the empty result
// means there is no index path.
std::string IndexStore::CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/korvane";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.cache/korvane";
  return std::string();
}

// The readable part is the root's last component, with every byte other than letters, digits, -, _
// and . turned to _, cut to 40 bytes. The hash of the whole path keeps apart two roots with the
// same last component. /srv/my notes gives my_notes-<16 hex digits>.index, and / has no last
// component, so it gives root.
std::string IndexStore::PathFor(const std::string& realRoot) {
  const std::string folder = CacheFolder();
  if (folder.empty()) return folder;
  std::string name = std::filesystem::path(realRoot).filename().string();
  if (name.empty()) name = "root";
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) c = '_';
  if (name.size() > 40) name.resize(40);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv(realRoot)));
  return folder + "/" + name + "-" + hash + ".index";
}

// Always returns false, so a caller can end with return ok || Fail(...).
bool IndexStore::Fail(const char* what) {
  m_error = std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database");
  return false;
}

bool IndexStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  m_error = message ? message : "SQLite error";
  sqlite3_free(message);
  return false;
}

// Only a writer makes the folder and may create the file; a reader opens an existing database or
// fails. With NOMUTEX the connection must not be used from two threads at once. On failure m_db
// may still hold a handle, which the destructor closes.
bool IndexStore::Open(const std::string& path, bool write, std::string* error) {
  if (write) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
      *error = "cannot make the cache folder: " + ec.message();
      return false;
    }
  }
  const int flags = write ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READWRITE;
  if (sqlite3_open_v2(path.c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    *error = m_db ? sqlite3_errmsg(m_db) : "cannot open the index";
    return false;
  }
  // A locked database is retried for up to ten seconds before a call fails as busy.
  sqlite3_busy_timeout(m_db, 10000);
  // A write-ahead log lets searches read the last index while a run writes
  // the next; a run cut short leaves the last index as it was.
  // Large pages for a new database: reading a list from the middle of a
  // blob of lists walks the blob's chain of pages from its start.
  bool ok = !write || Exec("PRAGMA page_size=65536;");
  ok = ok && Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-32768; PRAGMA mmap_size=268435456;");
  // Only a writer creates the tables, so a database opened for reading may lack one; HasFolders
  // checks for folders.
  if (ok && write) ok = Exec(kSchema);
  if (!ok) {
    *error = m_error;
    return false;
  }
  return true;
}

// The blob handle is dropped so that ReadGram opens a new one in this transaction. BEGIN IMMEDIATE
// takes the write lock now, so a second writer waits here, within the busy timeout, rather than
// failing later. A plain BEGIN takes its snapshot at the first read.
bool IndexStore::Begin(bool write) {
  if (m_blob) sqlite3_blob_close(m_blob);
  m_blob = nullptr;
  m_blobRow = -1;
  return Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
}
bool IndexStore::Commit() { return Exec("COMMIT"); }
// Lists buffered by AddList and not yet written are dropped too, so a later segment does not start
// with them. A failed ROLLBACK only sets m_error.
void IndexStore::Rollback() {
  if (m_blob) sqlite3_blob_close(m_blob);
  m_blob = nullptr;
  m_blobRow = -1;
  m_chunk.clear();
  m_entries.clear();
  Exec("ROLLBACK");
}

// Each slot is prepared once and gives null on failure, with m_error set. The reset and the
// cleared bindings make every use start fresh.
sqlite3_stmt* IndexStore::Prepare(sqlite3_stmt*& slot, const char* sql) {
  if (!slot && sqlite3_prepare_v2(m_db, sql, -1, &slot, nullptr) != SQLITE_OK) {
    Fail("prepare");
    return nullptr;
  }
  sqlite3_reset(slot);
  sqlite3_clear_bindings(slot);
  return slot;
}

std::string IndexStore::Meta(const std::string& key) {
  sqlite3_stmt* s = Prepare(m_getMeta, "SELECT value FROM meta WHERE key=?");
  if (!s) return std::string();
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::string value;
  if (sqlite3_step(s) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (text) value.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
  }
  sqlite3_reset(s);
  return value;
}

bool IndexStore::SetMeta(const std::string& key, const std::string& value) {
  sqlite3_stmt* s = Prepare(m_setMeta, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
  if (!s) return false;
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  const bool ok = sqlite3_step(s) == SQLITE_DONE;
  sqlite3_reset(s);
  return ok || Fail("setting");
}

// The path is copied because the view that ForEachFileRow passes is valid only inside its
// callback.
bool IndexStore::ForEachFile(const std::function<void(IndexedFile&&)>& fn) {
  return ForEachFileRow([&](std::uint32_t id, std::string_view path, const FileStamp& stamp, IndexedKind kind) {
    fn(IndexedFile{id, std::string(path), stamp, kind});
  });
}

// The view given to fn points into SQLite's row and lasts only until the next step. stamp is one
// object reused for every row.
bool IndexStore::ForEachFileRow(const FileRowFunction& fn) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(m_db, "SELECT id, path, size, mtime, ctime, inode, kind FROM files", -1, &s, nullptr) !=
      SQLITE_OK)
    return Fail("reading the files");
  int rc;
  FileStamp stamp;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto id = static_cast<std::uint32_t>(sqlite3_column_int64(s, 0));
    const void* path = sqlite3_column_blob(s, 1);
    const std::string_view view(path ? static_cast<const char*>(path) : "",
                                path ? static_cast<std::size_t>(sqlite3_column_bytes(s, 1)) : 0);
    stamp.size = sqlite3_column_int64(s, 2);
    stamp.mtime = sqlite3_column_int64(s, 3);
    stamp.ctime = sqlite3_column_int64(s, 4);
    stamp.inode = static_cast<std::uint64_t>(sqlite3_column_int64(s, 5));
    fn(id, view, stamp, static_cast<IndexedKind>(sqlite3_column_int(s, 6)));
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE || Fail("reading the files");
}

// SQLITE_STATIC is enough here, because f.path lives until the reset below. A path or id already
// in files makes the insert fail.
bool IndexStore::InsertFile(const IndexedFile& f) {
  sqlite3_stmt* s = Prepare(
      m_insertFile, "INSERT INTO files(id, path, size, mtime, ctime, inode, kind) VALUES(?, ?, ?, ?, ?, ?, ?)");
  if (!s) return false;
  sqlite3_bind_int64(s, 1, f.id);
  sqlite3_bind_blob(s, 2, f.path.data(), static_cast<int>(f.path.size()), SQLITE_STATIC);
  sqlite3_bind_int64(s, 3, f.stamp.size);
  sqlite3_bind_int64(s, 4, f.stamp.mtime);
  sqlite3_bind_int64(s, 5, f.stamp.ctime);
  sqlite3_bind_int64(s, 6, static_cast<std::int64_t>(f.stamp.inode));
  sqlite3_bind_int(s, 7, static_cast<int>(f.kind));
  const bool ok = sqlite3_step(s) == SQLITE_DONE;
  sqlite3_reset(s);
  return ok || Fail("adding a file");
}

// Only the files row goes; posting lists are not touched here. An id that is not present still
// gives true.
bool IndexStore::DeleteFile(std::uint32_t id) {
  sqlite3_stmt* s = Prepare(m_deleteFile, "DELETE FROM files WHERE id=?");
  if (!s) return false;
  sqlite3_bind_int64(s, 1, id);
  const bool ok = sqlite3_step(s) == SQLITE_DONE;
  sqlite3_reset(s);
  return ok || Fail("dropping a file");
}

std::int64_t IndexStore::FileCount() {
  sqlite3_stmt* s = nullptr;
  std::int64_t n = -1;
  if (sqlite3_prepare_v2(m_db, "SELECT count(*) FROM files", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    n = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return n;
}

// Replaces every folder row with the given listings. Each entry is packed with the id of the
// indexed text file at its path, when that row's stamp equals the entry's size, times and inode,
// and with 0 otherwise. Folders, unsized entries and entries with a problem always get 0, and an
// empty list only clears the table.
bool IndexStore::ReplaceFolders(const std::vector<StoredFolder>& folders) {
  if (!Exec("DELETE FROM folders")) return false;
  if (folders.empty()) return true;
  // Which text file each path is, with what status: read once, not a query per entry.
  struct Row {
    std::uint32_t id;
    FileStamp stamp;
  };
  std::unordered_map<std::string, Row> text;
  // Read in the caller's transaction, so files inserted earlier in the same update are found.
  if (!ForEachFileRow([&](std::uint32_t id, std::string_view path, const FileStamp& stamp, IndexedKind kind) {
        if (kind == IndexedKind::Text && stamp.Known()) text.emplace(std::string(path), Row{id, stamp});
      }))
    return false;
  std::vector<std::uint32_t> ids;
  std::string key;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(m_db, "INSERT INTO folders(path, size, mtime, ctime, inode, entries) VALUES(?, ?, ?, ?, ?, ?)",
                         -1, &s, nullptr) != SQLITE_OK)
    return Fail("writing the folders");
  bool ok = true;
  for (const StoredFolder& f : folders) {
    ids.assign(f.entries.size(), 0);
    for (std::size_t i = 0; i < f.entries.size(); ++i) {
      const platform::DirectoryEntry& e = f.entries[i];
      if (e.isFolder || !e.sized || e.problem != platform::EntryProblem::None) continue;
      // In the root folder (empty path), entry a.txt is looked up as a.txt; in src, as src/a.txt.
      key = f.path.empty() ? e.name : f.path + "/" + e.name;
      const auto row = text.find(key);
      FileStamp stamp;
      stamp.size = static_cast<std::int64_t>(e.size);
      stamp.mtime = e.mtime;
      stamp.ctime = e.ctime;
      stamp.inode = e.inode;
      if (row != text.end() && row->second.stamp == stamp) ids[i] = row->second.id;
    }
    const std::string entries = FolderListing::Pack(f.entries, ids);
    sqlite3_bind_blob(s, 1, f.path.data(), static_cast<int>(f.path.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, f.stamp.size);
    sqlite3_bind_int64(s, 3, f.stamp.mtime);
    sqlite3_bind_int64(s, 4, f.stamp.ctime);
    sqlite3_bind_int64(s, 5, static_cast<std::int64_t>(f.stamp.inode));
    sqlite3_bind_blob(s, 6, entries.data(), static_cast<int>(entries.size()), SQLITE_STATIC);
    ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    if (!ok) break;
  }
  sqlite3_finalize(s);
  return ok || Fail("writing the folders");
}

// False both when no row has that path and on error, and only an error sets m_error. Without a
// row, *f is left as it was.
bool IndexStore::FileByPath(std::string_view path, IndexedFile* f) {
  sqlite3_stmt* s = Prepare(m_fileByPath, "SELECT id, size, mtime, ctime, inode, kind FROM files WHERE path=?");
  if (!s) return false;
  sqlite3_bind_blob(s, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    f->id = static_cast<std::uint32_t>(sqlite3_column_int64(s, 0));
    f->path.assign(path);
    f->stamp.size = sqlite3_column_int64(s, 1);
    f->stamp.mtime = sqlite3_column_int64(s, 2);
    f->stamp.ctime = sqlite3_column_int64(s, 3);
    f->stamp.inode = static_cast<std::uint64_t>(sqlite3_column_int64(s, 4));
    f->kind = static_cast<IndexedKind>(sqlite3_column_int(s, 5));
  }
  sqlite3_reset(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail("reading a file");
  return rc == SQLITE_ROW;
}

// Looks in the schema rather than the table, which a read-only Open never creates.
bool IndexStore::HasFolders() {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='folders'", -1, &s,
                         nullptr) != SQLITE_OK)
    return Fail("reading the folders");
  const bool kept = sqlite3_step(s) == SQLITE_ROW;
  sqlite3_finalize(s);
  return kept;
}

// On a row the statement is left unreset, so that *entries, which points into it, stays valid. The
// next call's Prepare resets it and ends that validity.
bool IndexStore::FolderByPath(std::string_view path, FileStamp* stamp, std::string_view* entries) {
  sqlite3_stmt* s = Prepare(m_folderByPath, "SELECT size, mtime, ctime, inode, entries FROM folders WHERE path=?");
  if (!s) return false;
  sqlite3_bind_blob(s, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    stamp->size = sqlite3_column_int64(s, 0);
    stamp->mtime = sqlite3_column_int64(s, 1);
    stamp->ctime = sqlite3_column_int64(s, 2);
    stamp->inode = static_cast<std::uint64_t>(sqlite3_column_int64(s, 3));
    const void* p = sqlite3_column_blob(s, 4);
    *entries = std::string_view(p ? static_cast<const char*>(p) : "",
                                p ? static_cast<std::size_t>(sqlite3_column_bytes(s, 4)) : 0);
    return true;  // the row stays current until the next call
  }
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) Fail("reading a folder");
  return false;
}

// A list is never split: it goes into the current chunk at the buffer's length, and the chunk is
// written once it reaches kChunkBytes, so it can run over by its last list. With lists of 300,000
// bytes, the fourth brings the total to 1,200,000 ≥ 1,048,576, and it is written with the other
// three.
bool IndexStore::AddList(std::uint32_t gram, std::uint32_t segment, const std::string& packed) {
  m_entries.push_back({gram, segment, static_cast<std::uint32_t>(m_chunk.size()),
                       static_cast<std::uint32_t>(packed.size())});
  m_chunk += packed;
  return m_chunk.size() < kChunkBytes || WriteChunk();
}

// Writes the last part-filled chunk of a segment; with nothing buffered it gives true.
bool IndexStore::EndSegment() { return m_chunk.empty() || WriteChunk(); }

// The chunk row goes in first, so that its rowid can be put in each directory row. Offsets are
// relative to the chunk because the buffer starts empty after each write. On failure the buffer
// and entries stay until Rollback.
bool IndexStore::WriteChunk() {
  sqlite3_stmt* s = Prepare(m_insertChunk, "INSERT INTO chunks(bytes) VALUES(?)");
  if (!s) return false;
  sqlite3_bind_blob(s, 1, m_chunk.data(), static_cast<int>(m_chunk.size()), SQLITE_STATIC);
  const bool ok = sqlite3_step(s) == SQLITE_DONE;
  sqlite3_reset(s);
  if (!ok) return Fail("writing posting lists");
  const std::int64_t chunk = sqlite3_last_insert_rowid(m_db);
  sqlite3_stmt* g =
      Prepare(m_insertGram, "INSERT INTO grams(gram, segment, chunk, offset, length) VALUES(?, ?, ?, ?, ?)");
  if (!g) return false;
  for (const Entry& e : m_entries) {
    sqlite3_bind_int64(g, 1, e.gram);
    sqlite3_bind_int64(g, 2, e.segment);
    sqlite3_bind_int64(g, 3, chunk);
    sqlite3_bind_int64(g, 4, e.offset);
    sqlite3_bind_int64(g, 5, e.length);
    const bool done = sqlite3_step(g) == SQLITE_DONE;
    sqlite3_reset(g);
    if (!done) return Fail("writing the gram directory");
  }
  m_chunk.clear();
  m_entries.clear();
  return true;
}

// Reads the gram's list in each segment in turn. The blob handle stays open between calls, so a
// list in the same chunk as the last needs no reopen, and one in another chunk needs only
// sqlite3_blob_reopen. The first damaged list stops the reading with its own message.
bool IndexStore::ReadGram(std::uint32_t gram, std::vector<std::uint32_t>& ids) {
  sqlite3_stmt* s = Prepare(m_readGram, "SELECT chunk, offset, length FROM grams WHERE gram=? ORDER BY segment");
  if (!s) return false;
  sqlite3_bind_int64(s, 1, gram);
  int rc;
  bool ok = true;
  while (ok && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const std::int64_t chunk = sqlite3_column_int64(s, 0);
    const int offset = sqlite3_column_int(s, 1);
    const int length = sqlite3_column_int(s, 2);
    int opened = SQLITE_OK;
    if (!m_blob) opened = sqlite3_blob_open(m_db, "main", "chunks", "bytes", chunk, 0, &m_blob);
    else if (m_blobRow != chunk) opened = sqlite3_blob_reopen(m_blob, chunk);
    if (opened != SQLITE_OK) {
      sqlite3_reset(s);
      return Fail("reading posting lists");
    }
    m_blobRow = chunk;
    m_readBuffer.resize(static_cast<std::size_t>(length));
    if (sqlite3_blob_read(m_blob, m_readBuffer.data(), length, offset) != SQLITE_OK) {
      sqlite3_reset(s);
      return Fail("reading posting lists");
    }
    ok = PostingList::Decode(m_readBuffer.data(), m_readBuffer.size(), ids);
  }
  sqlite3_reset(s);
  if (!ok) {
    m_error = "a posting list is damaged";
    return false;
  }
  if (rc != SQLITE_DONE) return Fail("reading posting lists");
  return true;
}

// total() gives 0.0, not NULL, when the gram has no rows. A gram in no list therefore reads as 0
// bytes, which Load takes as no file holding it.
bool IndexStore::GramBytes(std::uint32_t gram, std::uint64_t* bytes) {
  sqlite3_stmt* s = Prepare(m_gramBytes, "SELECT total(length) FROM grams WHERE gram=?");
  if (!s) return false;
  sqlite3_bind_int64(s, 1, gram);
  const bool ok = sqlite3_step(s) == SQLITE_ROW;
  if (ok) *bytes = static_cast<std::uint64_t>(sqlite3_column_double(s, 0));
  sqlite3_reset(s);
  return ok || Fail("reading the gram directory");
}

// The index is stat'ed and opened for reading only, so asking about a tree without one creates
// nothing. No updated setting gives false, and *files is -1 if the count fails.
bool IndexStore::Describe(const std::string& fsFolder, std::int64_t* updated, std::int64_t* files) {
  const std::string real = platform::PathNames::RealPath(fsFolder);
  if (real.empty()) return false;
  const std::string path = PathFor(real);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  IndexStore store;
  std::string error;
  if (!store.Open(path, false, &error)) return false;
  const std::string when = store.Meta("updated");
  if (when.empty()) return false;
  *updated = std::stoll(when);
  *files = store.FileCount();
  return true;
}

// A file that is not there adds 0. The write-ahead log counts too, as it can hold pages not yet
// copied into the main file.
std::uint64_t IndexStore::DiskBytes(const std::string& path) {
  std::uint64_t total = 0;
  for (const char* suffix : {"", "-wal"}) {
    struct stat st {};
    if (::stat((path + suffix).c_str(), &st) == 0) total += static_cast<std::uint64_t>(st.st_size);
  }
  return total;
}
