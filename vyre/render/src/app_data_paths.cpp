/*
 * Works out where the renderer keeps its own files and makes that folder. assign only derives
 * paths and leaves the disk alone; prepareDataDirectory then creates the folder, turning a
 * filesystem exception into a warning and false, so that start-up can go on without it.
 */
#include "vyre/render/app_data_paths.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace Vyre {

namespace fs = std::filesystem;

void AppDataPaths::assign(const fs::path& directory) {
  *this = {};
  dataDirectory = directory;
  // An empty directory leaves every path empty; joined with the names below, it would give
  // relative paths that land in the working directory.
  if (directory.empty()) {
    return;
  }
  gamesDirectory = directory / kGamesFolderName;
  configurationFile = directory / kConfigurationFileName;
  inspectorLayoutFile = directory / kInspectorLayoutFileName;
  logFile = directory / kLogFileName;
}

fs::path localAppDataFolderFor(const std::string& appId) {
  // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules say.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    return fs::path(data) / appId;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return fs::path(home) / ".local" / "share" / appId;
  }
  // With neither variable usable the result is empty, which assign takes as no data folder.
  return {};
}

bool createDirectoryIfMissing(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A missing path may set the error too, so only other failures, such as a denied permission,
  // throw here.
  if (error && status.type() != fs::file_type::not_found) {
    throw fs::filesystem_error("status", path, error);
  }
  if (fs::is_directory(status)) {
    return true;
  }
  fs::create_directories(path, error);
  if (error) {
    throw fs::filesystem_error("create_directories", path, error);
  }
  return true;
}

bool prepareDataDirectory(const fs::path& path) {
  std::string reason;
  try {
    if (createDirectoryIfMissing(path)) {
      return true;
    }
    reason = "it is not a folder";
  } catch (const fs::filesystem_error& error) {
    reason = error.code().message();
  }
  std::fprintf(stderr, "[WARN] The renderer's data folder %s cannot be used (%s): its settings file and caches are off.\n",
               path.c_str(), reason.c_str());
  return false;
}

}  // namespace Vyre
