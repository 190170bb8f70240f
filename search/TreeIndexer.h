#pragma once
// Lists a tree as a search does and brings the tree's index up to date: the
// one procedure of `korvane-cli index` and the window's index command.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "index/IndexBuilder.h"
#include "model/ListingOptions.h"
#include "platform/StopToken.h"

class IndexStore;
struct StoredFolder;
struct FileStamp;

class TreeIndexer {
 public:
  // Which files of the tree are indexed.
  struct Listing {
    bool subFolders = false;
    std::string masks = "*.*";  // UTF-8
    ListingOptions options;
  };
  enum class Outcome { Done, Stopped, Failed };

  // fsFolder: the tree (any spelling; its real path names the index).
  // listing null: as the last run listed, or every file with subfolders for
  // a first run. progress (calling thread): the counts so far; listing
  // true while the files are still being listed.
  Outcome Run(const std::string& fsFolder, const Listing* listing, unsigned threads, const platform::StopToken& stop,
              const std::function<void(const IndexBuilder::Counts&, bool listing)>& progress);
  const IndexBuilder::Counts& Result() const { return m_counts; }
  const std::string& Error() const { return m_error; }
  // The real path of the tree last run on.
  const std::string& Root() const { return m_root; }

  // The listing the last run stored in an index; false when there is none.
  static bool StoredListing(IndexStore& store, Listing* listing);
  // The files of the tree at root (a real path) below it, in listing order;
  // false when stopped, or with *problem when it cannot be listed. folders
  // (when given): the folders listed, below root, with what they held, but
  // for those changed too lately to be kept; stamps (with folders): each
  // file's stamp as the listing took it.
  static bool ListFiles(const std::string& root, const Listing& listing, const platform::StopToken& stop,
                        std::vector<std::string>& relative, std::string* problem,
                        std::vector<StoredFolder>* folders = nullptr, std::vector<FileStamp>* stamps = nullptr);

 private:
  IndexBuilder::Counts m_counts;
  std::string m_error, m_root;
};
