#pragma once

// The inspector's file dialogs as the platform shows them: the desktop's chooser where
// it offers one, the built-in dialogs otherwise. A path the platform refuses (see
// platform/dialogs.h) is reported on standard error and comes back empty, as a cancel.

#include <vector>

#include "platform/dialogs.h"
#include "vyre/gui/file_dialogs.h"

struct ImGuiContext;

namespace Vyre {

// A filter's pattern ("dds,png") as the platform's extensions (".dds", ".png"), blanks
// around each dropped; "*" or an empty pattern passes every file.
platform::FileFilter platformFileFilter(const FileDialogFilter& filter);

// The chosen path of a dialog's result, empty unless one was chosen.
std::filesystem::path chosenPath(const platform::OpenFileResult& result);

FileDialogs platformFileDialogs();
// The same for a frame of Dear ImGui in `frameContext` that opens them: a built-in
// dialog draws its window with a context of its own and leaves that one current (or
// none) when it closes, so each of these makes `frameContext` current again before it
// returns. The caller holds the process's Dear ImGui lock (platform/gui.h) for the frame.
FileDialogs platformFileDialogs(ImGuiContext* frameContext);

}  // namespace Vyre
