/*
 * Turns the draw calls of one framebuffer pair into records that hold the pipeline, viewport,
 * scissor or clear rectangle in target pixels. addFramebufferPair binds the pair's constants and
 * textures, works out its geometry, then walks the calls in order and describes each as a fill, a
 * vertex test or a draw. The records go to a list shared by the pairs, and each pair keeps the
 * indices of its own. Order matters, because a vertex test guards the draws after it until it is
 * closed. Widescreen correction squeezes edges towards an anchor and is dropped for content that
 * spans the picture.
 */
#include <cmath>
#include <cstring>

#include "vyre/render/framebuffer_renderer.h"
#include "vyre/render/pixel_conversions.h"

namespace Vyre {

namespace {

// The anchor of an origin in guest pixels: the origin's place on the framebuffer moved
// towards the centre by the part of the widening not applied.
float originAnchor(uint32_t origin, uint32_t framebufferWidth, float fraction) {
  const int32_t half = static_cast<int32_t>(framebufferWidth / 2);
  if (origin >= kNoOrigin) {
    return static_cast<float>(half);
  }
  // Origins count in 1024ths of the width. For origin 0, width 320 and fraction 0.25 the edge is 0
  // and the anchor 0 * 0.25 + 160 * 0.75 = 120; with fraction 1 it stays at 0.
  const float edge = std::trunc(static_cast<float>(origin) * static_cast<float>(framebufferWidth) / 1024.0f);
  return edge * fraction + static_cast<float>(half) * (1.0f - fraction);
}

// The remainder by the vertical scale keeps anchored edges on whole native pixels; a
// vertical scale that rounds to 0 leaves them where they are.
int32_t alignedEdge(int32_t edge, float scaleY, int32_t offset) {
  const int32_t step = static_cast<int32_t>(std::lroundf(scaleY));
  if (step > 0) {
    // With a scale of 4, edge 1283 becomes 1280. The remainder has the sign of the edge, so
    // negative edges also move towards 0: -5 becomes -4.
    edge -= edge % step;
  }
  return edge - offset;
}

bool coversHorizontally(const FixedRect& rect, const FixedRect& area) {
  return rect.ulx <= area.ulx && rect.lrx >= area.lrx;
}

// Moves a right (bottom) edge within one pixel of the pair's scissor edge onto it.
FixedRect fixRightAndBottom(FixedRect rect, const FixedRect& area) {
  // Coordinates are in quarter pixels: against a scissor edge of 1280, a right edge of 1276 moves
  // and 1275 stays. A rectangle that starts at or beyond the scissor edge is left alone.
  if (rect.ulx < area.lrx && std::abs(rect.lrx - area.lrx) <= 4) {
    rect.lrx = area.lrx;
  }
  if (rect.uly < area.lry && std::abs(rect.lry - area.lry) <= 4) {
    rect.lry = area.lry;
  }
  return rect;
}

// The number of draw calls in the pairs before this one, which is the instance index of its first
// call.
uint32_t callsBefore(const Workload& w, uint32_t pairIndex) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < pairIndex; i++) {
    const FramebufferPair& pair = w.framebufferPairs[i];
    for (uint32_t p = 0; p < pair.projectionCount; p++) {
      count += pair.projections[p].drawCallCount;
    }
  }
  return count;
}

}  // namespace

// Moves each side towards its own anchor by the stretch, then scales it to target pixels. The
// vertical sides are only scaled.
RenderRect computeScissor(const FixedRect& rect, const std::array<float, 4>& scale, uint32_t framebufferWidth,
                          float stretch, float extendedAspectFraction, int32_t offset, uint32_t leftOrigin,
                          uint32_t rightOrigin) {
  if (rect.isEmpty()) {
    return {};
  }
  // The anchor is rounded to a whole guest pixel here, unlike in computeViewport.
  const auto anchor = [&](uint32_t origin) {
    return origin < kNoOrigin
               ? static_cast<float>(std::lroundf(originAnchor(origin, framebufferWidth, extendedAspectFraction)))
               : static_cast<float>(framebufferWidth / 2);
  };
  const float leftAnchor = anchor(leftOrigin), rightAnchor = anchor(rightOrigin);
  const float leftPx = static_cast<float>(rect.left(true)), rightPx = static_cast<float>(rect.right(true));
  RenderRect out;
  // Left rounds down and right rounds up, so a partly covered column stays inside. For 0 to 320 in
  // a width of 320, with stretch 0.75, scale 4 and no origins, the anchor is 160 and the sides
  // land on 40 * 4 = 160 and 280 * 4 = 1120.
  out.left = static_cast<int32_t>(std::floor(((leftPx - leftAnchor) * stretch + leftAnchor) * scale[0]));
  out.right = static_cast<int32_t>(std::ceil(((rightPx - rightAnchor) * stretch + rightAnchor) * scale[0]));
  out.top = static_cast<int32_t>(std::lroundf(static_cast<float>(rect.top(true)) * scale[1]));
  out.bottom = static_cast<int32_t>(std::lroundf(static_cast<float>(rect.bottom(true)) * scale[1]));
  // The offset takes effect only on a side that has an origin; a side anchored at the centre
  // ignores it.
  if (leftOrigin < kNoOrigin) {
    out.left = alignedEdge(out.left, scale[1], offset);
  }
  if (rightOrigin < kNoOrigin) {
    out.right = alignedEdge(out.right, scale[1], offset);
  }
  return out;
}

