/*
 * Round-trips directory entries and their ids through FolderListing::Pack and Unpack. The entries
 * cover a folder, a broken link, an entry without a size, a non-ASCII name and an empty name. They
 * also cover a time before 1970, a size of 2^40 and the largest inode. Every field is compared one
 * by one. Unpack must then refuse each shorter prefix of the packed bytes, and the packed bytes
 * with one extra byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/FolderListing.h"

namespace {

using platform::DirectoryEntry;
using platform::EntryProblem;

// Builds an ordinary sized file entry from the given values; every other field keeps its
// DirectoryEntry default.
DirectoryEntry File(const char* name, std::uint64_t size, std::int64_t mtime, std::int64_t ctime, std::uint64_t inode) {
  DirectoryEntry e{name, false, size};
  e.mtime = mtime;
  e.ctime = ctime;
  e.inode = inode;
  return e;
}

TEST(FolderListingTest, KeepsEveryKindOfEntryWithItsId) {
  DirectoryEntry folder{"sub", true, 0};
  DirectoryEntry broken{"dangling", false, 0};
  broken.problem = EntryProblem::BrokenLink;
  DirectoryEntry unsized{"plain.c", false, 0};
  unsized.sized = false;
  const std::vector<DirectoryEntry> entries = {
      File("a.c", 12, 1'700'000'000'123456789, 1'700'000'001'000000000, 42),
      folder,
      broken,
      unsized,
      File("\xE4\xBA\x9C.txt", 0, -5'000'000'000, 0, ~std::uint64_t{0}),  // before 1970, the largest inode
      File("", 1ull << 40, 0, 1, 1),
  };
  // Ids line up with entries by index. The folder, the broken link and the unsized entry carry 0,
  // and all six values are expected back exactly.
  const std::vector<std::uint32_t> ids = {7, 0, 0, 0, 0xFFFFFFFFu, 0};
  const std::string packed = FolderListing::Pack(entries, ids);
  std::vector<DirectoryEntry> back;
  std::vector<std::uint32_t> backIds;
  ASSERT_TRUE(FolderListing::Unpack(packed.data(), packed.size(), back, backIds));
  ASSERT_EQ(back.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].name);
    EXPECT_EQ(back[i].name, entries[i].name);
    EXPECT_EQ(back[i].isFolder, entries[i].isFolder);
    EXPECT_EQ(back[i].sized, entries[i].sized);
    EXPECT_EQ(back[i].problem, entries[i].problem);
    EXPECT_EQ(back[i].size, entries[i].size);
    EXPECT_EQ(back[i].mtime, entries[i].mtime);
    EXPECT_EQ(back[i].ctime, entries[i].ctime);
    EXPECT_EQ(back[i].inode, entries[i].inode);
  }
  // Only a file with a status can be held by the index.
  EXPECT_EQ(backIds, (std::vector<std::uint32_t>{7, 0, 0, 0, 0xFFFFFFFFu, 0}));

  // Cut short or with bytes to spare, the form is refused.
  for (std::size_t cut = 0; cut < packed.size(); ++cut)
    EXPECT_FALSE(FolderListing::Unpack(packed.data(), cut, back, backIds)) << cut;
  // One trailing zero byte must be refused, so Unpack has to use the whole buffer, not stop once
  // the entries are read.
  const std::string longer = packed + '\0';
  EXPECT_FALSE(FolderListing::Unpack(longer.data(), longer.size(), back, backIds));
}

}  // namespace
