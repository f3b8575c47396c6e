#include "platform/dialogs.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>

#include "platform/gui.h"

namespace platform {
namespace {

std::atomic<uint64_t> boxes_answered{0};

// Appends one line of `text`, wrapped.
void wrap_line(std::string_view line, size_t columns, std::string& out) {
  const size_t indent = std::min(line.find_first_not_of(' '), line.size());
  const std::string_view lead = line.substr(0, indent);
  bool first = true;
  while (true) {
    const size_t room = first ? columns : std::max<size_t>(columns - std::min(indent, columns / 2), 1);
    if (line.size() <= room) {
      if (!first)
        out += lead;
      out += line;
      return;
    }
    size_t cut = line.rfind(' ', room);
    size_t next = cut + 1;
    if (cut == std::string_view::npos || line.find_first_not_of(' ') >= cut) {
      // No space to break at: a path breaks after a folder, anything else at the column.
      const size_t slash = line.rfind('/', room - 1);
      cut = slash != std::string_view::npos && slash > 0 ? slash + 1 : room;
      next = cut;
    }
    if (!first)
      out += lead;
    out += line.substr(0, cut);
    out += '\n';
    line = line.substr(next);
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    first = false;
  }
}

}  // namespace

std::string wrap_box_text(const std::string& text, size_t columns) {
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    wrap_line(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start), columns,
              out);
    if (end == std::string::npos)
      return out;
    out += '\n';
    start = end + 1;
  }
}

int show_message_box(BoxKind kind, const char* title, const char* text, SDL_Window* parent) {
  const uint32_t flags = kind == BoxKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  // SDL shows its own boxes only with its video subsystem up: bring it up for the
  // box when nothing else has yet.
  const bool video_was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!video_was_up && !init_video_subsystem())
    return -1;
  const int result = display_available()
                         ? SDL_ShowSimpleMessageBox(flags, title, wrap_box_text(text, kBoxColumns).c_str(), parent)
                         : -1;
  if (!video_was_up)
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const uint64_t answered = boxes_answered.fetch_add(1) + 1;
  if (gui::frames_observed()) {
    gui::FrameView view;
    view.window = "message box";
    view.shown = {{"title", title}, {"answered", std::to_string(answered)}, {"result", std::to_string(result)}};
    gui::report_view(view);
  }
  return result;
}

}  // namespace platform