// The viewport counterpart of computeScissor: the same stretch about the anchors, but with sides
// rounded to the nearest pixel and a fractional offset.
RenderViewport computeViewport(const FixedRect& rect, const std::array<float, 4>& scale, uint32_t framebufferWidth,
                               float stretch, float extendedAspectFraction, float offset, uint32_t leftOrigin,
                               uint32_t rightOrigin) {
  const auto anchor = [&](uint32_t origin) {
    // Half of an odd width keeps its fraction here, 160.5 for 321, where the scissor takes 160.
    return origin < kNoOrigin ? originAnchor(origin, framebufferWidth, extendedAspectFraction)
                              : static_cast<float>(framebufferWidth) * 0.5f;
  };
  const auto align = [&](float edge) {
    // fmod by a scale of 0 gives NaN, which would spoil the whole viewport; the edge is then left
    // unaligned.
    const float step = std::fmod(edge, scale[1]);
    return edge - (std::isfinite(step) ? step : 0.0f) - offset;
  };
  const float leftAnchor = anchor(leftOrigin), rightAnchor = anchor(rightOrigin);
  float left = std::roundf(((static_cast<float>(rect.left(true)) - leftAnchor) * stretch + leftAnchor) * scale[0]);
  float right = std::roundf(((static_cast<float>(rect.right(true)) - rightAnchor) * stretch + rightAnchor) * scale[0]);
  const float top = std::roundf(static_cast<float>(rect.top(true)) * scale[1]);
  const float bottom = std::roundf(static_cast<float>(rect.bottom(true)) * scale[1]);
  if (leftOrigin < kNoOrigin) {
    left = align(left);
  }
  if (rightOrigin < kNoOrigin) {
    right = align(right);
  }
  // The width comes from the aligned sides, so a rectangle with an origin on one side only changes
  // its width as well as its place.
  return {left, top, right - left, bottom - top, 0.0f, 1.0f};
}

// A rectangle wholly outside collapses onto the border: 1300 to 1400 in a width of 1280 becomes
// 1280 to 1280, which covers nothing.
RenderRect clampToTarget(const RenderRect& rect, uint32_t width, uint32_t height) {
  const auto clamp = [](int32_t v, uint32_t limit) { return std::clamp<int32_t>(v, 0, static_cast<int32_t>(limit)); };
  RenderRect out = {clamp(rect.left, width), clamp(rect.top, height), clamp(rect.right, width),
                    clamp(rect.bottom, height)};
  // Callers may pass an inverted rectangle, such as an intersection without overlap; it comes out
  // as the empty one.
  if (out.right < out.left || out.bottom < out.top) {
    return {};
  }
  return out;
}

// The placement of a pair's draws in its target: the aspect correction of a scissor
// of the native aspect, the full viewport and the square viewport's offset.
struct FramebufferRenderer::PairGeometry {
  // Target aspect over native aspect; draws are squeezed by its inverse. It stays 1 for a pair
  // whose scissor has another shape.
  float aspect = 1.0f;
  // In guest pixels, while the target height below is in target pixels.
  float fbWidth = 0.0f;
  float targetHeight = 0.0f;
  RenderViewport fullViewport;
  // How far a viewport with the vertical scale on both axes must move right to sit in the middle
  // of the target.
  float squareOffset = 0.0f;
  float fraction = 1.0f;
};

