#pragma once

// The desktop's file chooser through its portal, when the desktop offers one.

#include <optional>
#include <vector>

#include "platform/dialogs.h"

namespace platform {

// Shows the desktop's file chooser with `title` and `filters` (the first one chosen)
// and waits for the player. None when no desktop portal with a file chooser answers
// on the session bus (none is started for the purpose), or when it fails before an
// answer; then the caller asks in a dialog of its own.
std::optional<OpenFileResult> open_file_through_portal(const char* title, const std::vector<FileFilter>& filters);
// The same for a file to save to and for a folder. An answer the dialog may not take
// (not a local file; for saving a folder or a file in no folder; for a folder anything
// but an existing folder) is Refused.
std::optional<OpenFileResult> save_file_through_portal(const char* title, const std::vector<FileFilter>& filters);
std::optional<OpenFileResult> pick_folder_through_portal(const char* title);

}  // namespace platform
