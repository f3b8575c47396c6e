#pragma once

// Message boxes and the file dialogs: open a file, name a file to save to, pick a folder.

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class BoxKind { Error, Information };

// A modal box over `parent` (none when null), on the calling thread, which waits for
// the answer. Returns SDL's result: 0 when the box was shown and dismissed, negative
// when no box could be shown (no display). SDL's boxes keep each line of the text on
// one line, however long: the text is wrapped to kBoxColumns first. On X11 SDL shows
// the box in a process of its own, which ends with the waiting thread at the latest,
// so that no box outlives the program.
int show_message_box(BoxKind kind, const char* title, const char* text, SDL_Window* parent);
// Before the process ends: ends every box still up and waits (up to kMostBoxEndWait)
// until the thread that shows each has reaped the box's process, so that none is left
// to the system to reap; a box asked for from then on is not shown (the result is -1).
void end_message_boxes();
// The same for a process that ends at once, from a signal handler (it is
// async-signal-safe): kills every box's process and takes its end, so that none is left
// to the system to reap, waiting up to kMostBoxEndWait for a box's fork under way. A box
// asked for from then on is never put up: the process is to end right after.
void end_message_boxes_at_once();
inline constexpr std::chrono::milliseconds kMostBoxEndWait{500};

inline constexpr size_t kBoxColumns = 72;
// `text` with every line longer than `columns` broken before a word that would pass
// it (a word longer than a line after its last '/' within the line, a path in a
// message, else at the column); continued lines keep the line's indentation.
std::string wrap_box_text(const std::string& text, size_t columns);

struct FileFilter {
  std::string label;                    // "Orv ROMs (*.z64;*.orv;*.v64)"
  std::vector<std::string> extensions;  // lower case with the dot; empty: every file
};

// Refused: the desktop's chooser answered with something the dialog may not take (not
// a local file, a folder where a file was asked for, a file to save to in no folder);
// the path then holds what it answered, for a message.
enum class OpenFileStatus { Chosen, Cancelled, NoDisplay, Refused };

struct OpenFileResult {
  OpenFileStatus status;
  std::filesystem::path path;  // when Chosen
};

// Lets the player pick an existing file, starting in the current folder, in a window
// of its own. The first filter is selected. The process's current folder is not
// changed. Brings up SDL's video subsystem for the dialog when it is not up.
OpenFileResult open_file(const char* title, const std::vector<FileFilter>& filters);
// Lets the player name a file to save to, as open_file does: a new name or an existing
// file (to be replaced), never a folder, always in a folder that exists.
OpenFileResult save_file(const char* title, const std::vector<FileFilter>& filters);
// Lets the player pick an existing folder, as open_file does.
OpenFileResult pick_folder(const char* title);
// True while one of the three dialogs is shown, on whatever thread asks.
bool file_dialog_shown();

// Each frame of a built-in dialog shows (to platform::gui's frame observer) whether its
// path field has the keyboard ("typing": "1" or "0"), the open "folder", the "typed"
// text and the "selected" entry's name (empty when none).

// Whether SDL's video subsystem (which must be up) shows windows on a display.
bool display_available();

// Brings up SDL's video subsystem (false when it cannot start at all). When the
// environment names a display but SDL came up without one, which happens when the X
// server does not complete the connection at once (a loaded machine shows it), it is
// brought up again for up to two seconds before the program settles for no display.
bool init_video_subsystem();

// True when `name` ends in one of the filter's extensions, compared without case.
bool matches_filter(const FileFilter& filter, const std::string& name);

}  // namespace platform
