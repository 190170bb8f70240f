/*
 * Reads a whole profile file into memory and parses it line by line into sections in file order,
 * each with its entries in order; lookups scan them with ASCII case folding, so the first equal
 * name is the one found.
 */
#include "platform/ProfileFile.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  std::size_t e = s.find_last_not_of(" \t\r");
  // Blanks, tabs and CRs go from both ends, so CRLF files read like LF ones.
  return s.substr(b, e - b + 1);
}

// Only ASCII letters fold; any other byte, such as one of a UTF-8 character, must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool ProfileFile::EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string ProfileFile::Truncate(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t cut = maxBytes;
  // Back off continuation bytes so that no character is split.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

bool ProfileFile::Load(const std::string& path) {
  // Cleared first, so a file that cannot be read leaves no sections behind.
  m_sections.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  Parse(text.str());
  return true;
}

void ProfileFile::Parse(const std::string& input) {
  m_sections.clear();
  std::string text = input;
  // A UTF-8 byte order mark before the first line is dropped.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::istringstream lines(text);
  std::string line;
  Section* current = nullptr;
  bool skipping = false;  // inside a repeated section, which the first one hides
  while (std::getline(lines, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t[0] == '[') {
      std::size_t close = t.find(']');
      // A header without ']' takes the rest of the line as its name.
      std::string name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      skipping = Find(name) != nullptr;
      if (!skipping) {
        m_sections.push_back(Section{name, {}});
        current = &m_sections.back();
      }
      continue;
    }
    // Keys before the first header, and all keys of a repeated section, are ignored.
    if (!current || skipping) continue;
    std::size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(t.substr(0, eq));
    std::string value = Trim(t.substr(eq + 1));
    // Only one pair is removed: name = "a b" gives a b, and a value with just one quote keeps it.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    bool known = false;
    // A key already in the section keeps its first value.
    for (const Entry& e : current->entries) known = known || EqualNoCase(e.key, key);
    if (!known) current->entries.push_back(Entry{key, value});
  }
}

const ProfileFile::Section* ProfileFile::Find(const std::string& section) const {
  for (const Section& s : m_sections)
    if (EqualNoCase(s.name, section)) return &s;
  return nullptr;
}

bool ProfileFile::HasSection(const std::string& section) const { return Find(section) != nullptr; }

std::string ProfileFile::GetString(const std::string& section, const std::string& key, std::size_t maxBytes) const {
  const Section* s = Find(section);
  if (!s) return std::string();
  for (const Entry& e : s->entries)
    if (EqualNoCase(e.key, key)) return Truncate(e.value, maxBytes);
  return std::string();
}

}  // namespace platform
