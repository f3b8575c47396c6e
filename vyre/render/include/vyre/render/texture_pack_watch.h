#pragma once

// The watch of the player's texture pack: the newest last-write time among the files
// of the pack folder that can change what it replaces (its database and its images).

#include <cstdint>
#include <filesystem>

namespace Vyre {

// How often the renderer context looks at the watched pack again.
inline constexpr int64_t kPackWatchIntervalNanoseconds = 750'000'000;

// "vyre.json", or an extension ".png" or ".dds" in any letter case.
bool isPackWatchFile(const std::filesystem::path& path);
// The newest last-write time (nanoseconds since 1970) of the watched files directly
// inside the folder; 0 when
// there are none or the path is no folder. Files whose time cannot be read are skipped.
int64_t newestPackFileTime(const std::filesystem::path& folder);

}  // namespace Vyre
