#pragma once

// The windows' frame views (platform::gui::FrameView) carried from the process that
// draws the windows to the test that drives them: the drawing process keeps every
// window's last view in a file, one line a window; the test reads it and waits until
// a window shows what the step it took must have done.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui.h"

namespace platform::testing {

namespace frame_view_file {

// A field with its tabs, line ends and backslashes written as escapes.
inline std::string escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

inline std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      fields.emplace_back();
    } else if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}

// window, mouse x, mouse y, clicks, pop-up, then name and value for each shown thing.
inline std::string encode(const gui::FrameView& view) {
  std::string line = escape(view.window) + "\t" + std::to_string(view.mouse_x) + "\t" + std::to_string(view.mouse_y) +
                     "\t" + std::to_string(view.clicks) + "\t" + (view.popup ? "1" : "0");
  for (const auto& [name, value] : view.shown)
    line += "\t" + escape(name) + "\t" + escape(value);
  return line;
}

inline bool decode(const std::string& line, gui::FrameView& view) {
  const std::vector<std::string> fields = split_fields(line);
  if (fields.size() < 5 || fields.size() % 2 == 0)
    return false;
  view.window = fields[0];
  view.mouse_x = std::atoi(fields[1].c_str());
  view.mouse_y = std::atoi(fields[2].c_str());
  view.clicks = std::strtoull(fields[3].c_str(), nullptr, 10);
  view.popup = fields[4] == "1";
  view.shown.clear();
  for (size_t i = 5; i + 1 < fields.size(); i += 2)
    view.shown.emplace_back(fields[i], fields[i + 1]);
  return true;
}

}  // namespace frame_view_file

// In the drawing process: from now on `file` holds every window's last view. Each
// change is written to a file of its own and renamed over it, so that a reader never
// sees half of it.
inline void keep_frame_views_in(const std::filesystem::path& file) {
  gui::observe_frames([file, lines = std::map<std::string, std::string>()](const gui::FrameView& view) mutable {
    std::string& line = lines[view.window];
    const std::string now = frame_view_file::encode(view);
    if (line == now)
      return;
    line = now;
    const std::filesystem::path written = file.string() + ".new";
    {
      std::ofstream stream(written);
      for (const auto& [window, text] : lines)
        stream << text << "\n";
    }
    std::filesystem::rename(written, file);
  });
}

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
