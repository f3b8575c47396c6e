/*
 * Reduces a texture pack folder to one number, the newest write time in nanoseconds among its
 * relevant files, so that comparing two results shows a later write.
 */
#include "vyre/render/texture_pack_watch.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

namespace Vyre {

namespace fs = std::filesystem;

bool isPackWatchFile(const fs::path& path) {
  if (path.filename() == "vyre.json")
    return true;
  std::string extension = path.extension().string();
  // Extensions match in either case, while the name vyre.json must match exactly.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png" || extension == ".dds";
}

int64_t newestPackFileTime(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error))
    return 0;
  int64_t newest = 0;
  // Subfolders are not entered. An iteration error ends the walk with the newest time so far,
  // while an entry that cannot be read is skipped.
  fs::directory_iterator it(folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || !isPackWatchFile(it->path()))
      continue;
    const fs::file_time_type time = it->last_write_time(entryError);
    if (!entryError) {
      const auto sinceUnixEpoch = std::chrono::file_clock::to_sys(time).time_since_epoch();
      newest = std::max<int64_t>(newest, std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnixEpoch).count());
    }
  }
  return newest;
}

}  // namespace Vyre
