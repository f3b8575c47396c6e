#pragma once

// The keyboard focus for window tests, given as a window manager would give it (a test's
// own display has none): a key goes to the window that has the focus. An id found once
// may name a window that cannot take the focus, or no longer exists: a window is named
// before it is mapped, the server refuses the focus to one that is not viewable yet
// (BadMatch), and a toolkit may replace a window with a new one of the same name (SDL
// does so to give a window an accelerated framebuffer for its renderer, before the
// window's first frame). So the window is looked up again until the server shows the
// focus on it. A test that waits for the window's first frame before it looks it up has
// the window for good; a focus that took on a window replaced after it is lost with it.

#include <chrono>
#include <functional>
#include <string>

#include "platform/testing/command_output.h"
#include "platform/testing/eventually.h"

namespace platform::testing {

// A window id as the X tools print it (decimal, or hexadecimal after "0x"; the line's
// end after it left out) as a number; 0 for anything else.
inline unsigned long window_number(std::string id) {
  while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
    id.pop_back();
  const bool hex = id.size() > 2 && id[0] == '0' && (id[1] == 'x' || id[1] == 'X');
  const std::string digits = hex ? id.substr(2) : id;
  if (digits.empty() || digits.size() > 16 ||
      digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
    return 0;
  return std::stoul(digits, nullptr, hex ? 16 : 10);
}

// The window with the keyboard focus now; 0 for none (or the root's pointer focus).
inline unsigned long focused_window() { return window_number(command_output("xdotool getwindowfocus 2>/dev/null")); }

// Whether the server shows `window` now: mapped, with every window above it.
inline bool window_viewable(unsigned long window) {
  return window != 0 &&
         command_output("xwininfo -id " + std::to_string(window) + " 2>/dev/null").find("Map State: IsViewable") !=
             std::string::npos;
}

// Gives the keyboard focus to the window `find` names (empty while there is none),
// looking it up again, once it is viewable, until the server shows the focus on it,
// with a deadline only a hang reaches. The window that has the focus, or 0 with
// `failure` (when given) saying what the last look saw.
inline unsigned long focus_window(const std::function<std::string()>& find, std::string* failure = nullptr) {
  std::string seen = "no window";
  unsigned long focused = 0;
  const bool took = eventually(
      [&] {
        const std::string id = find();
        const unsigned long window = window_number(id);
        if (window == 0) {
          seen = id.empty() ? "no window" : "the window id '" + id + "'";
          return false;
        }
        if (!window_viewable(window)) {
          seen = "window " + std::to_string(window) + " not viewable";
          return false;
        }
        // Without --sync: a window gone meanwhile would hold xdotool's wait for its focus.
        command_output("xdotool windowfocus " + std::to_string(window) + " 2>/dev/null");
        const unsigned long now = focused_window();
        if (now != window) {
          seen = "window " + std::to_string(window) + " viewable, the focus on " + std::to_string(now);
          return false;
        }
        focused = window;
        return true;
      },
      std::chrono::milliseconds(20));
  if (!took && failure != nullptr)
    *failure = "the focus never took: " + seen;
  return took ? focused : 0;
}

// The same for a window whose id is known.
inline unsigned long focus_window(const std::string& id, std::string* failure = nullptr) {
  return focus_window([&id] { return id; }, failure);
}

}  // namespace platform::testing
