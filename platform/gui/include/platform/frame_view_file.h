#pragma once

// The windows' frame views (FrameView) kept in a file, one line a window, for a process
// that drives the windows from outside: the drawing process keeps every window's last
// view there, and the driver reads it and waits until a window shows what the step it
// took must have done.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui.h"

namespace platform::gui {

namespace frame_view_file {

// A field with its tabs, line ends and backslashes written as escapes.
std::string escape(const std::string& text);
// The fields of a line, their escapes undone.
std::vector<std::string> split_fields(const std::string& line);
// window, mouse x, mouse y, clicks, pop-up, then name and value for each shown thing.
std::string encode(const FrameView& view);
bool decode(const std::string& line, FrameView& view);

}  // namespace frame_view_file

// From now on `file` holds every window's last view. Each change is written to a file
// of its own and renamed over it, so that a reader never sees half of it.
void keep_frame_views_in(const std::filesystem::path& file);

}  // namespace platform::gui
