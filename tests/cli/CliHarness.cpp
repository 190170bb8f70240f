/*
 * Runs the built korvane-cli through the shell against a fresh temporary folder and collects its
 * exit status, stdout and stderr for the tests. Scratch owns that folder plus a sibling cache
 * folder, which each run receives through XDG_CACHE_HOME; its destructor removes both. Cli and
 * CliUnprivileged redirect both streams into files inside the scratch folder and read them back
 * with Slurp once the shell returns, so each run overwrites the previous run's captures. Lines
 * splits captured text for comparisons.
 */
#include "CliHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace clitest {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, because
// the failed stream yields no characters.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Scratch::Scratch() {
  // mkdtemp rewrites the XXXXXX in place, so the template has to be a writable array rather than a
  // string literal.
  char tmpl[] = "/tmp/korvane-cli-test-XXXXXX";
  m_dir = ::mkdtemp(tmpl);
}

// The cache folder lies beside the scratch folder, not inside it, so it has to be named separately
// to be removed.
Scratch::~Scratch() { std::system(("rm -rf '" + m_dir + "' '" + CacheDir() + "'").c_str()); }

std::string Scratch::Write(const std::string& name, const std::string& bytes) {
  std::string path = m_dir + "/" + name;
  // Creating the parent folders first lets names such as "src/sub/b.txt" be written in one call;
  // folders that already exist are left as they are.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

CliRun Cli(Scratch& s, const std::string& args) {
  std::string out = s.Dir() + "/stdout", err = s.Dir() + "/stderr";
  int rc = std::system(
      (s.Environment() + std::string(KORVANE_CLI) + " " + args + " >'" + out + "' 2>'" + err + "'").c_str());
  // std::system returns a wait status: the exit code is taken when the shell exited normally, and
  // -1 stands for a run ended by a signal.
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(out), Slurp(err)};
}

bool CliUnprivileged(Scratch& s, const std::string& args, CliRun* run) {
  // A process that is not root is already bound by file permissions, so a plain run is enough.
  if (::geteuid() != 0) {
    *run = Cli(s, args);
    return true;
  }
  constexpr const char* kSetpriv = "/usr/bin/setpriv";
  if (::access(kSetpriv, X_OK) != 0) return false;
  std::error_code ec;
  const std::string copy = s.Dir() + "/korvane-cli";
  std::filesystem::copy_file(KORVANE_CLI, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  // Everything except group and other write, i.e. 0755: the unprivileged user can enter the folder
  // and run the copy, but cannot write there.
  std::filesystem::permissions(s.Dir(), std::filesystem::perms::all & ~std::filesystem::perms::others_write &
                                            ~std::filesystem::perms::group_write, ec);
  if (ec) return false;
  std::string out = s.Dir() + "/stdout", err = s.Dir() + "/stderr";
  // The redirections are opened by the shell before setpriv drops to uid and gid 65534 with no
  // supplementary groups, so the capture files are written with the shell's rights, not nobody's.
  int rc = std::system((s.Environment() + std::string(kSetpriv) + " --reuid=65534 --regid=65534 --clear-groups " + copy + " " + args +
                        " >'" + out + "' 2>'" + err + "'")
                           .c_str());
  *run = {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(out), Slurp(err)};
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each '\n' ends one line and the text after the last one becomes a final line. For example,
  // "a\nb\n" gives {"a","b"}, "a\nb" gives the same, "\n" gives {""} and "" gives no lines.
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace clitest
