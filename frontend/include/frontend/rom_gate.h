#pragma once

// Makes sure a valid image of the supported release is installed before the
// runtime starts: the installed copy, else the first argument, else the player's
// pick in the open-file dialog, until one validates or the player gives up.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dialogs.h"

namespace frontend {

// How the gate talks to the player; tests script it.
struct RomGateUi {
  std::function<void(const std::string&)> info_box;
  std::function<void(const std::string&)> error_box;
  std::function<platform::OpenFileResult()> choose_file;
};

// The message boxes and the open-file dialog.
RomGateUi default_rom_gate_ui();

// The player's words for a validation code.
const char* rom_check_message(int code);

enum class RomInstall {
  Installed,
  Refused,   // the file is no image of the supported release: the player may choose again
  NotSaved,  // a valid image the user folder cannot take (read-only, full): choosing again cannot help
};
// Shows why when it is not Installed.
RomInstall validate_and_install_rom(const std::filesystem::path& path, const std::string& game_id,
                                    const RomGateUi& ui);
bool ensure_rom_installed(int argc, char** argv, const std::string& game_id, const RomGateUi& ui);

}  // namespace frontend