// The vertex test a pair's draws are guarded by: the record that opened it (-1: none)
// and the next index of its output.
struct FramebufferRenderer::VertexTests {
  // An index into the record list and not a pointer, since the list grows while the test is open.
  int32_t openTest = -1;
  uint32_t testOffset = 0;
  uint32_t vertexCount = 0;
  // Counted in 4-byte indices, to be compared with testOffset.
  uint64_t testCapacity = 0;
};

namespace {

// The specialised pipeline of the draw's parameters, else the uber pipeline for its
// depth and coverage modes.
const RenderPipeline* drawPipelineOf(const StoredDrawCall& stored, const FramebufferPairParams& params) {
  const RenderPipeline* pipeline = nullptr;
  if (!params.ubershadersOnly && params.specialized != nullptr && *params.specialized) {
    // The lookup may give null, in which case the draw falls through to the uber pipeline. With
    // neither at hand the result is null.
    pipeline = (*params.specialized)(stored.params);
  }
  if (pipeline == nullptr && params.uberPipelines != nullptr) {
    const uint32_t omL = stored.call.otherMode.low;
    const bool copy = stored.call.otherMode.cycleType() == CycleType::Copy;
    const uint32_t coverage = omL & 0x300;
    const bool coverageFlag = coverage == 0x100 || coverage == 0x300;
    // Copy cycles neither test nor write depth. Otherwise a low word of 0x30 gives both, and 0xC30
    // only the write, because both 0xC00 bits together turn the test off.
    const bool zWrite = !copy && (omL & 0x20) != 0;
    const bool zTest = !copy && (omL & 0x10) != 0 && (omL & 0xC00) != 0xC00;
    pipeline = params.uberPipelines->pipelineFor(zTest, zWrite, coverageFlag);
  }
  return pipeline;
}

}  // namespace

// Takes the next slot of per-pair resources, building it on first use, and points its descriptor
// sets at this pair's targets. A slot is not shared between pairs counted one after another, so
// filling one leaves the constants of the pair before intact.
FramebufferRenderer::PairResources& FramebufferRenderer::bindPairResources(const FramebufferPairParams& params) {
  FramebufferCacheEntry& entry = *params.framebuffer;
  const std::array<float, 4>& scale = params.resolutionScale;
  pairCounter_ += 1;
  while (pairResources_.size() < pairCounter_) {
    PairResources& created = pairResources_.emplace_back();
    created.constants = device_->createBuffer({256, RenderHeapKind::UPLOAD, RenderBufferUsage::CONSTANT, false});
    created.setWithDepth = std::make_unique<FramebufferLayoutSpec>(device_);
    created.setWithDummyDepth = std::make_unique<FramebufferLayoutSpec>(device_);
  }
  PairResources& resources = pairResources_[pairCounter_ - 1];
  // The order is what the shader's constants expect: size in guest pixels, both scales,
  // misalignment. A target 1280 wide at scale 4 gives 320.
  const float constants[5] = {static_cast<float>(params.targetWidth) / scale[0],
                              static_cast<float>(params.targetHeight) / scale[1], scale[0], scale[1],
                              params.horizontalMisalignment};
  if (void* mapped = resources.constants->map(0, nullptr)) {
    std::memcpy(mapped, constants, sizeof constants);
  }
  resources.constants->unmap(0, nullptr);
  // The two sets differ only in their depth texture. A missing colour target is replaced by the
  // dummy, but the depth target has to exist.
  for (FramebufferLayoutSpec* set : {resources.setWithDepth.get(), resources.setWithDummyDepth.get()}) {
    RenderDescriptorSet& descriptors = *set->descriptorSet();
    descriptors.setBuffer(set->FbParams, resources.constants.get(), sizeof constants);
    if (entry.colourTarget != nullptr) {
      descriptors.setTexture(set->colorTarget, entry.colourTarget->getResolvedTexture(),
                             RenderTextureState::SHADER_READ, entry.colourTarget->getResolvedTextureView());
    } else {
      descriptors.setTexture(set->colorTarget, dummyColor_.get(), RenderTextureState::SHADER_READ,
                             dummyColorView_.get());
    }
    const bool withDepth = set == resources.setWithDepth.get();
    descriptors.setTexture(set->gBackgroundDepth, withDepth ? entry.depthTarget->texture.get() : dummyDepth_.get(),
                           RenderTextureState::DEPTH_READ,
                           withDepth ? entry.depthTarget->textureView.get() : dummyDepthView_.get());
  }
  return resources;
}

