#pragma once
// The program's string table: every text shown to the user, by id, in CP932.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace ids {
enum : unsigned {
  // The program's own texts.
  OutOfMemory = 60057,
  OutputWordFound = 60058,
  OutputWordNext = 60059,
  OutputWordPrevious = 60060,
  OutputWordSecondNext = 60061,
  OutputWordSecondPrevious = 60062,
  UnexpectedSearchError = 60063,
  FileInUse = 60065,
  ListingCount = 60066,
  ListingFiles = 60067,
  SearchingFile = 60068,
  SearchStarting = 60069,
  DoneOfTotal = 60077,
  RemainingTime = 60078,
  DisplayLimitRows = 60082,
  DisplayLimitDocuments = 60085,

  // The framework's texts.
  FailedToOpenDoc = 0xF101,
  FileGeneric = 0xF181,
  FileNotFound = 0xF182,
  FileAccessDenied = 0xF185,
  FileDiskFull = 0xF18D,
  ArchiveBadFormat = 0xF1A3,
};
}  // namespace ids

struct StringTableEntry {
  unsigned id;
  const char* utf8;  // the text as written in the source
};

// All entries, in id order.
std::span<const StringTableEntry> StringTableEntries();

// The CP932 text of id; empty for an id the table does not hold.
const std::string& LoadString(unsigned id);

// Fills a printf-like pattern: %d and %s take the arguments in turn, %1..%9
// name one by position, %% is a percent sign. Arguments are already text.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

inline std::string FormatString(unsigned id, std::initializer_list<std::string_view> args) {
  return FormatText(LoadString(id), args);
}
