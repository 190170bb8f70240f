/*
 * Keeps registry-like keys as one text file per root under a folder: a "[path]" line starts a key
 * and each following "name"="data" or @="data" line adds a value to it. Every change loads the
 * whole root, edits the list in memory and saves it all again, so nothing is kept between calls.
 * Key paths are stored normalized, each parent key before its children, and names compare without
 * regard to ASCII case.
 */
#include "platform/RegistryStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/BinaryFile.h"
#include "platform/ProfileFile.h"
#include "platform/UserFolders.h"

namespace platform {
namespace {

// "A\\B\" -> "A\B": no empty parts, no leading or trailing separators.
std::string Normalize(const std::string& path) {
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t j = path.find('\\', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) {
      if (!out.empty()) out += '\\';
      out.append(path, i, j - i);
    }
    i = j + 1;
  }
  return out;
}

bool IsSameOrBelow(const std::string& path, const std::string& key) {
  if (path.size() < key.size()) return false;
  if (!ProfileFile::EqualNoCase(path.substr(0, key.size()), key)) return false;
  // The separator check keeps "A\BC" from counting as below "A\B".
  return path.size() == key.size() || path[key.size()] == '\\';
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // Quotes and backslashes get a backslash, and a line break becomes \n, so each value stays on
    // its one line.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Reads a quoted string starting at text[pos]; pos ends after the closing quote.
bool Unquote(const std::string& text, std::size_t& pos, std::string* out) {
  if (pos >= text.size() || text[pos] != '"') return false;
  out->clear();
  for (++pos; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    // A backslash takes the next character literally, except that n stands for a line break.
    if (c == '\\' && pos + 1 < text.size()) {
      c = text[++pos];
      if (c == 'n') c = '\n';
    }
    *out += c;
  }
  return false;
}

}  // namespace

RegistryStore::RegistryStore(std::string folder) : m_folder(std::move(folder)) {}

std::string RegistryStore::DefaultFolder() {
  std::string config = UserFolders::ConfigFolder();
  // Without a configuration folder the folder is empty, and Load and Save then fail.
  return config.empty() ? config : config + "/korvane-registry";
}

const char* RegistryStore::RootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users: return "HKEY_USERS";
    case RegistryRoot::CurrentConfig: return "HKEY_CURRENT_CONFIG";
    case RegistryRoot::DynData: return "HKEY_DYN_DATA";
  }
  return "";
}

std::string RegistryStore::RootFile(RegistryRoot root) const {
  return m_folder + "/" + RootName(root) + ".reg";
}

bool RegistryStore::Load(RegistryRoot root, Keys* keys) const {
  keys->clear();
  if (m_folder.empty()) return false;
  std::ifstream in(RootFile(root), std::ios::binary);
  if (!in) return true;  // a root nothing was written to yet is empty
  std::string line;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // Ensure normalizes the path and adds any missing parent keys, so a file listing only "A\B"
      // also yields "A".
      current = &Ensure(*keys, line.substr(1, line.size() - 2));
      continue;
    }
    // Lines before the first header, such as the "; root" line Save writes, are skipped, as are
    // blank lines.
    if (!current || line.empty()) continue;
    Value v;
    std::size_t pos = 0;
    // @ stands for the unnamed value; a quoted name must not be empty.
    if (line[0] == '@') {
      pos = 1;
    } else if (!Unquote(line, pos, &v.name) || v.name.empty()) {
      // Any malformed value line fails the whole load; keys read so far stay in keys.
      return false;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    if (!Unquote(line, pos, &v.data)) return false;
    current->values.push_back(v);
  }
  return !in.bad();
}

bool RegistryStore::Save(RegistryRoot root, const Keys& keys) const {
  if (m_folder.empty()) return false;
  std::error_code ec;
  // Its error is left aside; the result comes from the write alone.
  std::filesystem::create_directories(m_folder, ec);
  std::ostringstream text;
  text << "; " << RootName(root) << "\n";
  for (const Key& k : keys) {
    text << "\n[" << k.path << "]\n";
    // An empty name is written as @, which Load reads back as the empty name.
    for (const Value& v : k.values) text << (v.name.empty() ? std::string("@") : Quote(v.name)) << '=' << Quote(v.data) << '\n';
  }
  return BinaryFile::WriteReplacing(RootFile(root), text.str());
}

RegistryStore::Key* RegistryStore::Find(Keys& keys, const std::string& path) {
  for (Key& k : keys)
    if (ProfileFile::EqualNoCase(k.path, path)) return &k;
  return nullptr;
}

RegistryStore::Key& RegistryStore::Ensure(Keys& keys, const std::string& path) {
  std::string key = Normalize(path);
  // The keys above come first, so that each is created once.
  std::size_t slash = key.rfind('\\');
  // Example: "A\B\C" first ensures "A\B", which first ensures "A", so keys hold A, A\B and A\B\C
  // in that order.
  if (slash != std::string::npos) Ensure(keys, key.substr(0, slash));
  if (Key* k = Find(keys, key)) return *k;
  keys.push_back(Key{key, {}});
  return keys.back();
}

bool RegistryStore::CreateKey(RegistryRoot root, const std::string& key) {
  Keys keys;
  if (!Load(root, &keys)) return false;
  // An empty or all-separator key is the root itself, which always exists, so nothing is saved.
  if (Normalize(key).empty()) return true;
  Ensure(keys, key);
  return Save(root, keys);
}

bool RegistryStore::SetString(RegistryRoot root, const std::string& key, const std::string& name,
                              const std::string& data) {
  Keys keys;
  if (!Load(root, &keys)) return false;
  Key& k = Ensure(keys, key);
  for (Value& v : k.values) {
    // Names match without case, so an existing value keeps its spelling and only its data changes.
    if (ProfileFile::EqualNoCase(v.name, name)) {
      v.data = data;
      return Save(root, keys);
    }
  }
  k.values.push_back(Value{name, data});
  return Save(root, keys);
}

bool RegistryStore::GetString(RegistryRoot root, const std::string& key, const std::string& name,
                              std::string* data) const {
  Keys keys;
  if (!Load(root, &keys)) return false;
  // Unlike SetString, reading never creates the key; normalizing lets "\A\B\" find "A\B".
  Key* k = Find(keys, Normalize(key));
  if (!k) return false;
  for (const Value& v : k->values) {
    if (ProfileFile::EqualNoCase(v.name, name)) {
      *data = v.data;
      return true;
    }
  }
  return false;
}

bool RegistryStore::KeyExists(RegistryRoot root, const std::string& key) const {
  Keys keys;
  if (!Load(root, &keys)) return false;
  std::string path = Normalize(key);
  return path.empty() || Find(keys, path) != nullptr;
}

bool RegistryStore::DeleteTree(RegistryRoot root, const std::string& key) {
  std::string path = Normalize(key);
  Keys keys;
  // The root itself cannot be deleted, and a missing key fails without saving.
  if (path.empty() || !Load(root, &keys) || !Find(keys, path)) return false;
  // Example: deleting "a\b" removes "A\B" and "A\B\C" but keeps "A\BC" and "A".
  std::erase_if(keys, [&](const Key& k) { return IsSameOrBelow(k.path, path); });
  return Save(root, keys);
}

}  // namespace platform
