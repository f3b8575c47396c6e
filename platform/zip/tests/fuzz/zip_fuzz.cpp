// Zip archives with any bytes: opening ends with an archive or an error, and every
// entry of an archive that opens reads to its recorded size or fails, without touching
// memory outside the archive (the sanitizers check that).

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::zip;
  OpenError error;
  const std::unique_ptr<Archive> archive = Archive::open_memory(std::span<const uint8_t>(data, size), error);
  if (archive == nullptr)
    return 0;
  for (const Entry& entry : archive->entries()) {
    std::vector<uint8_t> out;
    if (archive->read(entry, out, 1u << 20) == ReadError::None && out.size() != entry.uncompressed_size)
      std::abort();
  }
  return 0;
}