// Appends one record and one RenderIndices entry for each call it handles, so the two lists grow
// in step.
void FramebufferRenderer::addFramebufferPair(const FramebufferPairParams& params) {
  const Workload& w = *params.workload;
  const FramebufferPair& pair = w.framebufferPairs[params.pairIndex];
  const std::array<float, 4>& scale = params.resolutionScale;
  PairResources& resources = bindPairResources(params);
  uberPipelines_ = params.uberPipelines;
  rebuildSharedViews(w, *params.buffers);
  std::vector<uint32_t>& run = resources.run;
  // The slot may have served another pair before; its run lists this pair's records by their index
  // in records_.
  run.clear();
  resources.framebuffer = params.framebuffer;

  const FixedRect& area = pair.scissorArea;
  const float areaWidth = static_cast<float>(area.right(true) - area.left(false));
  const float areaHeight = static_cast<float>(area.bottom(true) - area.top(false));
  PairGeometry geometry;
  // Only a scissor within 10% of the native shape is corrected. At a native 4:3, 304x224 has the
  // ratio 1.357 and passes, 320x216 has 1.481 and does not. The height check comes first to avoid
  // dividing by zero.
  if (areaHeight > 0.0f && std::fabs((areaWidth / areaHeight) / params.nativeAspect - 1.0f) < 0.1f) {
    geometry.aspect = params.targetAspect / params.nativeAspect;
  }
  geometry.fbWidth = static_cast<float>(params.framebufferWidth);
  geometry.targetHeight = static_cast<float>(params.targetHeight);
  geometry.fullViewport = {0.0f, 0.0f, geometry.fbWidth * scale[0], geometry.targetHeight, 0.0f, 1.0f};
  // For a width of 320 and scales of 5.333 and 4 this is 853.3 - 640 = 213.3 target pixels.
  geometry.squareOffset = geometry.fbWidth * scale[0] * 0.5f - geometry.fbWidth * scale[1] * 0.5f;
  geometry.fraction = params.extendedAspectFraction;
  VertexTests tests;
  tests.vertexCount = static_cast<uint32_t>(w.vertexWorld.size());
  tests.testCapacity = params.buffers->computeOutputs[6].capacity / 4;

  // Instance indices run on through the whole workload, so the calls of earlier pairs are counted
  // in even though they are not handled here.
  uint32_t instance = callsBefore(w, params.pairIndex);
  uint32_t processed = 0;
  // The budget counts every call, including fills and vertex tests, and ends both loops once it is
  // used up.
  for (uint32_t p = 0; p < pair.projectionCount && processed < params.drawCallBudget; p++) {
    const Projection& projection = pair.projections[p];
    for (uint32_t c = 0; c < projection.drawCallCount && processed < params.drawCallBudget; c++, instance++) {
      processed += 1;
      const StoredDrawCall& stored = projection.drawCalls[c];
      const DrawCall& call = stored.call;
      RenderIndices& indices = renderIndices_.emplace_back();
      indices.instanceIndex = instance;
      indices.faceIndicesStart = static_cast<int32_t>(stored.vertexStart);
      indices.rdpTileIndex = call.tileStart;
      indices.rdpTileCount = call.tileCount;
      indices.highlightColor = stored.highlightColor;
      FramebufferDrawRecord record;
      record.params = stored.params;
      // Checked before the vertex test modes, so a fill is recorded as a fill whatever its mode
      // says.
      if (call.otherMode.cycleType() == CycleType::Fill) {
        describeFill(record, call, params, geometry);
      } else if (call.vertexTestMode == 1) {
        // A test vertex outside the workload's vertices opens no test: its draws keep
        // their own indices.
        if (call.vertexTestValue < tests.vertexCount) {
          record.kind = DrawRecordKind::VertexTest;
          // The test writes its indices from the current testOffset on. Its index count is raised
          // by describeDraw as guarded draws follow.
          record.vertexTest = {{scale[0], scale[1]}, call.vertexTestValue, stored.vertexStart + 3, tests.testOffset, 0};
          // This is the index the record gets when it is pushed below, so nothing may be added to
          // the list before that.
          tests.openTest = static_cast<int32_t>(records_.size());
        }
      } else if (call.vertexTestMode == 2) {
        // Closes the open test: the draws after it use their own indices again. testOffset is
        // kept, so a later test in the pair writes behind the earlier one.
        record.kind = DrawRecordKind::None;
        tests.openTest = -1;
      } else {
        describeDraw(record, stored, projection, params, geometry, tests);
      }
      run.push_back(static_cast<uint32_t>(records_.size()));
      records_.push_back(record);
    }
  }
}

