// DDS headers of any bytes: reading ends with a refusal or a descriptor the GPU can
// take (a texture format, a size within bounds, no more levels than the size has, the
// header inside the file), the same each time.

#include <bit>
#include <cstdlib>

#include "vyre/textures/replacement_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Vyre::DdsDescriptor descriptor;
  if (!Vyre::decodeDdsHeader(data, size, descriptor))
    return 0;
  const uint32_t largest = std::max(descriptor.width, descriptor.height);
  if (descriptor.width == 0 || descriptor.height == 0 || largest > Vyre::kMaxImageSize || descriptor.mipCount == 0 ||
      descriptor.mipCount > static_cast<uint32_t>(std::bit_width(largest)) || descriptor.headerSize > size ||
      Vyre::toRenderFormat(descriptor.format) == Vyre::RenderPixelFormat::UNKNOWN ||
      descriptor.kind == Vyre::DdsKind::Cube)
    std::abort();
  Vyre::DdsDescriptor again;
  if (!Vyre::decodeDdsHeader(data, size, again) || again.format != descriptor.format ||
      again.mipCount != descriptor.mipCount || again.width != descriptor.width)
    std::abort();
  return 0;
}
