#pragma once

// The option windows on a display of their own (an Xvfb of the test program's): a
// host process pumps the game window and its menu bar as the runtime would, the test
// drives it with xdotool and looks at it through xwd screenshots.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/command_output.h"
#include "platform/testing/xvfb_server.h"

namespace frontend::options::testing {

namespace fs = std::filesystem;
using platform::testing::command_output;

// A display of the test program's own for all its tests: an Xvfb started before the
// first test runs (listing the tests starts none) and stopped after the last.
class OwnDisplay : public ::testing::Environment {
 public:
  void SetUp() override { server_ = std::make_unique<platform::testing::XvfbServer>(1600, 1200); }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<platform::testing::XvfbServer> server_;
};

inline bool within_seconds(int seconds, const std::function<bool()>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

struct WindowPlace {
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
};

// The visible window with this exact title.
inline WindowPlace find_window(const std::string& title) {
  WindowPlace place;
  const std::string ids = command_output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
  place.id = ids.substr(0, ids.find('\n'));
  if (place.id.empty())
    return place;
  const std::string shell = command_output("xdotool getwindowgeometry --shell " + place.id);
  std::sscanf(shell.c_str() + shell.find("X="), "X=%d", &place.x);
  std::sscanf(shell.c_str() + shell.find("Y="), "Y=%d", &place.y);
  std::sscanf(shell.c_str() + shell.find("WIDTH="), "WIDTH=%d", &place.width);
  std::sscanf(shell.c_str() + shell.find("HEIGHT="), "HEIGHT=%d", &place.height);
  return place;
}

// A top-level window titled `title` other than `besides` (message boxes share the game
// window's title, and SDL draws them on a connection of their own that xdotool's
// search does not list).
inline std::string find_other_window(const std::string& title, const std::string& besides) {
  const std::string tree = command_output("xwininfo -root -children");
  const std::string quoted = "\"" + title + "\":";
  size_t start = 0;
  for (size_t end; (end = tree.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = tree.substr(start, end - start);
    const size_t hex = line.find("0x");
    if (hex == std::string::npos || line.find(quoted) == std::string::npos)
      continue;
    const std::string id = std::to_string(std::stoul(line.substr(hex), nullptr, 16));
    if (id != besides)
      return id;
  }
  return {};
}

// Once it is shown and measurable; the deadline is one only a hang reaches.
inline WindowPlace wait_for_window(const std::string& title) {
  WindowPlace place;
  within_seconds(90, [&] { return !(place = find_window(title)).id.empty() && place.width > 0 && place.height > 0; });
  return place;
}

inline void xdotool(const std::string& arguments) { command_output("xdotool " + arguments); }

// A click at (x, y) of the window.
inline void click(const WindowPlace& window, int x, int y) {
  xdotool("mousemove --window " + window.id + " " + std::to_string(x) + " " + std::to_string(y));
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  xdotool("click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

// The whole screen as a PNG in `folder`, also kept in $VELT_SCREENSHOT_DIR when set.
inline fs::path screenshot(const fs::path& folder, const std::string& name) {
  const fs::path xwd = folder / (name + ".xwd");
  const fs::path png = folder / (name + ".png");
  command_output("xwd -root -silent -out '" + xwd.string() + "' && convert '" + xwd.string() + "' '" + png.string() +
                 "'");
  if (const char* keep = std::getenv("VELT_SCREENSHOT_DIR")) {
    std::error_code error;
    fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing, error);
  }
  return png;
}

// The colour of one screen pixel of a screenshot, as "#RRGGBB".
inline std::string pixel(const fs::path& png, int x, int y) {
  const std::string text = command_output("convert '" + png.string() + "' -crop 1x1+" + std::to_string(x) + "+" +
                                          std::to_string(y) + " -depth 8 txt:-");
  const size_t hash = text.find('#');
  return hash == std::string::npos ? std::string() : text.substr(hash, 7);
}

// A forked process that runs `body`, killed when the test is done with it together
// with every process it started: it leads a process group of its own. (SDL shows a
// message box in a forked process; one left behind would outlive the display, hang in
// its exit and hold the test's output open until the test's time limit.)
class HostProcess {
 public:
  explicit HostProcess(const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      body();
      _exit(0);
    }
    if (pid_ > 0) {
      setpgid(pid_, pid_);  // also here, so that the group exists before either goes on
    }
  }
  ~HostProcess() {
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace frontend::options::testing
