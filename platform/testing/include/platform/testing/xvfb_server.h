#pragma once

// An X server of the test's own (Xvfb) on a free display number, which the server
// picks and reports through -displayfd; DISPLAY points at it while the object lives,
// and the server is stopped (by its own process id) when the object goes. Window tests
// each start one, so they never share a display.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/testing/eventually.h"

extern char** environ;

namespace platform::testing {

class XvfbServer {
 public:
  // A screen of width x height pixels at 24 bits; with a folder, the screen's memory is
  // the file Xvfb_screen0 there (an XWD image the server maps), which a test reads
  // without a screenshot's round trip.
  explicit XvfbServer(int width = 640, int height = 480, const std::string& framebuffer_folder = {}) {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb",      "-displayfd", fd.c_str(), "-screen", "0",    screen.c_str(),
                          "-nolisten", "tcp",        nullptr,    nullptr,   nullptr};
    if (!framebuffer_folder.empty()) {
      argv[8] = "-fbdir";
      argv[9] = framebuffer_folder.c_str();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      pid_ = -1;
      close(fds[0]);
      return;
    }
    // The server writes its display number and a newline once it accepts clients, which
    // a busy machine may hold up for long: the wait ends only at a hang's deadline, or
    // when the server ends (its end of the pipe closes) without writing it.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kHangDeadline;
    for (char c = 0; c != '\n';) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      pollfd readable = {fds[0], POLLIN, 0};
      const int ready = left > 0 ? poll(&readable, 1, static_cast<int>(left)) : 0;
      if (ready < 0 && errno == EINTR)
        continue;
      if (ready <= 0 || read(fds[0], &c, 1) != 1) {
        number.clear();
        break;
      }
      if (c != '\n')
        number += c;
    }
    close(fds[0]);
    if (number.empty())
      return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
  }
  ~XvfbServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() const { return !display_.empty(); }
  const std::string& display_name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace platform::testing
