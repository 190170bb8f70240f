#include "replace/MultiReplaceInput.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "model/CSearchResult.h"
#include "platform/CodePage.h"
#include "platform/LeadByte.h"

namespace {

// ASCII letters lowered; the second byte of a double-byte character is kept
// as it is (0x8341 and 0x8361 are two characters).
std::string FoldCase(std::string_view text) {
  std::string folded(text);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = platform::CountedCharLength(p + i, text.size() - i);
    if (length == 1 && p[i] >= 'A' && p[i] <= 'Z') folded[i] = static_cast<char>(p[i] + ('a' - 'A'));
    i += length;
  }
  return folded;
}

}  // namespace

bool IsSameReplaceFile(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (FoldCase(a) != FoldCase(b)) return false;
  std::error_code error;
  const bool same = std::filesystem::equivalent(std::filesystem::path(platform::CodePage::ToUtf8(a)),
                                                std::filesystem::path(platform::CodePage::ToUtf8(b)), error);
  return same && !error;
}

MultiReplaceInput CollectMultiReplaceInput(const std::vector<CSearchResult*>& results) {
  MultiReplaceInput input;
  // A result list may hold 100000 rows: look texts and paths up by hash.
  std::unordered_set<std::string> finds;
  std::unordered_set<std::string> knownPaths;                  // listed, or found to be a listed file
  std::unordered_map<std::string, std::vector<std::size_t>> byFolded;  // folded path -> listed files
  for (const CSearchResult* result : results) {
    if (!result || result->m_strName.empty()) continue;
    const std::string& path = result->m_strFile;
    if (knownPaths.insert(path).second) {
      std::vector<std::size_t>& spellings = byFolded[FoldCase(path)];
      bool listed = false;
      for (std::size_t index : spellings) listed = listed || IsSameReplaceFile(input.m_files[index], path);
      if (!listed) {
        spellings.push_back(input.m_files.size());
        input.m_files.push_back(path);
      }
    }
    if (finds.insert(result->m_strName).second) input.m_finds.push_back(result->m_strName);
  }
  return input;
}
