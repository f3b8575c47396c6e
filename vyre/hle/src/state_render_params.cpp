/*
 * Walks a recorded workload's framebuffer pairs, projections and draw calls in order and derives
 * what rendering needs for each call. Tiles are settled first: whether they can sample a
 * framebuffer copy and whether they exceed TMEM. The flag words and colour constants are then
 * packed from those results. Materials and lights come later, just before the workload is
 * submitted. Render parameters, constants and materials are appended once per call in the same
 * walk order, so the loops must keep matching.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "vyre/hle/combiner_analysis.h"
#include "vyre/hle/draw_call_matching.h"
#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

// The texels an axis of a tile reaches from its recorded coordinates, after its clamp
// and mask.
struct Reach {
  int64_t low, high;
};

// Scales the recorded coordinates by the tile shift and makes them relative to the upper left
// corner, which is in quarter texels. When the minimum exceeds the maximum, the reach stays
// unbounded until the clamp or mask narrows it.
Reach axisReach(int32_t minimum, int32_t maximum, uint8_t shift, uint8_t cm, uint8_t mask, uint16_t ul, uint16_t lr) {
  Reach r{INT_MIN, INT_MAX};
  if (minimum <= maximum) {
    const double scale = tileShiftScale(shift & 15);
    r.low = static_cast<int64_t>(std::trunc(minimum * scale)) - ul / 4;
    r.high = static_cast<int64_t>(std::trunc(std::ceil(maximum * scale))) - ul / 4;
  }
  // A clamped axis, or one with no mask to wrap it, stays between zero and the tile's extent: ul 0
  // and lr 124 give 31. An lr well below ul makes high negative, which sampleSize turns into 0.
  if ((cm & 2) || mask == 0) {
    r.low = std::max<int64_t>(r.low, 0);
    r.high = std::min<int64_t>(r.high, (static_cast<int32_t>(lr) - static_cast<int32_t>(ul) + 3) >> 2);
  }
  // A reach that starts below zero wraps, so it counts as the whole period; otherwise the nearer
  // end wins. Mask 5 gives a period of 32 texels.
  if (mask != 0) {
    const int64_t size = int64_t{1} << std::min<uint8_t>(mask, 15);
    r.high = r.low < 0 ? size : std::min(r.high, size);
  }
  return r;
}

uint64_t sampleSize(int64_t reach) { return reach < 0 ? 0 : static_cast<uint64_t>(reach); }

// Steps have ten fraction bits, so 1024 is one texel per pixel and -1024 the same mirrored.
bool unitStep(int16_t step) { return step == 1024 || step == -1024; }

void message(Workload& w, WorkloadMessageKind kind, const char* text, uint32_t a, uint32_t b = 0, uint32_t c = 0) {
  WorkloadMessage m;
  m.kind = kind;
  m.text = text;
  m.indices[0] = a;
  m.indices[1] = b;
  m.indices[2] = c;
  w.messages.push_back(std::move(m));
}

// "Texture tile #i: " and the text.
void tileMessage(Workload& w, uint32_t tile, const char* text) {
  char line[320];
  std::snprintf(line, sizeof(line), "Texture tile #%u: %s", tile, text);
  message(w, WorkloadMessageKind::TextureTileMessage, line, tile);
}

}  // namespace

// Must run before renderFlags, which reads the fromCopy and tmemOverflow values settled here, and
// before the texture loads, which resolve a tile from TMEM only when fromCopy is clear. Developer
// mode adds messages but changes no tile.
void State::checkTextureTiles() {
  Workload& w = workload();
  const bool developer = userConfiguration().developerMode;
  for (uint32_t i = 0; i < w.drawCallTiles.size(); ++i) {
    DrawCallTile& tile = w.drawCallTiles[i];
    const bool clampS = (tile.cms & 2) || tile.masks == 0, clampT = (tile.cmt & 2) || tile.maskt == 0;
    if (developer && clampS && tile.lrs < tile.uls) {
      tileMessage(w, i,
                  "The tile uses horizontal clamp, but the left coordinate is a higher value than the right "
                  "coordinate. Only one column of pixels can be used.");
    }
    if (developer && clampT && tile.lrt < tile.ult) {
      tileMessage(w, i,
                  "The tile uses vertical clamp, but the top coordinate is a higher value than the bottom "
                  "coordinate. Only one row of pixels can be used.");
    }
    if (tile.fromCopy || tile.tmemOverflow) {
      const Reach s = axisReach(tile.minS, tile.maxS, tile.shifts, tile.cms, tile.masks, tile.uls, tile.lrs);
      const Reach t = axisReach(tile.minT, tile.maxT, tile.shiftt, tile.cmt, tile.maskt, tile.ult, tile.lrt);
      if (tile.fromCopy) {
        // A copy can serve the tile only if both axes end within it, and the TMEM limit then no
        // longer matters. For a copy 320 wide, a reach of 320 keeps it and 321 sends the tile back
        // to TMEM.
        if (s.high <= tile.copyWidth && t.high <= tile.copyHeight) {
          tile.tmemOverflow = 0;
        } else {
          tile.fromCopy = 0;
        }
      }
      // Oversized tiles are measured again from their reach. The overflow test gets the full
      // sizes, while the stored ones saturate at 65535: a bare 16-bit cast would turn 65536 into
      // 0.
      if (tile.tmemOverflow && (tile.sampleWidth > 4096 || tile.sampleHeight > 4096)) {
        const uint64_t width = sampleSize(s.high), height = sampleSize(t.high);
        tile.sampleWidth = static_cast<uint16_t>(std::min<uint64_t>(width, 0xFFFF));
        tile.sampleHeight = static_cast<uint16_t>(std::min<uint64_t>(height, 0xFFFF));
        tile.tmemOverflow = tmemOverflows(tile, width, height);
      }
    }
    if (developer && tile.tmemOverflow) {
      tileMessage(w, i,
                  "The tile can sample more bytes than what TMEM can hold due to using a big mask or big clamp "
                  "coordinates. Unable to provide a fast path for texture sampling.");
    }
  }
}

// Packs the call state by bit: 0 rectangle, 1 no near clipping, 2 culling, 3 smooth shading, 4
// linear filter, 5-6 blender approximation, 7 mismatched LOD tiles, 8 TMEM overflow, 9-16 address
// modes, 17-18 textures used, 19-26 native samplers, 27 upscaling, 28 LOD scaling, 29 high
// precision colour, 30-31 sample count. Fields are ORed together, so they must not overlap.
uint32_t State::renderFlags(const DrawCall& call, ProjectionType type, uint32_t approximation, FramebufferPair& pair) {
  Workload& w = workload();
  const UserConfiguration& user = userConfiguration();
  const OtherMode& mode = call.otherMode;
  const FilterOverride filterOverride = call.rdpExtendedFlags.filterOverride();
  const bool rectangle = type == ProjectionType::Rectangle;
  const bool projected = type == ProjectionType::Perspective || type == ProjectionType::Orthographic;
  const bool textureLod = mode.textureLod();
  uint32_t flags = rectangle ? 1u : 0u;
  const bool linear =
      !user.threePointFiltering || filterOverride == FilterOverride::Linear ||
      (filterOverride == FilterOverride::LinearWhenBilinear && mode.textureFilter() == TextureFilter::Bilinear);
  flags |= linear ? 1u << 4 : 0;
  const bool oneCycle = mode.cycleType() == CycleType::OneCycle;
  flags |= texturesUsed(call.combine, mode, oneCycle) << 17;
  flags |= (approximation & 3) << 5;
  flags |= highPrecisionColor_ ? 1u << 29 : 0;
  flags |= (sampleCountIndex_ & 3) << 30;
  const bool lodScaling = textureLod && (enhancementConfiguration().scaleLOD || call.rdpExtendedFlags.lodScaling());
  flags |= lodScaling ? 1u << 28 : 0;
  const Upscale2DMode upscale = user.upscale2D;
  // ScaledOnly skips rectangles drawn at one texel per pixel on both axes; a step of 512 on either
  // axis counts as scaled. Anything but a rectangle is upscaled regardless of the setting.
  const bool upscaling = !rectangle || upscale == Upscale2DMode::All || call.rdpExtendedFlags.rectangleUpscale() ||
                         (upscale == Upscale2DMode::ScaledOnly && !(unitStep(call.dsdx) && unitStep(call.dtdy)));
  flags |= upscaling ? 1u << 27 : 0;
  flags |= (projected ? call.noNearClipping != 0 : true) ? 1u << 1 : 0;
  flags |= (projected && call.geometryMode.cullBits(call.cullBothMask) != 0) ? 1u << 2 : 0;
  flags |= (projected ? call.geometryMode.smoothShading(call.smoothMask) : true) ? 1u << 3 : 0;

  if (call.tileCount == 0) {
    return flags;
  }
  for (uint32_t i = 0; i < call.tileCount; ++i) {
    const DrawCallTile& tile = w.drawCallTiles[call.tileStart + i];
    flags |= tile.tmemOverflow ? 1u << 8 : 0;
    // The tile's image was drawn in this workload but is not read from a copy. When rendering to
    // RAM, this flag makes replayTextureLoads write the earlier pairs back before this pair's
    // loads.
    if (tile.drawnThisWorkload && !tile.fromCopy) {
      pair.syncRequired = 1;
    }
  }
  const GpuTile& first = w.gpuTiles[call.tileStart];
  const GpuTile* second = call.tileCount > 1 ? &w.gpuTiles[call.tileStart + 1] : &first;
  // With LOD, one sampler setup stands for all the tiles, so they must agree with the first in
  // address mode, format and size. A mismatch sets bit 7 and leaves the sampler fields zero;
  // agreement lets the first tile fill both halves.
  if (textureLod && call.tileCount >= 2) {
    for (uint32_t i = 1; i < call.tileCount; ++i) {
      const GpuTile& other = w.gpuTiles[call.tileStart + i];
      if ((other.cms & 3) != (first.cms & 3) || (other.cmt & 3) != (first.cmt & 3) || other.fmt != first.fmt ||
          other.siz != first.siz) {
        return flags | (1u << 7);
      }
    }
    second = &first;
  }
  flags |= (first.cms & 3) << 9 | (first.cmt & 3) << 11 | (second->cms & 3) << 13 | (second->cmt & 3) << 15;
  flags |= (first.nativeSampler & 15) << 19 | (second->nativeSampler & 15) << 23;
  return flags;
}

// Runs before the lists are marked uploaded, because both vertex cursors continue from the counts
// uploaded so far. Projected calls advance one cursor and all others the second, by three per
// triangle: with nothing uploaded, projected calls of 10 and 4 triangles start at 0 and 30.
void State::buildRenderParams() {
  Workload& w = workload();
  const bool developer = userConfiguration().developerMode;
  uint64_t faceStart = w.listCounts[ListTriangleIndices].uploaded;
  uint64_t vertexStart = w.listCounts[ListRectPositions].uploaded / 4;
  for (uint32_t pairIndex = 0; pairIndex < w.framebufferPairCount; ++pairIndex) {
    FramebufferPair& pair = w.framebufferPairs[pairIndex];
    for (uint32_t p = 0; p < pair.projectionCount; ++p) {
      Projection& projection = pair.projections[p];
      const bool projected =
          projection.type == ProjectionType::Perspective || projection.type == ProjectionType::Orthographic;
      for (uint32_t c = 0; c < projection.drawCallCount; ++c) {
        StoredDrawCall& stored = projection.drawCalls[c];
        const DrawCall& call = stored.call;
        stored.gpuFlag = 1;
        stored.gpuFloat = 0.0f;
        uint64_t& start = projected ? faceStart : vertexStart;
        stored.vertexStart = static_cast<uint32_t>(start);
        start += uint64_t{call.triangleCount} * 3;

        const BlenderAnalysis blender = analyseBlender(call.otherMode);
        if (developer && !blender.simpleEmulation && blender.approximation == 0) {
          message(w, WorkloadMessageKind::BlenderMessage,
                  "Unable to provide a fast rendering path for blender with non-standard behavior. The render mode "
                  "might not be intentional.",
                  pairIndex, p, c);
        }
        RenderParams& params = stored.params;
        params.ccL = static_cast<uint32_t>(call.combine);
        params.ccH = static_cast<uint32_t>(call.combine >> 32);
        params.omL = call.otherMode.low;
        params.omH = call.otherMode.high;
        params.flags = renderFlags(call, projection.type, blender.approximation, pair);
        constexpr uint32_t kFillCycle = 3;
        // Bits 20 and 21 of the high mode word hold the cycle type. Fill-cycle calls are not
        // offered, nor is any call while no callback is set.
        if (offerShaderKey_ != nullptr && ((params.omH >> 20) & 3) != kFillCycle) {
          offerShaderKey_(shaderKeyContext_, params);
        }

        // The call's constants in the shaders' order; each copy has its size fixed here,
        // so none is a call into the library.
        std::array<uint8_t, 128>& bytes = w.colorConstants.emplace_back();
        uint8_t* out = bytes.data();
        // Takes each array by reference, so sizeof is the whole array's size and not a pointer's.
        const auto put = [&out](const auto& values) {
          std::memcpy(out, values, sizeof(values));
          out += sizeof(values);
        };
        put(call.primColor);
        put(call.primLOD);
        put(call.primDepth);
        put(call.envColor);
        put(call.fogColor);
        put(call.blendColor);
        put(call.key);
        put(call.convert);
        // The copies are not bounds checked: fields adding up to exactly 128 bytes keep them
        // inside the array and leave no byte unset.
        static_assert(sizeof(DrawCall::primColor) + sizeof(DrawCall::primLOD) + sizeof(DrawCall::primDepth) +
                          sizeof(DrawCall::envColor) + sizeof(DrawCall::fogColor) + sizeof(DrawCall::blendColor) +
                          sizeof(DrawCall::key) + sizeof(DrawCall::convert) ==
                      sizeof(bytes));
        w.renderParams.push_back(params);
      }
    }
  }
}

namespace {

// Where a call's lights are placed: the translation of its first world transform (row
// vectors: the last row), the origin for calls without one.
void callOrigin(const Workload& w, const DrawCall& call, float (&origin)[3]) {
  origin[0] = origin[1] = origin[2] = 0.0f;
  if (call.minWorldMatrix < w.worldTransforms.size()) {
    const Matrix4& world = w.worldTransforms[call.minWorldMatrix];
    for (int i = 0; i < 3; i++) {
      origin[i] = world[3][i];
    }
  }
}

}  // namespace

// Layers each call's attributes from general to specific: defaults, scene estimation, values
// implied by the depth mode, then presets. The presets must stay last to be able to override the
// rest.
void State::buildMaterials() {
  Workload& w = workload();
  addLightPresetLights(lightPresets, w.lights);
  for (uint32_t pairIndex = 0; pairIndex < w.framebufferPairCount; ++pairIndex) {
    FramebufferPair& pair = w.framebufferPairs[pairIndex];
    for (uint32_t p = 0; p < pair.projectionCount; ++p) {
      Projection& projection = pair.projections[p];
      for (uint32_t c = 0; c < projection.drawCallCount; ++c) {
        StoredDrawCall& stored = projection.drawCalls[c];
        const DrawCall& call = stored.call;
        const OtherMode& mode = call.otherMode;
        const bool decal = mode.depthMode() == DepthMode::Decal;
        const bool noDepth = !mode.depthCompare() && !mode.depthUpdate();
        static const MaterialAttributes kDefaults = callMaterialDefaults();
        MaterialAttributes& m = w.materials.emplace_back(kDefaults);
        m.rspLightDiffuseMix = sceneEstimation_.materialBase ? sceneEstimation_.materialBaseValue : 0.0f;
        if (decal) {
          m.depthOrderBias = m.depthDecalBias = 0.02f;
        }
        if (noDepth) {
          m.selfLight[0] = m.selfLight[1] = m.selfLight[2] = 1.0f;
          m.lightGroupMaskBits = 0;
        }
        stored.interpolationEnabled = true;
        // The presets last in name order win each attribute they set.
        for (uint32_t index : drawCallLibrary.match(buildDrawCallFilter(call, w), materialLibrary)) {
          // A later match overwrites attributes and the interpolation switch, but lights
          // accumulate: two matches that each name a light preset both add theirs.
          const PresetMaterial& material = drawCallLibrary.materialAt(index);
          m.applyPreset(material.attributes);
          stored.interpolationEnabled = material.interpolationEnabled;
          if (!material.lightPresetName.empty()) {
            float origin[3];
            callOrigin(w, call, origin);
            addMaterialLights(lightPresets, material, call, origin, w.lights);
          }
        }
      }
    }
  }
}

// Each perspective projection lit by the game gets one main light estimated from the
// console lights of its calls, when the estimation is switched on.
void State::estimateSceneLights() {
  if (!sceneEstimation_.estimateLights) {
    return;
  }
  Workload& w = workload();
  for (uint32_t pairIndex = 0; pairIndex < w.framebufferPairCount; ++pairIndex) {
    FramebufferPair& pair = w.framebufferPairs[pairIndex];
    for (uint32_t p = 0; p < pair.projectionCount; ++p) {
      Projection& projection = pair.projections[p];
      if (projection.type == ProjectionType::Perspective) {
        projection.addLight(
            estimateMainLight(projection.lightSums, sceneEstimation_.lightIntensity, sceneEstimation_.lightDistance));
      }
    }
  }
}

}  // namespace Vyre
