// Low-mip caches of any bytes: reading ends with records or a refusal, and every level
// of every record lies inside the file, at a 512-byte boundary, in file order.

#include <cstdlib>

#include "vyre/textures/low_mip_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto records = Vyre::parseLowMipCache({data, size});
  if (!records)
    return 0;
  uint64_t previousEnd = 0;
  for (const Vyre::LowMipRecord& record : *records) {
    if (record.levels.empty() || record.levels.size() > Vyre::kLowMipMaxLevels)
      std::abort();
    for (const Vyre::LowMipLevel& level : record.levels) {
      if (level.offset % 512 != 0 || level.offset < previousEnd || level.offset + level.size > size)
        std::abort();
      previousEnd = level.offset + level.size;
    }
  }
  return 0;
}
