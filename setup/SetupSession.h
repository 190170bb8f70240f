#pragma once
// The state of one run of setup: its role, folders, description and choices.
#include <string>

#include "platform/RegistryStore.h"
#include "setup/InstallDescription.h"

class SetupSession {
 public:
  SetupSession();

  bool m_bUninstall = false;
  // Where the description file is: the installer's folder, or the
  // installation folder for the uninstaller.
  std::string m_strSourceFolder;
  std::string m_strInstallFolder;
  InstallInfo m_info;
  bool m_bStartMenu = true;
  bool m_bDesktop = true;
  InstallDescription m_description;

  // Platform places, replaceable for tests.
  std::string m_strProgramFiles;
  std::string m_strRegistryFolder;
  // The pause after each copied or deleted file and each closing step.
  int m_nStepPauseMs = 100;

  const char* DescriptionName() const { return m_bUninstall ? "Uninstall.inf" : "Setup.inf"; }
  std::string DescriptionPath() const { return m_strSourceFolder + "/" + DescriptionName(); }
  std::string AppFilePath() const { return m_strInstallFolder + "/" + m_info.appFile; }

  // SOFTWARE\Company\AppName\Setup of the local machine: InstallPath, and
  // InstallVersion unless a higher version is recorded. Failures are not reported.
  void WriteInstallRecord() const;

  // A version text read as a decimal number, as far as it is one.
  static double ParseVersion(const std::string& text);
};
