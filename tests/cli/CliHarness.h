#pragma once
// Running the built korvane-cli in a scratch folder and reading what it printed.
#include <string>
#include <vector>

namespace clitest {

struct CliRun {
  int status;
  std::string out;
  std::string err;
  std::string LastErrLine() const {
    std::string e = err;
    while (!e.empty() && e.back() == '\n') e.pop_back();
    return e.substr(e.rfind('\n') == std::string::npos ? 0 : e.rfind('\n') + 1);
  }
};

std::string Slurp(const std::string& path);

class Scratch {
 public:
  Scratch();
  ~Scratch();
  // Writes the bytes to name inside the folder (folders made as needed).
  std::string Write(const std::string& name, const std::string& bytes);
  const std::string& Dir() const { return m_dir; }
  // The cache folder the runs get (beside the scratch folder, not in it):
  // no index of the user's is ever seen, and none made here outlives the test.
  std::string CacheDir() const { return m_dir + "-cache"; }
  std::string Environment() const { return "XDG_CACHE_HOME='" + CacheDir() + "' "; }

 private:
  std::string m_dir;
};

// Runs korvane-cli with the arguments (shell words); output is kept in the scratch folder.
CliRun Cli(Scratch& s, const std::string& args);

// As Cli, but as a user whom file permissions bind: the tests' own user, or
// "nobody" when they run as root (a copy of korvane-cli in the scratch folder,
// which is opened to everyone, runs then). False when no such run is possible.
bool CliUnprivileged(Scratch& s, const std::string& args, CliRun* run);

std::vector<std::string> Lines(const std::string& text);

}  // namespace clitest
