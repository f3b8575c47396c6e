#pragma once

// The windows' frame views (platform::gui::FrameView) carried from the process that
// draws the windows to the test that drives them: the drawing process keeps every
// window's last view in a file, one line a window; the test reads it and waits until
// a window shows what the step it took must have done.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/frame_view_file.h"
#include "platform/gui.h"

namespace platform::testing {

// The view file's layout and its writer are the windows' own (the program built for
// the tests keeps them too).
namespace frame_view_file = gui::frame_view_file;
using gui::keep_frame_views_in;

// The last view of `window` in `file`; false when it has none yet.
inline bool read_frame_view(const std::filesystem::path& file, const std::string& window, gui::FrameView& view) {
  std::ifstream stream(file);
  for (std::string line; std::getline(stream, line);) {
    gui::FrameView read;
    if (frame_view_file::decode(line, read) && read.window == window) {
      view = std::move(read);
      return true;
    }
  }
  return false;
}

// How a view reads in a failure message.
inline std::string describe(const gui::FrameView& view) {
  std::string text = "'" + view.window + "': mouse at " + std::to_string(view.mouse_x) + ", " +
                     std::to_string(view.mouse_y) + ", " + std::to_string(view.clicks) + " clicks" +
                     (view.popup ? ", a pop-up open" : "");
  for (const auto& [name, value] : view.shown)
    text += ", " + name + " '" + value + "'";
  return text;
}

// Waits until the last view of `window` in `file` meets `ready`, or until `deadline`
// passes (which only a hang reaches); `seen` is the view last read.
inline bool wait_for_frame_view(const std::filesystem::path& file, const std::string& window,
                                const std::function<bool(const gui::FrameView&)>& ready,
                                std::chrono::steady_clock::time_point deadline, gui::FrameView& seen) {
  for (;;) {
    if (read_frame_view(file, window, seen) && ready(seen))
      return true;
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace platform::testing
