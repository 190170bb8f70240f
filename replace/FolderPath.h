#pragma once
// Making a folder path for saving replaced files (file-system paths, UTF-8).
#include <string>
#include <string_view>

// Creates every missing folder of fullPath, from its root down. A doubled
// separator is dropped; the root is never created. An entry that exists but
// is no folder, or a folder that cannot be made, fails the whole step.
// *built receives the path as walked (single separators), ending with '/'.
bool CreateFolderPath(std::string_view fullPath, std::string* built);

// folder, one separator, name: the destination of a file saved into folder.
std::string JoinFolderAndName(std::string_view folder, std::string_view name);

// The part of path below folder, without a leading separator; empty when
// path does not lie below folder. Byte-wise, for CP932 and UTF-8 alike (the
// separator is never a trail byte).
std::string PathBelowFolder(std::string_view folder, std::string_view path);
