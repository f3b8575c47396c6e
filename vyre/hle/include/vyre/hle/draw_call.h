#pragma once

// The draw-call records: the pending call the State builds, the attribute set that says
// what changed since it was last updated, the stored call with its shader key, and the
// texture-tile records of a call in their display-list and GPU forms. Plain records;
// building them is the State's.

#include <cstdint>

#include "vyre/gpu/render_params.h"
#include "vyre/hle/fixed_rect.h"
#include "vyre/hle/geometry_mode.h"
#include "vyre/hle/other_mode.h"
#include "vyre/hle/rdp_types.h"

namespace Vyre {

// The parts of the RSP and RDP state a draw call copies; each is one bit of the set of
// attributes changed since the pending call was last updated.
enum class DrawAttribute : uint32_t {
  Zero = 0,
  UID = 1,
  Tris = 2,
  Scissor = 5,
  Combine = 7,
  Texture = 8,
  OtherMode = 9,
  GeometryMode = 11,
  PrimColor = 12,
  EnvColor = 13,
  FogColor = 14,
  FillColor = 15,
  BlendColor = 16,
  Lights = 18,
  FramebufferPairChange = 21,
  PrimDepth = 22,
  Convert = 23,
  Key = 24,
  RspValue = 25,
  Extended = 26,
  RdpExtendedFlags = 27,
};

inline constexpr uint32_t drawAttributeBit(DrawAttribute attribute) { return 1u << static_cast<uint32_t>(attribute); }
inline constexpr uint32_t kAllDrawAttributes = 0x0FFFFFFF;

// Name the inspector prints for one attribute bit: the attribute's own name for the
// bits that have one, "Unknown" for every other bit number.
const char* drawAttributeName(uint32_t bit);

// The attributes changed since the pending call was last updated: bit n for attribute n.
// Bit numbers are taken modulo 32.
class DrawAttributeSet {
 public:
  constexpr DrawAttributeSet() = default;
  constexpr explicit DrawAttributeSet(uint32_t word) : word_(word) {}

  void assign(uint32_t word) { word_ = word; }
  void clear() { word_ = 0; }
  void add(DrawAttribute attribute) { word_ |= drawAttributeBit(attribute); }
  // Clears bit n and answers the new word.
  uint32_t remove(uint32_t n) {
    word_ &= ~(1u << (n & 31));
    return word_;
  }
  bool contains(uint32_t n) const { return (word_ >> (n & 31)) & 1; }
  bool contains(DrawAttribute attribute) const { return contains(static_cast<uint32_t>(attribute)); }
  bool any() const { return word_ != 0; }
  uint32_t word() const { return word_; }

 private:
  uint32_t word_ = 0;
};

struct DrawCall {
  uint32_t reserved = 0;
  int32_t callIndex = 0;
  uint16_t minWorldMatrix = 0xFFFF;
  uint16_t maxWorldMatrix = 0;
  uint32_t triangleCount = 0;
  FixedRect rect;
  int16_t dsdx = 0;
  int16_t dtdy = 0;
  uint16_t rectOrigin[2] = {2048, 2048};
  FixedRect scissor;
  uint8_t scissorMode = 0;
  int16_t scissorOrigin[2] = {2048, 2048};
  uint64_t combine = 0;
  OtherMode otherMode;
  float primColor[4] = {};
  float primLOD[2] = {};
  float primDepth[2] = {};
  float envColor[4] = {};
  float fogColor[4] = {};
  float blendColor[4] = {};
  float key[6] = {};
  float convert[6] = {};
  uint32_t fillColor = 0;
  uint32_t tileStart = 0;
  uint32_t tileCount = 0;
  uint32_t loadStart = 0;
  uint32_t loadCount = 0;
  uint8_t textureOn = 0;
  uint8_t baseTile = 0;
  uint8_t levels = 0;
  GeometryMode geometryMode;
  uint32_t rspValue = 0;
  uint32_t cullBothMask = 0;
  uint32_t smoothMask = 0;
  uint8_t noNearClipping = 0;
  uint8_t vertexTestMode = 0;
  uint32_t vertexTestValue = 0;
  RdpExtendedFlags rdpExtendedFlags;
  uint32_t attributesChanged = 0;
};

// A draw call as a projection stores it, with room for what the full sync adds.
struct StoredDrawCall {
  DrawCall call;
  RenderParams params;  // the shader key (filled by the full sync)
  uint32_t vertexStart = 0;
  float gpuFloat = 0.0f;
  uint8_t gpuFlag = 0;
  uint32_t highlightColor = 0;  // packed RGBA8 the renderer tints the call with, set by the inspector; 0 none
  // The call's frame-interpolation switch: on unless the last material preset applied to
  // it turns it off (set by the full sync).
  bool interpolationEnabled = true;

  // Becomes a fresh record of `drawn`, in place (a fresh record built and copied over
  // would copy the call twice).
  void assign(const DrawCall& drawn) {
    call = drawn;
    params = {};
    vertexStart = 0;
    gpuFloat = 0.0f;
    gpuFlag = 0;
    highlightColor = 0;
    interpolationEnabled = true;
  }
};

struct DrawCallTile {
  uint8_t fmt = 0, siz = 0;
  TexelFormat texelFormat() const { return static_cast<TexelFormat>(fmt); }
  TexelSize texelSize() const { return static_cast<TexelSize>(siz); }
  bool rgba32() const { return gbi::is_rgba32(texelFormat(), texelSize()); }
  uint16_t line = 0, tmem = 0;
  uint8_t palette = 0, cms = 0, cmt = 0, masks = 0, maskt = 0, shifts = 0, shiftt = 0;
  uint16_t uls = 0, ult = 0, lrs = 0, lrt = 0;
  uint8_t tlutType = 0;
  uint8_t valid = 0;  // 0 marks a tile whose line was 0
  uint8_t fromCopy = 0;
  uint8_t reinterpret = 0;
  uint8_t drawnThisWorkload = 0;
  uint8_t tmemOverflow = 0;
  uint8_t copySiz = 0, copyFmt = 0;
  uint16_t lineWidth = 0;
  uint16_t sampleWidth = 0, sampleHeight = 0;
  uint16_t copyWidth = 0, copyHeight = 0;
  int32_t minS = 0, minT = 0, maxS = 0, maxT = 0;
  uint64_t key = 0;  // tile-copy identifier or texture key
};

// The texture-coordinate scale of a tile's shift field: 2^-shift up to 10, 2^(16 - shift) above.
float tileShiftScale(uint8_t shift);
// Whether sampling the tile over sampleWidth x sampleHeight texels reaches past TMEM.
bool tmemOverflows(const DrawCallTile& tile, uint64_t sampleWidth, uint64_t sampleHeight);

struct GpuTile {
  uint32_t fmt = 0, siz = 0, stride = 0, address = 0, palette = 0, maskS = 0, maskT = 0;
  float shiftScaleS = 0, shiftScaleT = 0, uls = 0, ult = 0, lrs = 0, lrt = 0;
  uint32_t cms = 0, cmt = 0, nativeSampler = 0;
};
static_assert(sizeof(GpuTile) == 64);

}  // namespace Vyre
