/*
 * Reads a file of records laid end to end: a 28-byte header, two tables with one 32-bit value per
 * level, the path, then the level data. A single bad record rejects the whole file. The records
 * hold offsets into the input, not copies of the pixels, so whoever uses them needs the same bytes
 * at hand.
 */
#include "vyre/textures/low_mip_cache.h"

#include "vyre/textures/file_system.h"

namespace Vyre {

namespace {

constexpr uint64_t kHeaderSize = 28;
constexpr uint64_t kLevelAlignment = 512;

uint32_t u32At(std::span<const uint8_t> bytes, uint64_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

}  // namespace

std::optional<std::vector<LowMipRecord>> parseLowMipCache(std::span<const uint8_t> bytes) {
  std::vector<LowMipRecord> records;
  const uint64_t end = bytes.size();
  uint64_t offset = 0;
  while (offset < end) {
    if (end - offset < kHeaderSize)
      return std::nullopt;
    if (u32At(bytes, offset) != kLowMipMagic || u32At(bytes, offset + 4) > kLowMipVersion)
      return std::nullopt;
    LowMipRecord record;
    record.width = u32At(bytes, offset + 8);
    record.height = u32At(bytes, offset + 12);
    record.format = u32At(bytes, offset + 16);
    const uint32_t mipCount = u32At(bytes, offset + 20);
    const uint32_t pathLength = u32At(bytes, offset + 24);
    if (record.width == 0 || record.height == 0 || record.width > kLowMipMaxSize || record.height > kLowMipMaxSize ||
        mipCount == 0 || mipCount > kLowMipMaxLevels || pathLength > kLowMipMaxPathLength)
      return std::nullopt;
    const uint64_t tables = offset + kHeaderSize;
    const uint64_t pathStart = tables + 8ull * mipCount;
    // Bounds both the tables and the path before either is read; the 64-bit sum of 32-bit fields
    // cannot wrap.
    if (pathStart + pathLength > end)
      return std::nullopt;
    record.path.assign(reinterpret_cast<const char*>(bytes.data() + pathStart), pathLength);
    normalizePath(record.path);
    offset = pathStart + pathLength;
    for (uint32_t i = 0; i < mipCount; ++i) {
      // Rounded up from the start of the file, not of the record: a path ending at 62 puts the
      // first level at 512, and 100 bytes there put the next at 1024. The next record follows the
      // last level unaligned.
      offset = (offset + kLevelAlignment - 1) / kLevelAlignment * kLevelAlignment;
      LowMipLevel level{offset, u32At(bytes, tables + 4ull * i), u32At(bytes, tables + 4ull * (mipCount + i))};
      // The offset is tested first, since the rounding can pass the end and the subtraction would
      // then wrap.
      if (level.offset > end || level.size > end - level.offset)
        return std::nullopt;
      offset += level.size;
      record.levels.push_back(level);
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace Vyre
