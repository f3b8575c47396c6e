#pragma once

// The small records the RDP state and the workload share: image and tile descriptors,
// rectangle alignments, recorded TMEM loads and the reasons a framebuffer pair closes.

#include <climits>
#include <cstdint>

#include "gbi/texel.h"

namespace Vyre {

using gbi::TexelFormat;
using gbi::TexelSize;
using gbi::TlutType;

// The format the renderer gives a depth image, past the rasteriser's five.
inline constexpr uint8_t kDepthImageFormat = 5;

struct ImageDescriptor {
  uint32_t address = 0;
  uint8_t fmt = 0;
  uint8_t siz = 0;
  uint16_t width = 0;
  TexelFormat texelFormat() const { return static_cast<TexelFormat>(fmt); }
  TexelSize texelSize() const { return static_cast<TexelSize>(siz); }
  bool operator==(const ImageDescriptor&) const = default;
};

struct TileDescriptor {
  uint8_t fmt = 0;
  uint8_t siz = 0;
  uint16_t line = 0;
  uint16_t tmem = 0;
  uint8_t palette = 0;
  uint8_t cms = 0;
  uint8_t cmt = 0;
  uint8_t masks = 0;
  uint8_t maskt = 0;
  uint8_t shifts = 0;
  uint8_t shiftt = 0;
  uint16_t uls = 0;
  uint16_t ult = 0;
  uint16_t lrs = 0;
  uint16_t lrt = 0;  // the dxt of a block load
  TexelFormat texelFormat() const { return static_cast<TexelFormat>(fmt); }
  TexelSize texelSize() const { return static_cast<TexelSize>(siz); }
  // 32-bit RGBA texels keep their halves in the two halves of TMEM.
  bool rgba32() const { return gbi::is_rgba32(texelFormat(), texelSize()); }
  bool operator==(const TileDescriptor&) const = default;
};

inline constexpr uint16_t kNoOrigin = 2048;

struct RectAlignment {
  uint16_t originLeft = kNoOrigin;
  uint16_t originRight = kNoOrigin;
  int32_t offsetLeft = 0;
  int32_t offsetTop = 0;
  int32_t offsetRight = 0;
  int32_t offsetBottom = 0;
  int32_t minX = INT32_MIN;
  int32_t minY = INT32_MIN;
  int32_t maxX = INT32_MAX;
  int32_t maxY = INT32_MAX;
};

// How the texture filter of a draw is overridden (extended commands).
enum class FilterOverride : uint32_t {
  None = 0,
  LinearWhenBilinear = 1,  // linear filtering where the other mode asks for bilinear
  Linear = 2,
};

// The RDP's extended flags, which the extended commands set and each draw call copies.
struct RdpExtendedFlags {
  uint32_t word = 0;

  // The rectangle may be drawn at the raised resolution.
  bool rectangleUpscale() const { return (word & 1) != 0; }
  FilterOverride filterOverride() const { return static_cast<FilterOverride>((word >> 1) & 3); }
  // The texture LOD is scaled with the resolution.
  bool lodScaling() const { return (word & 8) != 0; }

  void setRectangleUpscale(bool flag) { word = (word & ~1u) | (flag ? 1u : 0u); }
  void setFilterOverride(uint32_t value) { word = (word & ~6u) | ((value & 3) << 1); }
  void setLodScaling(bool flag) { word = (word & ~8u) | (flag ? 8u : 0u); }
  bool operator==(const RdpExtendedFlags&) const = default;
};

enum class LoadType : uint32_t { LoadTile = 0, LoadBlock = 1, LoadTLUT = 2 };

struct LoadOperation {
  LoadType type = LoadType::LoadTile;
  TileDescriptor tile;
  ImageDescriptor textureImage;
  uint8_t tileIndex = 0;
  uint16_t uls = 0;
  uint16_t ult = 0;
  uint16_t lrs = 0;
  uint16_t lrt = 0;
};

enum FlushReason : uint32_t {
  FlushReasonNone = 0,
  SamplesColorImage = 1,
  SamplesDepthImage = 2,
  ColorImageChanged = 3,
  DepthImageChanged = 4,
  DisplayListsProcessed = 5,
};

const char* flushReasonText(uint32_t reason);

}  // namespace Vyre
