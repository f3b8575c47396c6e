#pragma once

// The geometry mode as a typed view. Decoding only; the word lives in the RSP's
// geometry-mode stack and in each draw call.

#include <cstdint>

namespace Vyre {

// The geometry mode the microcode keeps: which per-vertex work is on. The bits named
// here mean the same in every family; the culling and smooth-shading bits differ by
// family and come from the family's constants (GBIConstant), which the RSP hands in.
struct GeometryMode {
  static constexpr uint32_t kFog = 0x10000;
  static constexpr uint32_t kLighting = 0x20000;
  static constexpr uint32_t kTextureGeneration = 0x40000;
  static constexpr uint32_t kLinearTextureGeneration = 0x80000;
  static constexpr uint32_t kPointLighting = 0x400000;
  // The mode an RSP reset starts from.
  static constexpr uint32_t kResetValue = 0x00800000;

  uint32_t word = 0;

  bool fog() const { return (word & kFog) != 0; }
  bool lighting() const { return (word & kLighting) != 0; }
  // Texture coordinates are generated from the look-at only on lit vertices.
  bool generatesTexcoords() const {
    return (word & (kLighting | kTextureGeneration)) == (kLighting | kTextureGeneration);
  }
  bool linearTextureGeneration() const { return (word & kLinearTextureGeneration) != 0; }
  bool pointLighting() const { return (word & kPointLighting) != 0; }
  // The family's cull bits that are set (the front bit, the back bit or both).
  uint32_t cullBits(uint32_t cullBothMask) const { return word & cullBothMask; }
  bool smoothShading(uint32_t smoothMask) const { return (word & smoothMask) != 0; }

  bool operator==(const GeometryMode&) const = default;
};
static_assert(sizeof(GeometryMode) == 4);

}  // namespace Vyre
