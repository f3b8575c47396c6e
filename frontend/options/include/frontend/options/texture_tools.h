#pragma once

// The texture folders under the user folder, the PNG files in them, and how the
// Pelago tool and the file manager are started.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend::options {

namespace fs = std::filesystem;

// user/textures, user/textures/replacements and user/textures/dumps.
fs::path textures_folder(const fs::path& user_folder);
fs::path texture_replacements_folder(const fs::path& user_folder);
fs::path texture_dumps_folder(const fs::path& user_folder);

// A regular file directly in `folder` whose extension is ".png" in any case.
bool folder_has_png(const fs::path& folder);
// Such files anywhere below `folder`. Entries that cannot be read are skipped.
uint64_t count_png_files(const fs::path& folder);

inline constexpr const char* kPelagoToolName = "PelagoTool";

struct PelagoFolders {
  bool dumps_missing;
  bool no_png_dumps;
  bool replacements_missing;
};
PelagoFolders check_pelago_folders(const fs::path& user_folder);
bool any_missing(const PelagoFolders& folders);
std::string pelago_notice_text(const PelagoFolders& folders, const fs::path& user_folder);

// The tool beside the program, when it is a regular file (a link counts as missing).
bool pelago_tool_present(const fs::path& program_folder);
// The tool's path, then --user, --source and --replacements with their folders.
std::vector<std::string> pelago_arguments(const fs::path& program_folder, const fs::path& user_folder);
// The file manager on the textures folder.
std::vector<std::string> open_folder_arguments(const fs::path& user_folder);

}  // namespace frontend::options
