#pragma once

// The RDP other mode as a typed view: the cycle type, the texture, depth and dither
// settings and the blender inputs the display-list side reads. Decoding only; the words
// live in the RSP's other-mode stack, the RDP and each draw call.

#include <cstdint>

#include "gbi/commands.h"

namespace Vyre {

// The cycle type (other-mode high bits 20-21), texture filter (bits 12-13) and palette
// type (bits 14-15).
using gbi::CycleType;
using gbi::TextureFilter;
using gbi::TlutType;

// Depth mode (other-mode low bits 10-11); decal draws without the depth test.
enum class DepthMode : uint32_t { Decal = 3 };

// The inputs of one blender cycle: P and M are the colours it mixes, A and B their
// weights.
struct BlenderCycle {
  uint32_t p = 0, a = 0, m = 0, b = 0;
};

// The RDP other mode: its low and high word, in that order, as the set-other-mode
// commands leave them. The fields the display-list side reads are named here; the
// shaders receive both words whole.
struct alignas(8) OtherMode {
  uint32_t low = 0;
  uint32_t high = 0;

  // High word.
  CycleType cycleType() const { return static_cast<CycleType>(gbi::kCycleType.read(high)); }
  bool copyOrFill() const { return cycleType() == CycleType::Copy || cycleType() == CycleType::Fill; }
  bool perspectiveCorrection() const { return gbi::kTexturePerspective.read(high) != 0; }
  bool textureLod() const { return gbi::kTextureLod.read(high) != 0; }
  TlutType tlutType() const { return static_cast<TlutType>(gbi::kTextureLut.read(high)); }
  TextureFilter textureFilter() const { return static_cast<TextureFilter>(gbi::kTextureFilter.read(high)); }
  uint32_t rgbDither() const { return gbi::kColorDither.read(high); }

  // Low word.
  bool depthCompare() const { return ((low >> 4) & 1) != 0; }
  bool depthUpdate() const { return ((low >> 5) & 1) != 0; }
  DepthMode depthMode() const { return static_cast<DepthMode>((low >> 10) & 3); }
  bool forceBlend() const { return ((low >> 14) & 1) != 0; }
  // Cycle 0 takes bits 30-31 (P), 26-27 (A), 22-23 (M) and 18-19 (B), cycle 1 the two
  // bits below each.
  BlenderCycle blender(uint32_t cycle) const {
    const uint32_t shift = cycle == 0 ? 2 : 0;
    return {(low >> (28 + shift)) & 3, (low >> (24 + shift)) & 3, (low >> (20 + shift)) & 3, (low >> (16 + shift)) & 3};
  }
  // Cycles the blender runs: two in two-cycle mode, one in one-cycle mode, none in copy
  // and fill mode.
  uint32_t blenderCyclesUsed() const {
    return cycleType() == CycleType::TwoCycle ? 2 : (cycleType() == CycleType::OneCycle ? 1 : 0);
  }
  // The cycles whose blending the renderer examines: all used ones with force blend,
  // one fewer without.
  uint32_t blenderCyclesComputed() const {
    const uint32_t used = blenderCyclesUsed();
    return forceBlend() ? used : (used > 0 ? used - 1 : 0);
  }

  bool operator==(const OtherMode&) const = default;
};
static_assert(sizeof(OtherMode) == 8);

}  // namespace Vyre
