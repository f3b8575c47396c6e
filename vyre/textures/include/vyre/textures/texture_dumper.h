#pragma once

// Texture dumps: PNG files named "%06u_%016llx.v%u.png" after the dump number, the
// texture hash and the hash version, written once per texture into the dump folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "vyre/hle/rdp_types.h"

namespace Vyre {

struct DumpName {
  uint32_t number = 0;
  uint64_t hash = 0;
};

// The file name of a dump, ".png" included.
std::string dumpFileName(uint32_t number, uint64_t hash);
// The number and hash a dump's name carries; nothing when it is not one.
std::optional<DumpName> parseDumpName(const std::filesystem::path& path);

// True when a new file was written; false when the folder cannot be made, the target
// exists, an earlier dump of the hash was renamed to the target instead, or the
// texture cannot be converted, encoded or written.
bool writeTextureDump(const std::filesystem::path& folder, uint32_t number, uint64_t hash, const uint8_t* tmemImage,
                      const TileDescriptor& tile, uint16_t width, uint16_t height, uint32_t tlut);

}  // namespace Vyre
