#pragma once
// An installation description file: what setup copies or deletes, which
// shortcuts it makes or removes, which registry entries it writes or deletes.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/RegistryStore.h"

struct InstallInfo {
  std::string appFile;     // the main program's file name
  std::string defaultDir;  // appended to the program-files folder
  std::string groupName;   // the menu folder of the shortcuts
  std::string appName;
  std::string company;
  std::string version;
};

// One "File%d" entry. Paths are full.
struct FileEntry {
  std::string sourceName;
  std::string sourceFolder;
  std::string destName;
  std::string destFolder;
  std::string title;  // of the shortcut; may be empty
  int kind = 2;       // 0 menu and desktop, 1 menu only, other: no shortcut

  std::string SourcePath() const { return sourceFolder + "/" + sourceName; }
  std::string DestinationPath() const { return destFolder + "/" + destName; }
};

struct RegistryEntry {
  platform::RegistryRoot root;
  std::string key;
  std::string name;  // empty: the key's default value
  std::string data;
};

class InstallDescription {
 public:
  static constexpr std::size_t kMaxEntries = 255;

  // Reads "Install Info"; false when the file, the section or any of its
  // six values is missing or empty, or a value holds a NUL byte.
  static bool ReadInstallInfo(const std::string& file, InstallInfo* info);

  // Reads the "Files" section and the registry sections. sourceFolder holds
  // the files to copy; installFolder receives them and replaces %INSTDIR%.
  // False, with both lists empty, when a file entry holds a NUL byte (the
  // system's calls would end the name there), or its source leaves the
  // source folder or its destination the installation folder.
  bool ReadLists(const std::string& file, const std::string& sourceFolder, const std::string& installFolder);

  const std::vector<FileEntry>& Files() const { return m_files; }
  const std::vector<RegistryEntry>& Registry() const { return m_registry; }
  std::string DestinationPath(std::size_t i) const { return m_files[i].DestinationPath(); }

  // Copies file i, creating its destination folder (one level). A failure
  // has been reported (message 5 or 4) when this returns false.
  bool CopyFile(std::size_t i) const;
  // Deletes file i's destination; a failure is not reported.
  void DeleteFile(std::size_t i) const;
  // Removes the destination folders and then the installation folder, each
  // only when it is empty.
  void RemoveEmptyFolders(const std::string& installFolder) const;

  void MakeShortcuts(bool startMenu, bool desktop, const std::string& groupName) const;
  void RemoveShortcuts(const std::string& groupName) const;

  void WriteRegistry(platform::RegistryStore& store) const;
  void DeleteRegistryKeys(platform::RegistryStore& store) const;

 private:
  std::vector<FileEntry> m_files;
  std::vector<RegistryEntry> m_registry;
};
