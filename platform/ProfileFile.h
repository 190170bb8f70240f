#pragma once
// Reader of profile files: "[section]" lines and "key=value" lines. Section
// and key names are matched without regard to ASCII case; the first of two
// equal names wins. Values lose surrounding blanks and one pair of quotes.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class ProfileFile {
 public:
  // False when the file cannot be read.
  bool Load(const std::string& path);
  void Parse(const std::string& text);

  bool HasSection(const std::string& section) const;
  // The value, cut to at most maxBytes bytes without splitting a UTF-8
  // character; empty when the section or key is missing.
  std::string GetString(const std::string& section, const std::string& key, std::size_t maxBytes) const;

  // Cuts text to at most maxBytes bytes on a UTF-8 character boundary.
  static std::string Truncate(const std::string& text, std::size_t maxBytes);
  static bool EqualNoCase(const std::string& a, const std::string& b);

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* Find(const std::string& section) const;

  std::vector<Section> m_sections;
};

}  // namespace platform
