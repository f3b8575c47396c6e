/*
 * Keeps the last view of each window as one line of tab-separated text and rewrites the whole file
 * when a line changes. The lines are keyed by window title, so windows with the same title share
 * one. Escaping keeps raw tabs and line ends out of the fields, which lets decode split a line
 * exactly where encode joined it.
 */
#include "platform/frame_view_file.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "platform/safe_file.h"

namespace platform::gui {

namespace frame_view_file {

std::string escape(const std::string& text) {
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

std::vector<std::string> split_fields(const std::string& line) {
  // Starts with one empty field, so an empty line gives one field and n tabs give n + 1.
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      fields.emplace_back();
    } else if (line[i] == '\\' && i + 1 < line.size()) {
      // Taking both characters at once keeps an escaped backslash from starting another escape:
      // \\t reads as a backslash and a t, not a tab. A lone backslash ending the line is kept as
      // it is.
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}

std::string encode(const FrameView& view) {
  std::string line = escape(view.window) + "\t" + std::to_string(view.mouse_x) + "\t" + std::to_string(view.mouse_y) +
                     "\t" + std::to_string(view.clicks) + "\t" + (view.popup ? "1" : "0");
  for (const auto& [name, value] : view.shown)
    line += "\t" + escape(name) + "\t" + escape(value);
  return line;
}

bool decode(const std::string& line, FrameView& view) {
  const std::vector<std::string> fields = split_fields(line);
  // Five fixed fields and then pairs make 5, 7, 9 and so on; an even count means a name without
  // its value. The view is untouched on failure.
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

void keep_frame_views_in(const std::filesystem::path& file) {
  observe_frames([file, lines = std::map<std::string, std::string>()](const FrameView& view) mutable {
    std::string& line = lines[view.window];
    const std::string now = frame_view_file::encode(view);
    // A new window's entry is empty, which no encoded view is, so its first view is written.
    if (line == now)
      return;
    line = now;
    // Beside the file a link names; a name that is no regular file is left alone.
    const std::optional<std::filesystem::path> target = files::rename_target(file);
    if (!target)
      return;
    // In the target's own folder, so the rename stays within one file system.
    const std::filesystem::path written = target->string() + ".new";
    std::string text;
    for (const auto& [window, view_line] : lines)
      text += view_line + "\n";
    // A reader's view, not a file that must survive a crash: it is not flushed.
    if (!files::write_new_file(written, {{reinterpret_cast<const uint8_t*>(text.data()), text.size()}},
                               files::Flush::kNo))
      return;
    // With an error code a failed rename does not throw into the frame being drawn.
    std::error_code error;
    std::filesystem::rename(written, *target, error);
  });
}

}  // namespace platform::gui
