#pragma once
// Brings the index of a tree up to date with a listing of its files: a file
// whose stamp is unchanged keeps its entry; a new or changed one is read
// and gets a new id, its grams going to a new segment; a file no longer
// listed is dropped. All in one transaction: stopped or failed, the index
// is the one before.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/StopToken.h"
#include "platform/TextEncoding.h"

#include "index/IndexStore.h"

class IndexBuilder {
 public:
  struct Counts {
    std::size_t listed = 0;   // files in the listing
    std::size_t toRead = 0;   // new or changed
    std::size_t read = 0;     // read so far
    std::size_t dropped = 0;  // no longer listed, or changed
    std::uint64_t bytesRead = 0;
  };
  enum class Outcome { Done, Stopped, Failed };

  // threads 0: one per core. memoryBytes: posting lists held before they go
  // to the database as a segment.
  IndexBuilder(platform::EncodingChoice encoding, unsigned threads, std::size_t memoryBytes = 96u << 20);

  // fsRoot: the tree's folder; paths: its files below it, in listing order.
  // progress is called now and then from the calling thread. listed (when
  // given): each path's stamp as the listing took it (unknown where it took
  // none), compared with the index in place of asking for it again.
  Outcome Update(IndexStore& store, const std::string& fsRoot, const std::vector<std::string>& paths,
                 const platform::StopToken& stop, const std::function<void(const Counts&)>& progress,
                 const std::vector<FileStamp>* listed = nullptr);
  const Counts& Result() const { return m_counts; }
  // Settings written with the update, in its transaction.
  void SetMeta(std::vector<std::pair<std::string, std::string>> meta) { m_meta = std::move(meta); }
  // The listing's folders, written with the update in place of the last ones.
  void SetFolders(std::vector<StoredFolder> folders) { m_folders = std::move(folders); }
  const std::string& Error() const { return m_error; }

 private:
  platform::EncodingChoice m_encoding;
  unsigned m_threads;
  std::size_t m_memoryBytes;
  Counts m_counts;
  std::vector<std::pair<std::string, std::string>> m_meta;
  std::vector<StoredFolder> m_folders;
  std::string m_error;
};
