#pragma once
// What was typed into one box of the search dialogs before (the folder, the
// masks, the keywords), most recent first: none twice, none empty, at most
// a given number. Texts are CP932; equal means byte for byte.
#include <cstddef>
#include <string>
#include <vector>

class InputHistory {
 public:
  static constexpr std::size_t kDefaultSize = 20;

  explicit InputHistory(std::size_t size = kDefaultSize) : m_size(size) {}

  // Puts entry first; the same entry further down goes, the oldest past the
  // size too. An empty entry changes nothing.
  void Add(const std::string& entry);
  // Entries used together (one search's keywords), the first ending first.
  void AddAll(const std::vector<std::string>& entries);
  // Takes saved entries (most recent first) under the same rules: a list
  // edited by hand keeps its first occurrence of each and its first entries.
  void Assign(const std::vector<std::string>& entries);

  const std::vector<std::string>& Entries() const { return m_entries; }

 private:
  std::size_t m_size;
  std::vector<std::string> m_entries;
};
