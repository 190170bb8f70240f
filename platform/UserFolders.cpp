/*
 * Works out the current user's standard folders from environment variables, the password database
 * and the user-dirs.dirs file, and returns an empty string when no home folder is known. Home
 * underlies most answers. XdgOr falls back to it when an XDG variable is unset or not absolute,
 * UserDir expands $HOME through it, and the desktop and program folders add fixed paths to it.
 * UserDir reads its file from ConfigFolder, so the desktop lookup follows whichever config folder
 * XdgOr chose.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/TempFile.h"

namespace platform {
namespace {

// An unset variable and an empty one both give an empty string, so callers treat them the same.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgOr(const char* name, const char* underHome) {
  std::string v = Env(name);
  if (!v.empty() && v[0] == '/') return v;
  std::string home = UserFolders::Home();
  // Without a home folder the fallback would become a path such as "/.config" at the filesystem
  // root, so an empty string is returned instead.
  return home.empty() ? std::string() : home + underHome;
}

// The value of key in user-dirs.dirs: KEY="$HOME/Name" or KEY="/abs/path".
std::string UserDir(const std::string& key) {
  std::string config = UserFolders::ConfigFolder();
  if (config.empty()) return std::string();
  // A missing or unreadable file gives no lines, so the loop ends at once and the result is empty.
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    // The "=" must follow the key directly, so a key that is only a prefix of a longer one, such
    // as FOO against FOO_BAR, does not match.
    if (line.compare(0, key.size() + 1, key + "=") != 0) continue;
    std::string v = line.substr(key.size() + 1);
    // Example: with HOME=/home/u, XDG_DESKTOP_DIR="$HOME/Desktop" loses its quotes, becomes
    // $HOME/Desktop, and then /home/u/Desktop.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.compare(0, 5, "$HOME") == 0) v = UserFolders::Home() + v.substr(5);
    // A value that is still not absolute after expansion is skipped, and later lines with the same
    // key are still tried.
    if (!v.empty() && v[0] == '/') return v;
  }
  return std::string();
}

}  // namespace

std::string UserFolders::Home() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // This runs only when HOME is unset or empty; the password entry of the real user id then gives
  // the home folder.
  const passwd* pw = getpwuid(getuid());
  return (pw && pw->pw_dir) ? std::string(pw->pw_dir) : std::string();
}

std::string UserFolders::ConfigFolder() { return XdgOr("XDG_CONFIG_HOME", "/.config"); }

std::string UserFolders::ApplicationsFolder() {
  std::string data = XdgOr("XDG_DATA_HOME", "/.local/share");
  return data.empty() ? data : data + "/applications";
}

std::string UserFolders::DesktopFolder() {
  std::string desktop = UserDir("XDG_DESKTOP_DIR");
  if (!desktop.empty()) return desktop;
  std::string home = Home();
  return home.empty() ? home : home + "/Desktop";
}

std::string UserFolders::TempFolder() { return TempFile::Folder(); }

std::string UserFolders::ProgramFilesFolder() {
  // The effective user id decides, so a process running with root rights gets the system-wide
  // folder even when HOME points elsewhere.
  if (geteuid() == 0) return "/opt";
  std::string home = Home();
  return home.empty() ? home : home + "/.local/opt";
}

}  // namespace platform