// Records a fill as a clear of a rectangle, which needs neither a pipeline nor a viewport.
void FramebufferRenderer::describeFill(FramebufferDrawRecord& record, const DrawCall& call,
                                       const FramebufferPairParams& params, const PairGeometry& geometry) {
  const FramebufferPair& pair = params.workload->framebufferPairs[params.pairIndex];
  const FixedRect& area = pair.scissorArea;
  record.kind = DrawRecordKind::Fill;
  std::array<float, 4> value;
  // The fill colour is read in the target's format: 32-bit RGBA, or the low 16 bits as RGBA5551.
  // Without a colour target the fill clears depth, and the low 16 bits are a compressed depth
  // value.
  if (params.framebuffer->colourTarget != nullptr) {
    value = static_cast<TexelSize>(pair.colorSize) == TexelSize::Bits32
                ? unpackRGBA8(call.fillColor)
                : unpackRGBA5551(static_cast<uint16_t>(call.fillColor & 0xFFFF));
  } else {
    value = {decodeCompressedDepth(static_cast<uint16_t>(call.fillColor & 0xFFFF)), 0.0f, 0.0f, 0.0f};
  }
  std::copy(value.begin(), value.end(), record.clearValue);
  const FixedRect rect = params.fixRectLR ? fixRightAndBottom(call.rect, area) : call.rect;
  float stretch = 1.0f / geometry.aspect;
  int32_t offset = static_cast<int32_t>(std::trunc(params.horizontalMisalignment));
  // A fill as wide as the pair's scissor is not squeezed, so the clear also reaches the widened
  // sides. With an aspect of 4/3, narrower fills shrink to 0.75 of their width.
  if (coversHorizontally(rect, area)) {
    stretch = 1.0f;
    offset = 0;
  }
  // The fill is clipped to its scissor, as every draw is.
  RenderRect cleared = computeScissor(rect, params.resolutionScale, params.framebufferWidth, stretch, geometry.fraction,
                                      offset, call.rectOrigin[0], call.rectOrigin[1]);
  if (!call.scissor.isNull()) {
    // The clip uses the fill's own stretch and offset; with other values the two rectangles would
    // no longer line up.
    const RenderRect clip = computeScissor(call.scissor, params.resolutionScale, params.framebufferWidth, stretch,
                                           geometry.fraction, offset, static_cast<uint16_t>(call.scissorOrigin[0]),
                                           static_cast<uint16_t>(call.scissorOrigin[1]));
    cleared = {std::max(cleared.left, clip.left), std::max(cleared.top, clip.top), std::min(cleared.right, clip.right),
               std::min(cleared.bottom, clip.bottom)};
  }
  // Fill and scissor may not overlap, which leaves an inverted rectangle; the clamp makes it
  // empty.
  record.clearRect = clampToTarget(cleared, params.targetWidth, params.targetHeight);
}

