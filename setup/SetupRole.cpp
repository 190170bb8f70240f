/*
 * Maps the program's own file name to its setup role, ignoring case and one trailing ".exe".
 */
#include "setup/SetupRole.h"

#include "platform/ProfileFile.h"

SetupRole SetupRoleOf(const std::string& fileName) {
  using platform::ProfileFile;
  std::string name = fileName;
  // Only a name longer than four characters loses ".exe": "SETUP.EXE" becomes "SETUP", while
  // ".exe" alone stays as it is and gives NamelessSetup.
  if (name.size() > 4 && ProfileFile::EqualNoCase(name.substr(name.size() - 4), ".exe")) name.resize(name.size() - 4);
  if (ProfileFile::EqualNoCase(name, "Setup")) return SetupRole::Installer;
  if (ProfileFile::EqualNoCase(name, "Uninstall")) return SetupRole::Launcher;
  if (ProfileFile::EqualNoCase(name, "BMUninst")) return SetupRole::Uninstaller;
  return SetupRole::NamelessSetup;
}
