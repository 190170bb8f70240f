#pragma once
// A file a search listed but did not search, and why. Held with the result
// list in memory only: no document file keeps it.
#include <string>

enum class SkipReason : unsigned char {
  NameHasNoCp932Form,  // the name cannot be written in a result row
  Unreadable,          // it could not be read
  NotText,             // its first bytes are not text
  TooLarge,            // over the listing's size limit
  BrokenLink,          // a symbolic link to nothing
  LinkLoop,            // symbolic links that lead back to themselves
  NotRegular,          // a pipe, socket or device
  Changed,             // it shrank while it was read, twice
  TooLong,             // a line too long to search in one piece
};

struct SkippedFile {
  std::string path;  // file-system path (UTF-8)
  SkipReason reason;
  bool operator==(const SkippedFile&) const = default;
};