// The projection type settles the viewport, the stretch and the offset, and the scissor is
// computed last because it depends on the latter two.
void FramebufferRenderer::describeDraw(FramebufferDrawRecord& record, const StoredDrawCall& stored,
                                       const Projection& projection, const FramebufferPairParams& params,
                                       const PairGeometry& geometry, VertexTests& tests) {
  const Workload& w = *params.workload;
  const FixedRect& area = w.framebufferPairs[params.pairIndex].scissorArea;
  const std::array<float, 4>& scale = params.resolutionScale;
  const DrawCall& call = stored.call;
  const uint32_t omL = call.otherMode.low;
  float stretch = 1.0f / geometry.aspect;
  record.pipeline = drawPipelineOf(stored, params);
  const uint32_t triangles = call.triangleCount;
  // A guarded draw whose indices would not fit the test's output draws unguarded.
  const bool guarded = tests.openTest >= 0 && tests.testOffset + uint64_t{3} * triangles <= tests.testCapacity;
  int32_t offset = 0;
  switch (projection.type) {
    case ProjectionType::Perspective:
    case ProjectionType::Orthographic: {
      record.kind = DrawRecordKind::ProjectedTriangles;
      // A guarded draw reads the indices its test writes, at the offset reserved for it, instead
      // of its own.
      record.firstElement = guarded ? tests.testOffset : stored.vertexStart;
      const uint32_t origin = projection.transformIndex < w.viewportOrigins.size()
                                  ? w.viewportOrigins[projection.transformIndex]
                                  : kNoOrigin;
      // Without an origin, orthographic draws and perspective draws whose scissor starts at or
      // left of the pair's fill the whole target, and their scissor is not squeezed either.
      if (origin == kNoOrigin && (projection.type == ProjectionType::Orthographic || call.scissor.ulx <= area.ulx)) {
        record.viewport = geometry.fullViewport;
        stretch = 1.0f;
      } else {
        // An origin of 512 gives squareOffset for any fraction, the centred place. Origin 0 gives
        // x = 0 with fraction 1, and moves towards the centre as the fraction falls.
        const float x = origin < kNoOrigin
                            ? static_cast<float>(origin) * geometry.squareOffset / 512.0f * geometry.fraction +
                                  (1.0f - geometry.fraction) * geometry.squareOffset
                            : geometry.squareOffset;
        // The vertical scale is used for the width too, which keeps the picture's proportions; the
        // offset above makes up for the difference.
        record.viewport = {x, 0.0f, geometry.fbWidth * scale[1], geometry.targetHeight, 0.0f, 1.0f};
      }
      break;
    }
    case ProjectionType::Rectangle: {
      record.kind = DrawRecordKind::Rectangles;
      record.firstElement = stored.vertexStart;
      const FixedRect rect = params.fixRectLR ? fixRightAndBottom(call.rect, area) : call.rect;
      bool samplesFramebuffer = false;
      // One tile copied from a framebuffer is enough. Such a rectangle is drawn unsqueezed and
      // without the misalignment, like one that spans the scissor and has no origins.
      for (uint32_t t = 0; t < call.tileCount; t++) {
        const uint32_t tile = call.tileStart + t;
        samplesFramebuffer |= tile < w.drawCallTiles.size() && w.drawCallTiles[tile].fromCopy != 0;
      }
      float rectOffset = params.horizontalMisalignment;
      if (samplesFramebuffer ||
          (call.rectOrigin[0] >= kNoOrigin && call.rectOrigin[1] >= kNoOrigin && coversHorizontally(rect, area))) {
        stretch = 1.0f;
        rectOffset = 0.0f;
      }
      // The scissor takes whole pixels, so the fraction is cut off here, while the viewport below
      // keeps it.
      offset = static_cast<int32_t>(rectOffset);
      record.viewport = computeViewport(rect, scale, params.framebufferWidth, stretch, geometry.fraction, rectOffset,
                                        call.rectOrigin[0], call.rectOrigin[1]);
      if (params.postBlendNoise) {
        // Noise needs the value 2 in this field of the high word and both depth bits clear, the
        // same bits drawPipelineOf reads. Flag 4 is set only along with flag 2.
        const bool noise = ((call.otherMode.high >> 6) & 3) == 2 && (omL & 0x30) == 0;
        record.flags |= noise ? 2 : 0;
        record.flags |= noise && params.postBlendNoiseNegative ? 4 : 0;
      }
      break;
    }
    // These triangles get the full viewport, but the stretch is not reset, so their scissor is
    // still squeezed by the pair's aspect.
    default:
      record.kind = DrawRecordKind::ScreenTriangles;
      record.firstElement = stored.vertexStart;
      record.viewport = geometry.fullViewport;
      break;
  }
  if (record.kind == DrawRecordKind::ProjectedTriangles || record.kind == DrawRecordKind::ScreenTriangles) {
    offset = 0;
  }
  // The result lies within the target, and a scissor wholly outside it leaves nothing to draw.
  record.scissor = clampToTarget(
      computeScissor(call.scissor, scale, params.framebufferWidth, stretch, geometry.fraction, offset,
                     static_cast<uint16_t>(call.scissorOrigin[0]), static_cast<uint16_t>(call.scissorOrigin[1])),
      params.targetWidth, params.targetHeight);
  record.triangleCount = triangles;
  // Reserves the draw's indices in the test's output. After a test at offset 0, draws of 2 and 4
  // triangles start at 0 and 6, and the test's count ends at 18. A draw that did not fit reserves
  // nothing, so a smaller one after it may still be guarded.
  if (guarded && record.kind == DrawRecordKind::ProjectedTriangles) {
    record.flags |= 1;
    records_[tests.openTest].vertexTest.indexCount += 3 * triangles;
    tests.testOffset += 3 * triangles;
  }
}

}  // namespace Vyre
