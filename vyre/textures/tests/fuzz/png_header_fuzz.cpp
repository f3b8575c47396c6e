// PNG headers of any bytes: the decoding cost read from the header is 0 (no PNG) or
// covers the inflated rows and the pixels the decoder reports for the same file, the
// same each time. A file whose chunks all lie within it is decoded as a replacement
// image would be: the decoder reserves no chunk's length past the file's end (under
// libFuzzer a single allocation over the memory limit fails the run).

#include <stb/stb_image.h>

#include <climits>
#include <cstdlib>

#include "vyre/textures/replacement_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t rows = 0;
  const uint64_t cost = Vyre::pngDecodeCost(data, size, rows);
  uint64_t again_rows = 0;
  if (Vyre::pngDecodeCost(data, size, again_rows) != cost || again_rows != rows)
    std::abort();
  if (cost == 0)
    return rows == 0 ? 0 : (std::abort(), 0);
  int width = 0, height = 0, channels = 0;
  if (size <= size_t{INT_MAX} && stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) &&
      (rows < uint64_t(height) || cost < rows + uint64_t(width) * uint64_t(height) * 12))
    std::abort();
  if (width > 0 && height > 0 && cost <= (uint64_t{64} << 20) && Vyre::pngChunksWithinFile(data, size))
    stbi_image_free(stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4));
  return 0;
}
