/*
 * Finds executables on PATH and runs a child that reads the given text on standard input while its
 * standard error is collected. The parent polls both pipes in one loop, writing input as the pipe
 * accepts it and reading errors as they arrive. It then reaps the child, killing it when the stop
 * flag is set. The child's standard output is inherited.
 */
#include "platform/RunProgram.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Resets fd to -1, so a second call does nothing and the poll loop sees that pipe as finished.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

bool IsProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty() || name.find('/') != std::string::npos) return false;
  std::string dirs = path;
  std::size_t start = 0;
  // Using <= also visits the empty entry after a trailing colon: PATH "/bin:" checks /bin, then
  // the working folder.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty entry is the working folder.
    std::string file = end > start ? dirs.substr(start, end - start) : std::string(1, '.');
    file.push_back('/');
    file.append(name);
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

int RunProgram(const std::vector<std::string>& argv, const std::string& input, std::string* errors,
               const std::atomic<bool>* stop) {
  if (argv.empty()) return -1;
  int in[2], err[2];
  // dup2 clears close-on-exec on the copies at 0 and 2, so after exec the child keeps only those
  // pipe ends.
  if (::pipe2(in, O_CLOEXEC) != 0) return -1;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return -1;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(in[1]);
    ::close(err[0]);
    return -1;
  }

  // Feed the input while draining its errors, so that neither pipe fills up.
  int writeFd = in[1], readFd = err[0];
  std::size_t written = 0;
  // A write to a reader that has exited then fails with EPIPE instead of killing this process.
  auto* oldPipe = std::signal(SIGPIPE, SIG_IGN);
  // With a stop flag, look at it a few times a second.
  const int waitMs = stop ? 50 : -1;
  bool stopped = false;
  while (writeFd >= 0 || readFd >= 0) {
    if (stop && stop->load()) {
      ::kill(pid, SIGKILL);
      stopped = true;
      break;
    }
    pollfd fds[2];
    nfds_t n = 0;
    if (writeFd >= 0) fds[n++] = {writeFd, POLLOUT, 0};
    if (readFd >= 0) fds[n++] = {readFd, POLLIN, 0};
    if (::poll(fds, n, waitMs) < 0) break;
    for (nfds_t i = 0; i < n; ++i) {
      if (fds[i].fd == writeFd && fds[i].revents) {
        // Once all input is written, or there is none, the write end closes so the child sees end
        // of file; a failed write closes it too.
        ssize_t w = written < input.size() ? ::write(writeFd, input.data() + written, input.size() - written) : 0;
        if (w > 0) written += static_cast<std::size_t>(w);
        if (w <= 0 || written == input.size()) CloseFd(writeFd);
      } else if (fds[i].fd == readFd && fds[i].revents) {
        char buffer[4096];
        ssize_t r = ::read(readFd, buffer, sizeof buffer);
        if (r <= 0) {
          CloseFd(readFd);
        } else if (errors) {
          errors->append(buffer, static_cast<std::size_t>(r));
        }
      }
    }
  }
  CloseFd(writeFd);
  CloseFd(readFd);
  std::signal(SIGPIPE, oldPipe);

  // A program may close its standard error and go on: the flag still counts.
  int status = 0;
  for (;;) {
    // Before any kill, a stop flag makes waitpid non-blocking with 50 ms pauses; after a kill it
    // blocks.
    const pid_t done = ::waitpid(pid, &status, stop && !stopped ? WNOHANG : 0);
    if (done == pid) break;
    if (done < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (stop->load()) {
      ::kill(pid, SIGKILL);
      stopped = true;
    } else {
      ::usleep(static_cast<useconds_t>(waitMs) * 1000);
    }
  }
  if (stopped) return kProgramStopped;
  if (!WIFEXITED(status)) return -1;
  // Exit code 127 is what the child gives when exec fails, so it maps to -1.
  return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

}  // namespace platform
