#pragma once

// The renderer's user-data folder and the files in it. On Linux the folder is
// $XDG_DATA_HOME/<app id>, or ~/.local/share/<app id> when XDG_DATA_HOME is not set.

#include <filesystem>
#include <string>

namespace Vyre {

inline constexpr const char* kGamesFolderName = "games";
inline constexpr const char* kConfigurationFileName = "vyre.json";
inline constexpr const char* kInspectorLayoutFileName = "vyre-imgui.ini";
inline constexpr const char* kLogFileName = "vyre.log";
// The file name of a texture pack's database.
inline constexpr const char* kTexturePackDatabaseName = "vyre.json";

struct AppDataPaths {
  std::filesystem::path dataDirectory;
  std::filesystem::path gamesDirectory;
  std::filesystem::path configurationFile;
  std::filesystem::path inspectorLayoutFile;
  std::filesystem::path logFile;

  // Stores the folder and, when it is not empty, derives the four files from it.
  void assign(const std::filesystem::path& directory);
};

// Empty when neither XDG_DATA_HOME (an absolute path) nor HOME gives a folder.
std::filesystem::path localAppDataFolderFor(const std::string& appId);
// True when the path is a directory or was created with its parents. A status error
// other than "not found" throws the file-system error of "status"; a failed creation
// throws the one of "create_directories".
bool createDirectoryIfMissing(const std::filesystem::path& path);
// createDirectoryIfMissing without the throw: false, with one line on standard error
// naming the folder and what stops it, when the folder cannot be used (a file in its
// place, a parent that cannot be written or searched); the renderer then keeps no
// files of its own.
bool prepareDataDirectory(const std::filesystem::path& path);

}  // namespace Vyre
