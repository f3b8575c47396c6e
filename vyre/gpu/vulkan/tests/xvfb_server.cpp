/*
 * Runs an Xvfb process for as long as the object lives. The constructor lets the server choose a
 * free display, reads its number from a pipe and exports it as DISPLAY; the destructor stops the
 * process and reaps it.
 */
#include "xvfb_server.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace Vyre::gputest {

XvfbServer::XvfbServer() {
  int fds[2];
  if (pipe(fds) != 0) {
    return;
  }
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the write end closed, a server that dies early shows up as end of
  // file.
  close(fds[1]);
  if (spawned != 0) {
    pid = -1;
    close(fds[0]);
    return;
  }
  std::string number;
  pollfd readable = {fds[0], POLLIN, 0};
  char c = 0;
  // The limit of ten seconds applies to each byte, not to the whole number.
  while (poll(&readable, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    return;
  }
  display = ":" + number;
  setenv("DISPLAY", display.c_str(), 1);
}

XvfbServer::~XvfbServer() {
  if (pid > 0) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
}

}  // namespace Vyre::gputest
