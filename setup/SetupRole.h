#pragma once
// One program, three roles, told apart by the program's own file name.
#include <string>

enum class SetupRole {
  Installer,      // "Setup"
  Launcher,       // "Uninstall": shipped into the installation folder
  Uninstaller,    // "BMUninst": the launcher's temporary copy
  NamelessSetup,  // any other name: an installer without a folder of its own
};

// Names compare without regard to case; a trailing ".exe" is accepted.
SetupRole SetupRoleOf(const std::string& fileName);
