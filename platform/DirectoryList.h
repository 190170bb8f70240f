#pragma once
// The entries of one folder, in the order the file system returns them.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Why an entry that is neither a file nor a folder cannot be searched.
enum class EntryProblem : unsigned char {
  None,
  BrokenLink,   // a symbolic link to nothing
  LinkLoop,     // symbolic links that lead back to themselves
  NotRegular,   // a pipe, socket or device
  Unreadable,   // a link whose target's status cannot be read
};

struct DirectoryEntry {
  std::string name;  // file-system bytes, without the folder
  bool isFolder;
  std::uint64_t size;
  bool sized = true;  // false: a regular file listed without its size (size 0)
  EntryProblem problem = EntryProblem::None;  // not None: no file to search
  // A sized file's times (nanoseconds) and inode, as its status gave them.
  std::int64_t mtime = -1;
  std::int64_t ctime = -1;
  std::uint64_t inode = 0;
};

class DirectoryList {
 public:
  // The folder's open step. Replaceable so tests can hold a listing at a
  // folder of their choice.
  using OpenFunction = void* (*)(const char* folder);  // a DIR*, or null
  static void SetOpenFunction(OpenFunction fn);  // nullptr restores the default

  // False when the folder cannot be read. "." and ".." are included (callers
  // skip them). Links are followed to files, not to folders: following folder
  // links could loop forever. Devices, pipes, sockets and links that lead
  // nowhere are listed with their problem, so that callers can say why they
  // are not searched.
  // Without sizes, files the folder's entries call regular are taken as
  // they are, without asking for their status.
  static bool Read(const std::string& folder, std::vector<DirectoryEntry>& entries, bool sizes = true);
  // Takes the status of entry (by its name) in folder again, as Read would
  // list it now; false when Read would not list it (gone, or a link to a
  // folder).
  static bool Restat(const std::string& folder, DirectoryEntry& entry);
};

}  // namespace platform
