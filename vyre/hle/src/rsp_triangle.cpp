#include <algorithm>
#include <cmath>

#include "vyre/hle/float_bounds.h"
#include "vyre/hle/rsp.h"
#include "vyre/hle/state.h"

namespace Vyre {

void RSP::drawTriangle(uint32_t a, uint32_t b, uint32_t c, bool raw) {
  const uint32_t mode = geometryMode();
  const uint32_t cull = mode & cullBothMask;
  if (cullBothMask != 0 && cull == cullBothMask) {
    return;
  }
  if (!raw && (a >= kVertexCount || b >= kVertexCount || c >= kVertexCount)) {
    return;
  }
  RDP& rdp = *state->rdp;
  rdp.updateFramebufferPair();
  Workload& w = workload();
  const ProjectionType kind = projectionKind();
  if (!w.currentFramebufferPair().lastProjectionIs(projectionIndex, kind)) {
    state->flushDrawCall();
    recordProjection(kind);
  }
  DrawCall& call = state->drawCall;
  if (call.textureOn != textureOn || call.baseTile != textureTile || call.levels != textureLevels) {
    call.textureOn = textureOn;
    call.baseTile = textureTile;
    call.levels = textureLevels;
    state->setDrawAttribute(Texture);
  }
  if (state->flushOnAttributeChange()) {
    state->updateDrawCall();
  }
  uint32_t stored[3] = {a, b, c};
  if (cull != 0 && cull == cullFrontMask) {
    std::swap(stored[0], stored[2]);
  }
  if (!raw) {
    for (uint32_t& index : stored) {
      usedVertices.set(index);
      index = vertexIndices[index];
    }
  }
  const size_t vertexCount = w.vertexWorld.size();
  for (uint32_t index : stored) {
    if (index >= vertexCount) {
      // A buffer entry that was never loaded in this workload: nothing to draw with.
      return;
    }
  }
  for (uint32_t index : stored) {
    w.triangleIndices.push_back(index);
    const uint16_t world = w.vertexWorld[index];
    call.minWorldMatrix = std::min(call.minWorldMatrix, world);
    call.maxWorldMatrix = std::max(call.maxWorldMatrix, world);
  }
  for (uint32_t tile = 0; tile < call.tileCount; ++tile) {
    DrawCallTile& t = w.drawCallTiles[call.tileStart + tile];
    for (uint32_t index : stored) {
      const float s = w.vertexTc[2 * index];
      const float tc = w.vertexTc[2 * index + 1];
      t.minS = std::min(t.minS, saturatingInt(s));
      t.minT = std::min(t.minT, saturatingInt(tc));
      t.maxS = std::max(t.maxS, saturatingInt(std::ceil(s)));
      t.maxT = std::max(t.maxT, saturatingInt(std::ceil(tc)));
    }
  }
  const Float4& p0 = w.vertexPosScr[stored[0]];
  const Float4& p1 = w.vertexPosScr[stored[1]];
  const Float4& p2 = w.vertexPosScr[stored[2]];
  const bool visible =
      cull == 0 || (p1.y - p0.y) * (p2.x - p0.x) - (p2.y - p0.y) * (p1.x - p0.x) >= 0.0f;
  const FixedRect& scissor = rdp.scissor();
  if (visible && !scissor.isEmpty()) {
    FramebufferPair& pair = w.currentFramebufferPair();
    pair.scissorArea.merge(scissor);
    FixedRect bounds;
    for (const Float4* p : {&p0, &p1, &p2}) {
      bounds.ulx = std::min(bounds.ulx, saturatingInt(static_cast<double>(p->x) * 4.0));
      bounds.uly = std::min(bounds.uly, saturatingInt(static_cast<double>(p->y) * 4.0));
      bounds.lrx = std::max(bounds.lrx, saturatingInt(std::ceil(static_cast<double>(p->x)) * 4.0));
      bounds.lry = std::max(bounds.lry, saturatingInt(std::ceil(static_cast<double>(p->y)) * 4.0));
    }
    const FixedRect clipped = bounds.intersection(scissor);
    if (!clipped.isEmpty()) {
      pair.drawColorArea.merge(clipped);
      if (rdp.depthUpdate()) {
        pair.drawDepthArea.merge(clipped);
      }
    }
  }
  call.triangleCount += 1;
}

}  // namespace Vyre
