/*
 * Measures one echo by running the system's ping tool as a child process and reading its output
 * through a pipe. Start launches the child and returns at once; the caller then polls isDone,
 * which collects output and reaps the child without waiting, and reads time afterwards. An echo
 * that could not start is a request already done with time -1, so callers handle both the same
 * way.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"
#include "game/util/ping.hpp"

extern char** environ;

namespace holdline {

namespace {

class FailedPing : public PingRequest {
 public:
  bool isDone() override { return true; }
  int time() const override { return -1; }
};

// "... time=12.3 ms" -> 12; "time<1 ms" -> 0; no such text -> -1.
int ParseTime(const std::string& output) {
  const std::size_t at = output.find("time");
  // The 5 covers "time" and the character after it, which the next tests read.
  if (at == std::string::npos || at + 5 > output.size()) return -1;
  if (output[at + 4] == '<') return 0;
  if (output[at + 4] != '=') return -1;
  char* end = nullptr;
  const double ms = std::strtod(output.c_str() + at + 5, &end);
  if (end == output.c_str() + at + 5 || ms < 0.0) return -1;
  // Rounds to the nearest millisecond, so 12.6 becomes 13.
  return static_cast<int>(std::lround(ms));
}

class SpawnedPing : public PingRequest {
 public:
  SpawnedPing(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
  ~SpawnedPing() override {
    if (!done_) {
      // An unfinished child is killed and then reaped, so that no zombie process remains; after
      // the kill the blocking wait is short.
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }

  bool isDone() override {
    if (done_) return true;
    // Emptying the pipe on each poll keeps the child from blocking on a full one.
    Drain();
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return false;
    // Picks up what the child wrote between the first Drain and its exit.
    Drain();
    done_ = true;
    // A failed wait or a non-zero exit still finishes the request, with time_ left at -1.
    if (r == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0) time_ = ParseTime(output_);
    return true;
  }
  int time() const override { return time_; }

 private:
  void Drain() {
    char buffer[512];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof(buffer));
      if (n <= 0) return;  // nothing more for now (EAGAIN), or the end
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_;
  int fd_;
  std::string output_;
  bool done_ = false;
  int time_ = -1;
};

}  // namespace

std::unique_ptr<PingRequest> SystemPing::Start(const std::string& host) {
  in_addr address{};
  // Only dotted numeric addresses pass, so host names are refused rather than looked up.
  if (inet_pton(AF_INET, host.c_str(), &address) != 1) {
    engine::log::Error("SystemPing: '" + host + "' is not an IPv4 address; the echo fails");
    return std::make_unique<FailedPing>();
  }
  int fds[2];
  if (pipe(fds) != 0) return std::make_unique<FailedPing>();
  // Without O_NONBLOCK, the read in Drain would stall the caller until the child wrote or exited.
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // argv points into these strings, so they must outlive the spawn call.
  std::string args[] = {"ping", "-n", "-c", "1", "-W", "2", host};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                  args[4].data(), args[5].data(), args[6].data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "ping", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or the pipe would never report its end after the child
  // exits.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    engine::log::Error("SystemPing: the ping tool could not be started; the echo fails");
    return std::make_unique<FailedPing>();
  }
  return std::make_unique<SpawnedPing>(pid, fds[0]);
}

}  // namespace holdline
