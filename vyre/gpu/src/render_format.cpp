/*
 * Answers questions about pixel formats (size, block width, depth or not) from their numeric
 * values, and fills the texture and copy records that describe a resource to the GPU interface.
 * The size lookup walks a table of value runs, so it depends on the numbering of
 * RenderPixelFormat.
 */
#include "vyre/gpu/render_format.h"

namespace Vyre {

namespace {

// Both ends belong to the run.
struct FormatSizeRange {
  uint32_t first;
  uint32_t last;
  uint32_t size;
};

// Formats 1 to 73 in runs of equal element size.
constexpr FormatSizeRange kFormatSizes[] = {
    {1, 4, 16},  {5, 8, 12},  {9, 18, 8},   {19, 35, 4}, {36, 47, 2},
    {48, 52, 1}, {53, 55, 8}, {56, 61, 16}, {62, 64, 8}, {65, 73, 16},
};

constexpr uint32_t kFirstBlockFormat = uint32_t(RenderPixelFormat::BC1_TYPELESS);
constexpr uint32_t kLastBlockFormat = uint32_t(RenderPixelFormat::BC7_UNORM_SRGB);

}  // namespace

// For block-compressed formats this is the size of a whole 4x4 block: BC1_UNORM is 54, falls in
// the run 53 to 55 and gives 8 bytes.
uint32_t RenderFormatSize(RenderPixelFormat format) {
  const uint32_t value = uint32_t(format);
  for (const FormatSizeRange& range : kFormatSizes) {
    if (value >= range.first && value <= range.last) {
      return range.size;
    }
  }
  // UNKNOWN (0) and values from 74 up lie in no run. They give 1, so dividing by the size stays
  // defined.
  return 1;
}

uint32_t RenderFormatBlockWidth(RenderPixelFormat format) {
  const uint32_t value = uint32_t(format);
  return (value >= kFirstBlockFormat && value <= kLastBlockFormat) ? 4 : 1;
}

bool RenderFormatIsDepth(RenderPixelFormat format) {
  return format == RenderPixelFormat::D32_FLOAT || format == RenderPixelFormat::D16_UNORM;
}

RenderTextureSpec RenderTextureDesc(RenderTextureDimension dimension, uint32_t width, uint32_t height, uint16_t depth,
                                    uint16_t mipLevels, RenderPixelFormat format, RenderFlags usage) {
  RenderTextureSpec desc;
  desc.dimension = dimension;
  desc.width = width;
  desc.height = height;
  desc.depth = depth;
  desc.mipLevels = mipLevels;
  desc.format = format;
  desc.usage = usage;
  return desc;
}

RenderCopyLocation RenderCopyLocation::Subresource(const RenderTexture* texture, uint32_t subresourceIndex) {
  RenderCopyLocation location;
  location.texture = texture;
  location.kind = RenderCopyKind::TEXTURE;
  location.subresourceIndex = subresourceIndex;
  return location;
}

// Writes format where Subresource writes subresourceIndex. The two share storage, so kind has to
// say which one is valid.
RenderCopyLocation RenderCopyLocation::PlacedFootprint(const RenderBuffer* buffer, RenderPixelFormat format,
                                                       uint32_t width, uint32_t height, uint32_t depth,
                                                       uint32_t rowWidth, uint64_t offset) {
  RenderCopyLocation location;
  location.buffer = buffer;
  location.kind = RenderCopyKind::BUFFER;
  location.format = format;
  location.width = width;
  location.height = height;
  location.depth = depth;
  location.rowWidth = rowWidth;
  location.offset = offset;
  return location;
}

}  // namespace Vyre
