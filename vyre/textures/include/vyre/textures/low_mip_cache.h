#pragma once

// A pack's low-mip cache, "vyre-low-mip-cache.bin": for some of its images a small
// version (their lowest mip levels, already in GPU layout) that stands in while the
// full image streams. The file is a sequence of records, each a header, the image's
// pack path and its levels, every level at a 512-byte boundary of the file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vyre {

inline constexpr uint32_t kLowMipMagic = 0x434D4F4C;  // "LOMC"
inline constexpr uint32_t kLowMipVersion = 3;
// Bounds of one record, checked before anything is made of it.
inline constexpr uint32_t kLowMipMaxSize = 16384;
inline constexpr uint32_t kLowMipMaxLevels = 15;
inline constexpr uint32_t kLowMipMaxPathLength = 4096;

struct LowMipLevel {
  uint64_t offset = 0;  // from the start of the file
  uint32_t size = 0;
  uint32_t rowPitch = 0;
};

struct LowMipRecord {
  std::string path;  // with slashes
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t format = 0;  // DXGI_FORMAT number
  std::vector<LowMipLevel> levels;
};

// The records of a whole file, in file order; none (the whole file refused) when a
// record has a bad magic or version, a size or level count out of bounds, or reaches
// past the end of the file. An empty file has no records.
std::optional<std::vector<LowMipRecord>> parseLowMipCache(std::span<const uint8_t> bytes);

}  // namespace Vyre
