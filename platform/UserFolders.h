#pragma once
// The folders of the current user that setup works with, after the XDG base
// directory and user-dirs conventions. An empty result means the folder
// cannot be found (no home folder is known).
#include <string>

namespace platform {

class UserFolders {
 public:
  static std::string Home();
  // $XDG_CONFIG_HOME, else ~/.config.
  static std::string ConfigFolder();
  // $XDG_DATA_HOME/applications, else ~/.local/share/applications: the menu.
  static std::string ApplicationsFolder();
  // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop.
  static std::string DesktopFolder();
  // TempFile::Folder().
  static std::string TempFolder();
  // Where programs are installed: /opt for root, else ~/.local/opt.
  static std::string ProgramFilesFolder();
};

}  // namespace platform
