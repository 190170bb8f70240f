#pragma once
// A registry of our own: one file per root in a folder, keys named by paths
// with backslashes, string values. Names compare without regard to ASCII
// case and keep the spelling they were created with. Every change is
// written back at once (to a new file that replaces the old one).
#include <string>
#include <vector>

namespace platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig, DynData };

class RegistryStore {
 public:
  // folder: where the root files live; created when a root is first written.
  explicit RegistryStore(std::string folder);
  // <user config folder>/korvane-registry; empty when it cannot be found.
  static std::string DefaultFolder();
  static const char* RootName(RegistryRoot root);
  std::string RootFile(RegistryRoot root) const;

  // Opens or creates the key and the keys above it.
  bool CreateKey(RegistryRoot root, const std::string& key);
  // Creates the key where needed. An empty name is the key's default value.
  bool SetString(RegistryRoot root, const std::string& key, const std::string& name, const std::string& data);
  bool GetString(RegistryRoot root, const std::string& key, const std::string& name, std::string* data) const;
  bool KeyExists(RegistryRoot root, const std::string& key) const;
  // Deletes the key with all its subkeys; false when it does not exist (or
  // names the root itself, which is never deleted).
  bool DeleteTree(RegistryRoot root, const std::string& key);

 private:
  struct Value {
    std::string name;
    std::string data;
  };
  struct Key {
    std::string path;
    std::vector<Value> values;
  };
  using Keys = std::vector<Key>;

  bool Load(RegistryRoot root, Keys* keys) const;
  bool Save(RegistryRoot root, const Keys& keys) const;
  static Key* Find(Keys& keys, const std::string& path);
  static Key& Ensure(Keys& keys, const std::string& path);

  std::string m_folder;
};

}  // namespace platform
