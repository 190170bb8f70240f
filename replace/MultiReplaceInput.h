#pragma once
// What a multi-replace starts from, taken from the rows of a keyword result
// list: each distinct found text once (exact bytes) and each searched file
// once, both in order of first appearance. Rows without a found text count
// for neither.
#include <string>
#include <string_view>
#include <vector>

class CSearchResult;

struct MultiReplaceInput {
  std::vector<std::string> m_finds;  // CP932
  std::vector<std::string> m_files;  // CP932 paths
};

MultiReplaceInput CollectMultiReplaceInput(const std::vector<CSearchResult*>& results);

// Two CP932 paths name the same file: they are equal, or equal but for the
// case of ASCII letters and the file system shows them as one file (on a
// case-sensitive file system "a.txt" and "A.txt" are two files).
bool IsSameReplaceFile(std::string_view a, std::string_view b);
