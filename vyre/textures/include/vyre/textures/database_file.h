#pragma once

// Saving a folder pack's database: the text goes to a new "vyre.json.new" (made as
// every temporary of a write by rename is, platform/safe_file.h: a file, link or FIFO
// left at that name is removed unfollowed first) and reaches the disk; the previous
// "vyre.json" gets the second name "vyre.json.old" (a hard link, or a copy), and only
// then does one rename put the new file in its place, so a crash at any moment leaves a
// whole database under "vyre.json". A "vyre.json" that is a symbolic link is written
// through (the file it names is replaced, with its ".new" and ".old" beside it); one
// that is a folder or a special file is refused, untouched.

#include <filesystem>

#include "vyre/textures/texture_database.h"

namespace Vyre {

inline constexpr const char* kDatabaseFileName = "vyre.json";
inline constexpr const char* kLowMipCacheFileName = "vyre-low-mip-cache.bin";

// False, with the system's reason on standard error, when a step fails; the database
// file is then untouched and no temporary file is left.
bool saveDatabaseFile(const TextureDatabase& database, const std::filesystem::path& folder);

// Removes the "vyre.json.new" a save killed before its rename left in the folder: it
// is never read, and the next save makes its own. True when there was one.
bool removeInterruptedDatabaseSave(const std::filesystem::path& folder);

}  // namespace Vyre
