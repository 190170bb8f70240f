#pragma once
// What a search leaves out of its file listing besides the include masks.
// Kept with the application's settings, never in a result file: a document
// searched again takes the settings of the moment.
#include <cstdint>
#include <string>

struct ListingOptions {
  // ';'-separated masks in the file-mask syntax (CP932); a mask that ends in
  // '/' names folders, which are then not entered.
  std::string excludeMasks;
  // Honour .gitignore files (with git's own rules and the repository's
  // info/exclude) and .ignore files.
  bool ignoreFiles = false;
  // Leave out files and folders whose names start with '.'.
  bool skipHidden = false;
  // Files larger than this many bytes are skipped and reported; 0: no limit.
  std::uint64_t maxFileSize = 0;

  bool operator==(const ListingOptions&) const = default;
};
