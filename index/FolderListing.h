#pragma once
// A folder's entries as the listing read them, kept in the index with the
// folder's own stamp. Adding, removing or renaming an entry changes the
// folder's modification time, so while that stamp holds the names are the
// same; a file rewritten in place does not change it, which is why the
// entries' stamps are only ever compared with the index's, never taken as
// the file's status now.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DirectoryList.h"

class FolderListing {
 public:
  // The entries in a compact form (sized entries keep their status), each
  // with the id the index holds it as text under with that status (0: none).
  static std::string Pack(const std::vector<platform::DirectoryEntry>& entries, const std::vector<std::uint32_t>& ids);
  // False when the bytes are not such a form (entries then hold nothing
  // trustworthy).
  static bool Unpack(const void* bytes, std::size_t length, std::vector<platform::DirectoryEntry>& entries,
                     std::vector<std::uint32_t>& ids);
};
