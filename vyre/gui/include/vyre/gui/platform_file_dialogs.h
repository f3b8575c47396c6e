#pragma once

// The inspector's file dialogs as the platform shows them: the desktop's chooser where
// it offers one, the built-in dialogs otherwise. A path the platform refuses (see
// platform/dialogs.h) is reported on standard error and comes back empty, as a cancel.

#include <vector>

#include "platform/dialogs.h"
#include "vyre/gui/file_dialogs.h"

namespace Vyre {

// A filter's pattern ("dds,png") as the platform's extensions (".dds", ".png"), blanks
// around each dropped; "*" or an empty pattern passes every file.
platform::FileFilter platformFileFilter(const FileDialogFilter& filter);

// The chosen path of a dialog's result, empty unless one was chosen.
std::filesystem::path chosenPath(const platform::OpenFileResult& result);

FileDialogs platformFileDialogs();

}  // namespace Vyre
