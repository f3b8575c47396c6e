#include <algorithm>
#include <cmath>

#include "vyre/hle/float_bounds.h"
#include "vyre/hle/rsp.h"
#include "vyre/hle/state.h"

namespace Vyre {

// Every corner must name a vertex that the per-vertex lists of the workload hold.
bool RSP::trianglePresent(uint32_t a, uint32_t b, uint32_t c, bool raw) const {
  const uint32_t count = workload().vertexCount();
  for (uint32_t index : {a, b, c}) {
    if (!raw && (index >= kVertexCount || !loadedVertices.test(index))) {
      return false;
    }
    if ((raw ? index : vertexIndices[index]) >= count) {
      return false;
    }
  }
  return true;
}

void RSP::modifyVertex(uint16_t vertex, uint16_t attribute, uint32_t value) {
  if (vertex >= kVertexCount) {
    return;
  }
  Workload& w = workload();
  uint32_t i = vertexIndices[vertex];
  if (!loadedVertices.test(vertex) || i >= w.vertexCount()) {
    return;
  }
  if (usedVertices.test(vertex)) {
    // Triangles already submitted keep the old entry; the change goes to a copy.
    const uint32_t copy = static_cast<uint32_t>(w.vertexWorld.size());
    const auto append = [](auto& list, uint32_t index, uint32_t width) {
      for (uint32_t k = 0; k < width; ++k) {
        const auto element = list[index * width + k];
        list.push_back(element);
      }
    };
    append(w.vertexPos, i, 3);
    append(w.vertexDelta, i, 3);
    append(w.vertexNormCol, i, 4);
    append(w.vertexTc, i, 2);
    append(w.vertexViewProj, i, 1);
    append(w.vertexWorld, i, 1);
    append(w.vertexFog, i, 1);
    append(w.vertexLight, i, 1);
    append(w.vertexLightCount, i, 1);
    append(w.vertexLookAt, i, 1);
    append(w.vertexPosTf, i, 1);
    append(w.vertexPosScr, i, 1);
    vertexIndices[vertex] = copy;
    usedVertices.reset(vertex);
    i = copy;
  }
  switch (attribute) {
    case 0x10:
      for (uint32_t k = 0; k < 4; ++k) {
        w.vertexNormCol[4 * i + k] = static_cast<uint8_t>(value >> (24 - 8 * k));
      }
      w.vertexFog[i] = 0;
      w.vertexLight[i] = 0;
      w.vertexLightCount[i] = 0;
      break;
    case 0x14:
      w.vertexTc[2 * i] = static_cast<int16_t>(value >> 16) / 32.0f;
      w.vertexTc[2 * i + 1] = static_cast<int16_t>(value) / 32.0f;
      w.vertexLookAt[i] = 0;
      break;
    case 0x18:
      w.screenOverrides.insert(w.screenOverrides.end(), {2 * i, value});
      w.vertexPosScr[i].x = static_cast<int16_t>(value >> 16) / 4.0f;
      w.vertexPosScr[i].y = static_cast<int16_t>(value) / 4.0f;
      break;
    case 0x1C:
      w.screenOverrides.insert(w.screenOverrides.end(), {2 * i + 1, value});
      w.vertexPosScr[i].z = static_cast<float>(value / 65536.0);
      break;
    default:
      break;
  }
}

void RSP::drawTriangle(uint32_t a, uint32_t b, uint32_t c, bool raw) {
  const uint32_t cull = geometryMode().cullBits(cullBothMask);
  if (cullBothMask != 0 && cull == cullBothMask) {
    return;
  }
  if (!trianglePresent(a, b, c, raw)) {
    state->reportSkippedCommand(SkippedCommand::Triangle,
                                "a triangle uses vertices that were never loaded; it is not drawn");
    return;
  }
  if (!state->charge(2, 3 * sizeof(uint32_t))) {
    return;
  }
  RDP& rdp = state->rdp();
  rdp.updateFramebufferPair();
  Workload& w = workload();
  const ProjectionType kind = projectionKind();
  if (!w.currentFramebufferPair().lastProjectionIs(projectionIndex, kind)) {
    state->flushDrawCall();
    recordProjection(kind);
  }
  DrawCall& call = state->drawCall();
  if (call.textureOn != textureOn || call.baseTile != textureTile || call.levels != textureLevels) {
    call.textureOn = textureOn;
    call.baseTile = textureTile;
    call.levels = textureLevels;
    state->setDrawAttribute(DrawAttribute::Texture);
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
  for (uint32_t index : stored) {
    w.triangleIndices.push_back(index);
    const uint16_t world = w.vertexWorld[index];
    call.minWorldMatrix = std::min(call.minWorldMatrix, world);
    call.maxWorldMatrix = std::max(call.maxWorldMatrix, world);
  }
  if (call.tileCount != 0) {
    TexcoordBounds texcoords;
    for (uint32_t index : stored) {
      texcoords.extend(w.vertexTc[2 * index], w.vertexTc[2 * index + 1]);
    }
    rdp.extendTexcoordBounds(texcoords);
  }
  const Float4& p0 = w.vertexPosScr[stored[0]];
  const Float4& p1 = w.vertexPosScr[stored[1]];
  const Float4& p2 = w.vertexPosScr[stored[2]];
  const bool visible = cull == 0 || (p1.y - p0.y) * (p2.x - p0.x) - (p2.y - p0.y) * (p1.x - p0.x) >= 0.0f;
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
      if (rdp.otherMode.depthUpdate()) {
        pair.drawDepthArea.merge(clipped);
      }
    }
  }
  call.triangleCount += 1;
}

}  // namespace Vyre
