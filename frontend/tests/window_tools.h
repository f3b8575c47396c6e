#pragma once

// Tools of the window tests: programs started with an argument vector, processes
// waited for with a deadline only a hang reaches, the X tools that find windows and
// take screenshots (xwininfo, xdotool, xwd, convert), and the program registered for
// the road's cartridge placed in a folder of its own.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/eventually.h"

extern char** environ;

namespace frontend::testing {

namespace fs = std::filesystem;

// The Exit entry of the File menu, in window coordinates (the default font's rows).
inline constexpr int kExitRow = 95;

// Starts a program as the leader of a process group of its own, so that what it forks
// (SDL's message box, say) ends with it.
inline pid_t start(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv)
    pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, pointers[0], nullptr, &attributes, pointers.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return spawned == 0 ? pid : -1;
}

inline int wait_exit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Standard output of a program run with an argument vector.
inline std::string output_of(const std::vector<std::string>& argv) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::vector<char*> pointers;
  for (const std::string& argument : argv)
    pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(pipe_ends[0]);
  if (spawned == 0)
    wait_exit(pid);
  return text;
}

// Polls `ready` until it holds, with a deadline only a hang reaches (the window, the
// server and the program each need a moment); every 50 ms, as a poll may start X tools.
template <typename Ready>
bool eventually(Ready ready) {
  return platform::testing::eventually(ready, std::chrono::milliseconds(50));
}

// A process this test started: waited for with a deadline, and killed with its whole
// process group (see `start`) when the test ends before it did, so that nothing it
// forked outlives the test's display and holds the run.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ~ChildProcess() {
    if (pid_ > 0) {
      if (kill(-pid_, SIGKILL) != 0)  // not a group leader after all
        kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Its exit status once it ends within the deadline; -1 when it does not or when it
  // died from a signal.
  int exit_status() {
    if (!eventually([&] { return ended(); }))
      return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

  // Waits for its end with a deadline only a hang reaches; true once it ended. The wait
  // returns as the process ends, not on a poll's period, so the moment it returns is
  // the moment of the end, give or take the scheduler.
  bool wait_for_end() {
    const int handle = pid_ > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)) : -1;
    if (handle < 0)
      return eventually([&] { return ended(); });
    pollfd end{handle, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + platform::testing::kHangDeadline;
    // A signal cuts the wait short: wait again for what is left of it.
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (poll(&end, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) >= 0 || errno != EINTR)
        break;
    }
    close(handle);
    return ended();
  }

  // Sends it `signal` while it runs.
  void send(int signal) {
    if (pid_ > 0)
      kill(pid_, signal);
  }

  // Its process id while it runs.
  pid_t pid() const { return pid_; }

  // Whether it has ended (without waiting for it).
  bool ended() {
    if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_)
      pid_ = -1;
    return pid_ <= 0;
  }

 private:
  pid_t pid_;
  int status_ = 0;
};

struct Pixel {
  int red, green, blue;
};

// The screen's pixel at (x, y) in `shot`, taken with xwd and converted to PNG.
inline Pixel pixel_at(const fs::path& shot, int x, int y) {
  const std::string text = output_of({"convert", shot.string(), "-crop",
                                      "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-depth", "8", "txt:-"});
  Pixel pixel{-1, -1, -1};
  // "0,0: (r,g,b)  #RRGGBB  ..."
  const size_t at = text.find(": (");
  if (at != std::string::npos)
    std::sscanf(text.c_str() + at, ": (%d,%d,%d", &pixel.red, &pixel.green, &pixel.blue);
  return pixel;
}

inline bool screenshot(const fs::path& png) {
  const fs::path xwd = png.string() + ".xwd";
  if (wait_exit(start({"xwd", "-root", "-silent", "-out", xwd.string()})) != 0)
    return false;
  const bool ok = wait_exit(start({"convert", xwd.string(), png.string()})) == 0;
  fs::remove(xwd);
  // Kept for a person to look at when asked to.
  if (const char* keep = std::getenv("VELT_SCREENSHOT_DIR"); ok && keep != nullptr) {
    std::error_code error;
    fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing, error);
  }
  return ok;
}

// A text file's whole contents (a program's standard error, say); empty when there is none.
inline std::string read_file(const fs::path& path) {
  std::ifstream stream(path);
  return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

inline void xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  wait_exit(start(argv));
}

// The id of the first window with exactly this name, or empty. (xwininfo reads
// names in every encoding; SDL's message boxes name theirs in UTF-8 only.)
inline std::string find_window(const std::string& name) {
  const std::string tree = output_of({"xwininfo", "-root", "-tree"});
  const size_t at = tree.find(" \"" + name + "\": ");
  if (at == std::string::npos)
    return {};
  const size_t line = tree.rfind('\n', at) + 1;
  const size_t start = tree.find("0x", line);
  return tree.substr(start, tree.find(' ', start) - start);
}

// The id of the first window with this name that is not the game window (a message
// box shares its title), or empty.
inline std::string find_box(const std::string& name) {
  const std::string tree = output_of({"xwininfo", "-root", "-tree"});
  const std::string key = " \"" + name + "\": ";
  for (size_t at = tree.find(key); at != std::string::npos; at = tree.find(key, at + 1)) {
    const size_t line = tree.rfind('\n', at) + 1;
    const size_t start = tree.find("0x", line);
    int width = 0, height = 0;
    const size_t size = tree.find(")  ", at);
    if (size != std::string::npos)
      std::sscanf(tree.c_str() + size + 3, "%dx%d", &width, &height);
    if (width > 1 && width < 1280)
      return tree.substr(start, tree.find(' ', start) - start);
  }
  return {};
}

// The window of find_window once the server shows it: mapped (a window is named
// before it is mapped, and a toolkit may replace it meanwhile) and measurable. Empty
// until then.
inline std::string shown_window(const std::string& name) {
  const std::string id = find_window(name);
  if (id.empty())
    return {};
  const std::string info = output_of({"xwininfo", "-id", id});
  int width = 0, height = 0;
  const size_t w = info.find("Width: "), h = info.find("Height: ");
  if (info.find("Map State: IsViewable") == std::string::npos || w == std::string::npos || h == std::string::npos)
    return {};
  std::sscanf(info.c_str() + w, "Width: %d", &width);
  std::sscanf(info.c_str() + h, "Height: %d", &height);
  return width > 0 && height > 0 ? id : std::string();
}

inline bool light(const Pixel& p) { return p.red > 150 && p.green > 150 && p.blue > 150; }
inline bool dark(const Pixel& p) { return p.red >= 0 && p.red < 40 && p.green < 40 && p.blue < 40; }

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

inline Geometry window_geometry(const std::string& id) {
  const std::string text = output_of({"xdotool", "getwindowgeometry", "--shell", id});
  Geometry g;
  const auto read = [&](const char* key, int& out) {
    const size_t at = text.find(key);
    if (at != std::string::npos)
      std::sscanf(text.c_str() + at + std::strlen(key), "%d", &out);
  };
  read("X=", g.x);
  read("Y=", g.y);
  read("WIDTH=", g.width);
  read("HEIGHT=", g.height);
  return g;
}

}  // namespace frontend::testing
