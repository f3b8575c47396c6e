#pragma once

// The option windows on a display of their own (an Xvfb of the test program's): a
// host process pumps the game window and its menu bar as the runtime would, the test
// drives it with xdotool, waits after each step for the windows' frames to show what
// the step did (the host keeps their views in a file) and looks at it through xwd
// screenshots.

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

#include "platform/gui.h"
#include "platform/testing/command_output.h"
#include "platform/testing/frame_views.h"
#include "platform/testing/xvfb_server.h"

namespace frontend::options::testing {

namespace fs = std::filesystem;
using platform::gui::FrameView;
using platform::testing::command_output;

// The deadline of every wait: one that only a hang reaches.
constexpr int kHangSeconds = 90;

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

// Menu bar places in the game window, measured on the default font.
constexpr int kMenuBarY = 9;
constexpr int kGraphicsMenuX = 84;
constexpr int kAudioMenuX = 145;
constexpr int kControlsMenuX = 207;
constexpr int kFirstEntryY = 30;

// The middle of entry `entry` of an opened drop-down list whose top is at `list_y`.
inline int entry_y(int list_y, int entry) { return list_y + 33 + 17 * entry; }

struct WindowPlace {
  std::string title;
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
};

// The visible window with this exact title.
inline WindowPlace find_window(const std::string& title) {
  WindowPlace place;
  place.title = title;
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
  within_seconds(kHangSeconds,
                 [&] { return !(place = find_window(title)).id.empty() && place.width > 0 && place.height > 0; });
  return place;
}

inline void xdotool(const std::string& arguments) { command_output("xdotool " + arguments); }

// The host's windows as their frames show them, read from the file the host keeps
// them in (platform::testing::keep_frame_views_in).
class Frames {
 public:
  explicit Frames(fs::path file) : file_(std::move(file)) {}
  const fs::path& file() const { return file_; }

  // Waits until the frames of the window titled `window` show `ready`; on the deadline
  // the test fails, saying what it waited for and what it saw last, and every later
  // wait fails at once (the steps after it cannot happen).
  bool wait(const std::string& window, const std::string& what, const std::function<bool(const FrameView&)>& ready) {
    const auto deadline = failed_ ? std::chrono::steady_clock::time_point()
                                  : std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
    if (platform::testing::wait_for_frame_view(file_, window, ready, deadline, seen_))
      return true;
    if (!failed_)
      ADD_FAILURE() << "'" << window << "' never showed " << what << "; last seen "
                    << platform::testing::describe(seen_);
    failed_ = true;
    return false;
  }
  // Until the window shows `value` under `name`.
  bool wait_shown(const std::string& window, const std::string& name, const std::string& value) {
    return wait(window, name + " '" + value + "'", [&](const FrameView& v) { return v.value(name) == value; });
  }
  // Until the window's pop-up (a drop-down list, a menu) is drawn, or gone.
  bool wait_popup(const WindowPlace& window, bool open) {
    return wait(window.title, open ? "a pop-up" : "no pop-up", [open](const FrameView& v) { return v.popup == open; });
  }
  // Until the message boxes answered number `answered`.
  bool wait_boxes_answered(int answered) { return wait_shown("message box", "answered", std::to_string(answered)); }

  // Moves the mouse to (x, y) of the window, until a frame of it sees the mouse there.
  bool point_at(const WindowPlace& window, int x, int y) {
    xdotool("mousemove --window " + window.id + " " + std::to_string(x) + " " + std::to_string(y));
    return wait(window.title, "the mouse at " + std::to_string(x) + ", " + std::to_string(y),
                [x, y](const FrameView& v) { return v.mouse_x == x && v.mouse_y == y; });
  }
  // A click at (x, y) of the window once it sees the mouse there, then until a frame
  // took the click.
  bool click(const WindowPlace& window, int x, int y) { return press(window, x, y) && press_taken(window); }
  // Opens the menu at `menu_x` on the game window's menu bar, then takes its entry at
  // `entry_y`.
  bool choose_in_menu(const WindowPlace& game, int menu_x, int entry_y) {
    return click(game, menu_x, kMenuBarY) && wait_popup(game, true) && click(game, menu_x + 20, entry_y);
  }
  // Opens the drop-down list at (x, y) of `window`, then takes its entry at (x, entry_y);
  // `while_open` runs while the list is drawn open (a screenshot of it, say).
  bool choose_in_list(const WindowPlace& window, int x, int y, int entry_y, const std::function<void()>& while_open) {
    if (!click(window, x, y) || !wait_popup(window, true))
      return false;
    while_open();
    return click(window, x, entry_y) && wait_popup(window, false);
  }
  // The click alone, for one whose frame holds the window's thread (a message box the
  // frame shows): the caller waits for what it does.
  bool press(const WindowPlace& window, int x, int y) {
    if (!point_at(window, x, y))
      return false;
    pressed_after_ = seen_.clicks;
    xdotool("click 1");
    return true;
  }
  // Until a frame of the window took the last press. The frame of one that put up a box
  // ends once the box is answered, and the window drops what it is given until then: a
  // click right after the answer may come before it.
  bool press_taken(const WindowPlace& window) {
    return wait(window.title, "a frame that took the last click",
                [clicks = pressed_after_](const FrameView& v) { return v.clicks > clicks; });
  }

 private:
  fs::path file_;
  FrameView seen_;
  uint64_t pressed_after_ = 0;
  bool failed_ = false;
};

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
