/*
 * Works from /proc: the program's own path comes from its exe link, a file counts as running when
 * a live process's exe resolves to the same device and inode, and an end is awaited through a
 * process descriptor or, without one, by polling /proc. Start spawns and does not wait.
 */
#include "platform/Processes.h"

#include <dirent.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// Ended processes that nobody has reaped yet still have /proc entries.
bool IsGoneOrZombie(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!stat || !std::getline(stat, text)) return true;
  // The command name sits in parentheses and may itself hold ')', so the state letter is read two
  // characters after the last one: Z is a zombie, X a dead process.
  std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z' || text[close + 2] == 'X';
}

}  // namespace

std::string Processes::SelfPath() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<std::size_t>(n));
}

int Processes::SelfId() { return static_cast<int>(getpid()); }

bool Processes::IsFileRunning(const std::string& file) {
  struct stat target {};
  if (stat(file.c_str(), &target) != 0) return false;
  DIR* proc = opendir("/proc");
  if (!proc) return false;
  bool running = false;
  while (dirent* e = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    // Only all-digit names are processes; "self" and "12a" are skipped.
    if (pid <= 0 || *end != '\0') continue;
    struct stat exe {};
    std::string link = std::string("/proc/") + e->d_name + "/exe";
    // stat follows the link to the file the process runs, even a renamed one.
    if (stat(link.c_str(), &exe) == 0 && exe.st_dev == target.st_dev && exe.st_ino == target.st_ino &&
        !IsGoneOrZombie(static_cast<int>(pid))) {
      running = true;
      break;
    }
  }
  closedir(proc);
  return running;
}

int Processes::Start(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A session of its own detaches the program from the caller's terminal and process group.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  // posix_spawn takes program as a path and does not search PATH; the child gets this process's
  // environment.
  int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? static_cast<int>(pid) : -1;
}

bool Processes::WaitForEnd(int pid, int timeoutMs) {
  if (pid <= 0) return true;
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) {
    // ESRCH means there is no such process, so it has already ended.
    if (errno == ESRCH) return true;
    // No process descriptors: look every 50 ms.
    for (int waited = 0;; waited += 50) {
      if (IsGoneOrZombie(pid)) return true;
      if (timeoutMs >= 0 && waited >= timeoutMs) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  pollfd p{fd, POLLIN, 0};
  int rc;
  do {
    // The descriptor becomes readable when the process ends; a timeout returns 0 and so gives
    // false, as does a poll error.
    rc = poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  close(fd);
  return rc > 0;
}

}  // namespace platform
