// Zip packs of any bytes: opening ends with a file system or none, and every entry the
// file system lists loads into exactly its stated size or fails, without a read past
// the archive or a write past the buffer (the sanitizers check that). Sizes are
// bounded before a buffer is made, so a stated size never allocates unbounded memory.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "vyre/textures/file_system_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto zip = Vyre::FileSystemZip::createFromMemory({data, size}, "");
  if (zip == nullptr)
    return 0;
  constexpr uint64_t kLimit = 1 << 20;
  const auto end = zip->end();
  for (auto it = zip->begin(); !it->isEqual(*end); it->increment()) {
    const std::string path = it->getPath();
    if (!zip->exists(path))
      std::abort();
    const uint64_t stated = zip->getSize(path);
    if (stated > kLimit)
      continue;
    std::vector<uint8_t> buffer(stated + 8, 0xA5);
    const bool loaded = zip->load(path, buffer.data(), buffer.size());
    for (size_t i = stated; i < buffer.size(); ++i) {
      if (buffer[i] != 0xA5)
        std::abort();  // written past the entry
    }
    if (stated > 0 && zip->load(path, buffer.data(), stated - 1))
      std::abort();  // a buffer smaller than the entry is refused
    std::vector<uint8_t> again(stated + 8, 0xA5);
    if (zip->load(path, again.data(), again.size()) != loaded || (loaded && again != buffer))
      std::abort();
  }
  return 0;
}
