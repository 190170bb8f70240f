/*
 * Fills a session's platform folders from the platform defaults and holds its version compare and
 * its install record.
 */
#include "setup/SetupSession.h"

#include <charconv>

#include "platform/UserFolders.h"

SetupSession::SetupSession()
    : m_strProgramFiles(platform::UserFolders::ProgramFilesFolder()),
      m_strRegistryFolder(platform::RegistryStore::DefaultFolder()) {}

double SetupSession::ParseVersion(const std::string& text) {
  // Leading spaces and tabs are skipped; an empty or blank text gives 0.
  std::size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return 0;
  double value = 0;
  // from_chars does not depend on the locale's decimal point.
  const char* first = text.data() + b;
  // from_chars accepts no leading plus sign, so it is stepped over: " +2.5b" reads as 2.5, and
  // text that does not start with a number leaves 0.
  if (*first == '+') ++first;
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

void SetupSession::WriteInstallRecord() const {
  platform::RegistryStore store(m_strRegistryFolder);
  const auto root = platform::RegistryRoot::LocalMachine;
  const std::string key = "SOFTWARE\\" + m_info.company + "\\" + m_info.appName + "\\Setup";
  store.SetString(root, key, "InstallPath", m_strInstallFolder);
  std::string recorded;
  // The version is written when none is recorded or the recorded one is lower: a recorded "1.5" is
  // replaced by "2.00", while a recorded "3.0" stays.
  if (!store.GetString(root, key, "InstallVersion", &recorded) || ParseVersion(recorded) < ParseVersion(m_info.version))
    store.SetString(root, key, "InstallVersion", m_info.version);
}
