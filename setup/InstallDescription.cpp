/*
 * Reads an installation description in profile format and carries out its lists. ReadInstallInfo
 * checks the Install Info section. ReadLists fills the file and registry lists, refusing any file
 * that would copy from outside the source folder or to anywhere outside the installation folder.
 * The copy, delete, shortcut and registry methods then walk those lists, by index or in order, so
 * ReadLists runs before them.
 */
#include "setup/InstallDescription.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/DesktopEntry.h"
#include "platform/PathNames.h"
#include "platform/ProfileFile.h"
#include "platform/UserFolders.h"
#include "setup/SetupMessage.h"
#include "setup/SetupStrings.h"

namespace {

using platform::ProfileFile;
using platform::RegistryRoot;

// Read limits of the description's values, in bytes.
constexpr std::size_t kInfoLimit = 259;
constexpr std::size_t kNameLimit = 254;
constexpr std::size_t kVersionLimit = 29;
constexpr std::size_t kEntryLimit = 255;

// Pairs a profile section with the registry root its keys are written under.
struct RegistrySection {
  const char* name;
  RegistryRoot root;
};
// Read in this order. "Current Config" and "Dyn Data" name roots too, but
// their sections are not read.
constexpr RegistrySection kRegistrySections[] = {
    {"Class Root", RegistryRoot::ClassesRoot},
    {"Current User", RegistryRoot::CurrentUser},
    {"Local Machine", RegistryRoot::LocalMachine},
    {"Users", RegistryRoot::Users},
};

// Only spaces and tabs are cut; a blank field becomes empty.
std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Example: /opt/app/a.exe gives /opt/app and a.exe, and /a gives / and a.
void SplitPath(const std::string& full, std::string* folder, std::string* name) {
  std::size_t slash = full.rfind('/');
  *folder = slash == 0 ? std::string("/") : full.substr(0, slash);
  *name = full.substr(slash + 1);
}

// A decimal shortcut kind; anything else means no shortcut.
int ParseKind(const std::string& field) {
  // At most nine digits keeps stoi within int's range, since 999999999 fits.
  if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(field);
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that contains the pattern is not
  // expanded again.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// A shortcut file name made from a title; empty when the title cannot name a file.
std::string ShortcutName(const std::string& title) {
  // Rejecting slashes and dot names keeps the file inside the folder it is written to.
  if (title.empty() || title == "." || title == ".." || title.find('/') != std::string::npos) return std::string();
  return title + ".desktop";
}

// Whether a full path lies inside a full folder path.
bool IsInside(const std::string& path, const std::string& folder) {
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  // Strictly inside: the folder itself does not count, and the added slash keeps /opt/app2 from
  // passing as inside /opt/app.
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool InstallDescription::ReadInstallInfo(const std::string& file, InstallInfo* info) {
  ProfileFile profile;
  if (!profile.Load(file)) return false;
  const std::string section = "Install Info";
  info->appFile = profile.GetString(section, "AppFile", kInfoLimit);
  info->defaultDir = profile.GetString(section, "DefaultDir", kInfoLimit);
  info->groupName = profile.GetString(section, "GroupName", kInfoLimit);
  info->appName = profile.GetString(section, "AppName", kNameLimit);
  info->company = profile.GetString(section, "Company", kNameLimit);
  info->version = profile.GetString(section, "Version", kVersionLimit);
  for (const std::string* v : {&info->appFile, &info->defaultDir, &info->groupName, &info->appName, &info->company,
                               &info->version})
    if (v->empty() || v->find('\0') != std::string::npos) return false;
  return true;
}

bool InstallDescription::ReadLists(const std::string& file, const std::string& sourceFolder,
                                   const std::string& installFolder) {
  m_files.clear();
  m_registry.clear();
  ProfileFile profile;
  profile.Load(file);  // an unreadable file lists nothing

  const std::string installRoot = platform::PathNames::FullPath(installFolder);
  const std::string sourceRoot = platform::PathNames::FullPath(sourceFolder);
  // Entries are numbered from File1 and read until the first missing number or kMaxEntries.
  for (std::size_t n = 1; n <= kMaxEntries; ++n) {
    std::string value = profile.GetString("Files", "File" + std::to_string(n), kEntryLimit);
    if (value.empty()) break;
    if (value.find('\0') != std::string::npos) {
      m_files.clear();
      return false;
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The title is the rest of the line, commas and all.
    while (fields.size() < 3) {
      std::size_t comma = value.find(',', start);
      fields.push_back(Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
      // Example: "a.exe, bin/a.exe, 0, My, App" gives a.exe, bin/a.exe, 0 and the title "My, App".
      if (fields.size() == 3) fields.push_back(Trim(value.substr(start)));
    }
    // A line without a source and a destination is skipped, while a NUL or a path outside its
    // folder rejects the whole list.
    if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) continue;
    FileEntry entry;
    const std::string source = platform::PathNames::FullPath(sourceRoot + "/" + fields[0]);
    const std::string dest = platform::PathNames::FullPath(installRoot + "/" + fields[1]);
    // A description copies from its own folder into the installation folder, nowhere else.
    if (!IsInside(source, sourceRoot) || !IsInside(dest, installRoot)) {
      m_files.clear();
      return false;
    }
    SplitPath(source, &entry.sourceFolder, &entry.sourceName);
    SplitPath(dest, &entry.destFolder, &entry.destName);
    // A missing or non-numeric kind is -1, which makes no shortcut.
    entry.kind = fields.size() > 2 ? ParseKind(fields[2]) : -1;
    if (fields.size() > 3) entry.title = fields[3];
    m_files.push_back(entry);
  }

  for (const RegistrySection& section : kRegistrySections) {
    // Keys run from Key1 in each section until one is missing. The cap counts across sections, so
    // once it is reached the later sections add nothing.
    for (int n = 1; m_registry.size() < kMaxEntries; ++n) {
      const std::string number = std::to_string(n);
      RegistryEntry entry{section.root, profile.GetString(section.name, "Key" + number, kEntryLimit), {}, {}};
      if (entry.key.empty()) break;
      entry.name = profile.GetString(section.name, "Name" + number, kEntryLimit);
      // The replacement uses installFolder as given, not its full path.
      entry.data = ReplaceAll(profile.GetString(section.name, "Value" + number, kEntryLimit), "%INSTDIR%", installFolder);
      // Data that no longer fits after the replacement is not cut into a wrong value.
      if (entry.data.size() > kEntryLimit) continue;
      m_registry.push_back(entry);
    }
  }
  return true;
}

bool InstallDescription::CopyFile(std::size_t i) const {
  const FileEntry& f = m_files[i];
  // mkdir makes only the last folder of the path.
  if (!IsFolder(f.destFolder) && mkdir(f.destFolder.c_str(), 0755) != 0) {
    SetupMessage(setupids::FolderFailed);
    return false;
  }
  // Copied beside the old file and renamed over it: a running program's
  // file can be replaced, and no half-written file is left under its name.
  std::string dest = f.DestinationPath();
  std::string temp = dest + ".setup-new";
  std::error_code ec;
  std::filesystem::copy_file(f.SourcePath(), temp, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::rename(temp, dest, ec);
  if (ec) {
    std::error_code ignored;
    // The temporary copy is removed whether the copy or the rename failed.
    std::filesystem::remove(temp, ignored);
    SetupMessage(setupids::CopyFailed);
    return false;
  }
  return true;
}

// The result of unlink is not checked, so a missing file is passed over.
void InstallDescription::DeleteFile(std::size_t i) const { unlink(m_files[i].DestinationPath().c_str()); }

void InstallDescription::RemoveEmptyFolders(const std::string& installFolder) const {
  // rmdir removes a folder only when it is empty, so folders still holding files stay.
  for (const FileEntry& f : m_files) rmdir(f.destFolder.c_str());
  rmdir(installFolder.c_str());
}

void InstallDescription::MakeShortcuts(bool startMenu, bool desktop, const std::string& groupName) const {
  std::error_code ec;
  std::string group;
  if (startMenu) {
    std::string menu = platform::UserFolders::ApplicationsFolder();
    // The group is one folder inside the menu, never a way out of it.
    if (menu.empty() || ShortcutName(groupName).empty()) return;
    std::filesystem::create_directories(menu, ec);
    group = menu + "/" + groupName;
    mkdir(group.c_str(), 0755);
  }
  std::string desk;
  if (desktop) {
    desk = platform::UserFolders::DesktopFolder();
    if (desk.empty()) return;
    std::filesystem::create_directories(desk, ec);
  }
  for (const FileEntry& f : m_files) {
    std::string name = ShortcutName(f.title);
    if (name.empty()) continue;
    // Kind 0 gets a menu and a desktop shortcut, kind 1 a menu one only, and other kinds none.
    if (startMenu && (f.kind == 0 || f.kind == 1))
      platform::DesktopEntry::Write(group + "/" + name, f.title, f.DestinationPath(), f.destFolder, false);
    if (desktop && f.kind == 0)
      platform::DesktopEntry::Write(desk + "/" + name, f.title, f.DestinationPath(), f.destFolder, true);
  }
}

void InstallDescription::RemoveShortcuts(const std::string& groupName) const {
  std::string menu = platform::UserFolders::ApplicationsFolder();
  std::string desk = platform::UserFolders::DesktopFolder();
  // Both folders must be named for anything to be removed; the group folder goes only once it is
  // empty.
  if (menu.empty() || desk.empty() || ShortcutName(groupName).empty()) return;
  std::string group = menu + "/" + groupName;
  for (const FileEntry& f : m_files) {
    std::string name = ShortcutName(f.title);
    if (name.empty()) continue;
    if (f.kind == 0 || f.kind == 1) unlink((group + "/" + name).c_str());
    if (f.kind == 0) unlink((desk + "/" + name).c_str());
  }
  rmdir(group.c_str());
}

void InstallDescription::WriteRegistry(platform::RegistryStore& store) const {
  // Entries are written in list order, so the sections follow kRegistrySections.
  for (const RegistryEntry& e : m_registry) store.SetString(e.root, e.key, e.name, e.data);
}

void InstallDescription::DeleteRegistryKeys(platform::RegistryStore& store) const {
  // Each entry's whole key is deleted under its root, in the order the lists were read.
  for (const RegistryEntry& e : m_registry) store.DeleteTree(e.root, e.key);
}
