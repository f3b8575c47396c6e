#include "vyre/textures/tmem_decode.h"

#include <algorithm>

namespace Vyre {

Rgba8 rgba5551(uint32_t value) {
  const auto widen = [](uint32_t f) { return static_cast<uint8_t>((f << 3) | (f >> 2)); };
  return {widen((value >> 11) & 31), widen((value >> 6) & 31), widen((value >> 1) & 31),
          static_cast<uint8_t>((value & 1) ? 255 : 0)};
}

namespace {

// Where a texel's bytes lie in TMEM for a tile of this width: rows `line` words apart
// (at least one row of texels), odd rows with the two 32-bit halves of every 64-bit word
// swapped; 32-bit texels and paletted texels address the lower half, 32-bit texels
// taking their second two bytes from the upper half.
struct TexelLayout {
  uint32_t base, stride, addressMask, y;

  uint8_t byteAt(const uint8_t* tmemImage, uint32_t u, uint32_t upper) const {
    uint32_t address = base + u;
    if ((y & 1) != 0) {
      const uint32_t inRow = u % stride;
      address = base + (u - inRow) + ((inRow ^ 4) & ~3u) + (u & 3);
    }
    return tmemImage[((address & addressMask) | upper) & 4095];
  }
};

// A texel read through the palette in TMEM's upper half: a 4-bit index within the
// tile's palette of sixteen, an 8-bit index within all 256 entries.
Rgba8 paletteTexel(const uint8_t* tmemImage, const TileDescriptor& tile, uint32_t b0, uint32_t nib, uint32_t tlut) {
  const uint32_t index = tile.texelSize() == TexelSize::Bits4 ? uint32_t{tile.palette} * 16 + nib : b0;
  const uint32_t entry = uint32_t{tmemImage[(2048 + index * 8) & 4095]} << 8 | tmemImage[(2049 + index * 8) & 4095];
  const TlutType type = gbi::tlut_type(tlut >> 14);
  if (type == TlutType::Rgba16) {
    return rgba5551(entry);
  }
  if (type == TlutType::Ia16) {
    const auto i = static_cast<uint8_t>(entry >> 8);
    return {i, i, i, static_cast<uint8_t>(entry & 255)};
  }
  return {0, 0, 0, 255};
}

// A texel of the tile's own format from its bytes (b[0] first) and, for 4-bit texels,
// its nibble; an undefined format and size pair reads as opaque black.
Rgba8 directTexel(TexelFormat fmt, TexelSize size, uint32_t x, uint32_t nib, const uint32_t (&b)[4]) {
  const auto u8 = [](uint32_t v) { return static_cast<uint8_t>(v); };
  // Colour indices read without a palette show as intensities.
  const bool asIntensity = fmt == TexelFormat::Rgba || fmt == TexelFormat::Ci || fmt == TexelFormat::I;
  switch (size) {
    case TexelSize::Bits4:
      if (asIntensity) {
        return {u8(nib * 17), u8(nib * 17), u8(nib * 17), 255};
      }
      if (fmt == TexelFormat::Ia) {
        const uint32_t i = nib >> 1;
        const uint8_t intensity = u8((i << 5) | (i << 2) | (i >> 1));
        return {intensity, intensity, intensity, u8((nib & 1) ? 255 : 0)};
      }
      break;
    case TexelSize::Bits8:
      if (asIntensity) {
        return {u8(b[0]), u8(b[0]), u8(b[0]), 255};
      }
      if (fmt == TexelFormat::Ia) {
        return {u8((b[0] >> 4) * 17), u8((b[0] >> 4) * 17), u8((b[0] >> 4) * 17), u8((b[0] & 15) * 17)};
      }
      break;
    case TexelSize::Bits16:
      if (fmt == TexelFormat::Rgba) {
        return rgba5551(b[0] << 8 | b[1]);
      }
      if (fmt == TexelFormat::Ia) {
        return {u8(b[0]), u8(b[0]), u8(b[0]), u8(b[1])};
      }
      if (fmt == TexelFormat::Ci || fmt == TexelFormat::I) {
        return {u8(b[0]), u8(b[1]), u8(b[0]), u8(b[1])};
      }
      break;
    case TexelSize::Bits32:
      if (fmt == TexelFormat::Rgba) {
        return {u8(b[0]), u8(b[1]), u8(b[2]), u8(b[3])};
      }
      if (fmt == TexelFormat::Ci || fmt == TexelFormat::Ia || fmt == TexelFormat::I) {
        return (x & 1) ? Rgba8{u8(b[0]), u8(b[1]), u8(b[0]), u8(b[1])} : Rgba8{u8(b[2]), u8(b[3]), u8(b[2]), u8(b[3])};
      }
      break;
  }
  return {0, 0, 0, 255};
}

}  // namespace

Rgba8 decodeTmemTexel(const uint8_t* tmemImage, const TileDescriptor& tile, uint32_t width, uint32_t x, uint32_t y,
                      uint32_t tlut) {
  const bool isRgba32 = tile.rgba32();
  const uint32_t sizEff = isRgba32 ? 2 : tile.siz;
  const uint32_t rowBytes = std::max<uint32_t>((width << sizEff) >> 1, 1);
  const TexelLayout layout{uint32_t{tile.tmem} * 8, std::max<uint32_t>(uint32_t{tile.line} * 8, rowBytes),
                           (isRgba32 || tlut != 0) ? 2047u : 4095u, y};
  const uint32_t t = ((x << sizEff) >> 1) + y * layout.stride;
  const uint32_t b0 = layout.byteAt(tmemImage, t, 0);
  const uint32_t nib = (x & 1) == 0 ? b0 >> 4 : b0 & 15;
  if (tlut != 0) {
    return paletteTexel(tmemImage, tile, b0, nib, tlut);
  }
  const uint32_t bytes[4] = {b0, layout.byteAt(tmemImage, t + 1, 0),
                             isRgba32 ? layout.byteAt(tmemImage, t, 2048) : layout.byteAt(tmemImage, t + 2, 0),
                             isRgba32 ? layout.byteAt(tmemImage, t + 1, 2048) : layout.byteAt(tmemImage, t + 3, 0)};
  return directTexel(tile.texelFormat(), tile.texelSize(), x, nib, bytes);
}

bool convertTmemToRgba8(const uint8_t* tmemImage, const TileDescriptor& tile, uint16_t width, uint16_t height,
                        uint32_t tlut, std::vector<uint8_t>& pixels) {
  if (width == 0 || height == 0 || width > 4096 || height > 4096 || tile.texelFormat() == TexelFormat::Yuv ||
      tile.fmt == kDepthImageFormat) {
    return false;
  }
  pixels.resize(size_t{width} * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const Rgba8 texel = decodeTmemTexel(tmemImage, tile, width, x, y, tlut);
      std::copy(texel.begin(), texel.end(), pixels.begin() + (size_t{y} * width + x) * 4);
    }
  }
  return true;
}

}  // namespace Vyre
