#pragma once

// Runs a scenario in a forked child and reports how it ended, with everything it
// wrote to standard output and standard error. Tests use it for process-global
// state and for paths that end the process.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform::testing {

struct ChildResult {
  int exit_code = -1;  // -1 when the child died from a signal
  int signal = 0;
  bool timed_out = false;  // still running at the limit: it was killed
  std::string out;
  std::string err;
};

// Fills the stack below the caller with a pattern no pointer or record holds: the frame
// of a scenario that returned, so that a thread it left running that still reads the
// scenario's locals (while the child ends, or the sanitizer's exit waits) goes wrong
// at once rather than only when something happened to reuse that stack.
[[gnu::noinline]] inline void overwrite_ended_frames() {
  volatile unsigned char below[1 << 16];
  for (std::size_t i = 0; i < sizeof below; ++i)
    below[i] = 0x11;
}

// The child runs `scenario`; a scenario that returns ends the child with status 0,
// or 3 when a gtest expectation failed inside it. A scenario ends what it started
// (threads, timers, clocks) before its locals go: its frame is overwritten once it
// returns. A child still running after `limit`
// (a thread parked for good, say) is killed with SIGKILL; its output so far is kept.
// Once `settled` holds for the output read so far, the child has 100 ms more.
// `ended(pid)`, when given, runs once the child has ended and before it is reaped, while
// the kernel still lists how it ended (/proc/<pid>/stat).
inline ChildResult run_in_child(const std::function<void()>& scenario,
                                std::chrono::milliseconds limit = std::chrono::milliseconds(-1),
                                const std::function<bool(const ChildResult&)>& settled = nullptr,
                                const std::function<void(pid_t)>& ended = nullptr) {
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
    return {};
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    close(out_pipe[0]);
    close(err_pipe[0]);
    scenario();
    overwrite_ended_frames();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(::testing::Test::HasFailure() ? 3 : 0);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  ChildResult result;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_count = 2;
  char buffer[4096];
  auto deadline = std::chrono::steady_clock::now() + limit;
  bool settling = false;
  while (open_count > 0) {
    int wait = -1;
    if (limit.count() >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      wait = static_cast<int>(std::max<int64_t>(0, left.count()));
    }
    const int ready = poll(fds, 2, wait);
    if (ready < 0)
      break;
    if (ready == 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
        continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      } else {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      }
    }
    if (!settling && limit.count() >= 0 && settled && settled(result)) {
      settling = true;
      deadline = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0)
      close(fd.fd);
  }
  if (ended) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    ended(pid);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status))
    result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status))
    result.signal = WTERMSIG(status);
  return result;
}

// A machine that stops while a file is written: `writer` runs in a child that writes
// again and again and is killed, `rounds` times, at a moment drawn (from `seed`)
// between `earliest` and `latest` after its start; after each kill `check(round)` looks
// at what was left on the disk. Stops at the first fatal failure.
inline void kill_at_random_moments(int rounds, uint32_t seed, std::chrono::milliseconds earliest,
                                   std::chrono::milliseconds latest, const std::function<void()>& writer,
                                   const std::function<void(int round)>& check) {
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    const auto span = static_cast<uint32_t>((latest - earliest).count() + 1);
    const ChildResult child = run_in_child(writer, earliest + std::chrono::milliseconds(random() % span));
    ASSERT_TRUE(child.timed_out) << "round " << round << ": the writer ended by itself\n" << child.err;
    check(round);
    if (::testing::Test::HasFatalFailure())
      return;
  }
}

// A child that must have ended by its own exit with `status`: not killed at its limit as
// hung, nor ended by a signal.
inline void expect_ended_with(const ChildResult& child, int status) {
  EXPECT_FALSE(child.timed_out) << "the exit hung\n" << child.err;
  EXPECT_EQ(child.signal, 0) << "the exit ended by a signal\n" << child.err;
  EXPECT_EQ(child.exit_code, status) << child.err;
}

// A scenario that must end normally; its output is shown when it does not.
#define EXPECT_CHILD_OK(...)                                                                                \
  do {                                                                                                      \
    const ::platform::testing::ChildResult velt_child = ::platform::testing::run_in_child(__VA_ARGS__);     \
    EXPECT_EQ(velt_child.exit_code, 0) << "stdout:\n" << velt_child.out << "\nstderr:\n" << velt_child.err; \
  } while (0)

}  // namespace platform::testing
