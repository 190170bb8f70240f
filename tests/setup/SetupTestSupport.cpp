/*
 * Helpers for the setup tests: TempHome points HOME and XDG_CONFIG_HOME into its own temporary
 * folder and restores the environment and working folder on destruction, the file helpers do
 * whole-file reads and writes, and MessageRecorder and Message turn shown and expected message
 * boxes into comparable UTF-8 text.
 */
#include "SetupTestSupport.h"

#include <sys/stat.h>

#include <QDirIterator>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/StringTable.h"
#include "platform/CodePage.h"
#include "setup/SetupStrings.h"

namespace {
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"};
}

// Every listed variable is saved and unset first, so XDG_DATA_HOME and TMPDIR stay unset while the
// object lives and only HOME and XDG_CONFIG_HOME point into the temporary folder.
TempHome::TempHome() : m_workingFolder(std::filesystem::current_path().string()) {
  for (const char* name : kVariables) {
    const char* v = std::getenv(name);
    m_saved.emplace_back(name, v ? v : "");
    unsetenv(name);
  }
  setenv("HOME", Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Path() + "/.config").c_str(), 1);
}

TempHome::~TempHome() {
  std::error_code ec;
  std::filesystem::current_path(m_workingFolder, ec);
  // An empty saved value is restored by unsetting, so a variable that was set but empty comes back
  // unset.
  for (const auto& [name, value] : m_saved) {
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
}

std::set<std::string> TempHome::Tree() const {
  std::set<std::string> out;
  QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) out.insert(QDir(m_dir.path()).relativeFilePath(it.next()).toStdString());
  return out;
}

void WriteFile(const std::string& path, const std::string& text, bool executable) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  chmod(path.c_str(), executable ? 0755 : 0644);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// lstat does not follow links, so a dangling symbolic link still counts as existing.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

MessageRecorder::MessageRecorder(int a)
    : answer(a), m_responder([this](const std::string& text, unsigned) {
        texts.push_back(platform::CodePage::ToUtf8(text));
        return answer;
      }) {}

std::string Message(unsigned id, const std::string& arg) { return FormatText(SetupText(id), {arg}); }
