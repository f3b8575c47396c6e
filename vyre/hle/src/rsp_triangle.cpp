#include <algorithm>
#include <array>
#include <cmath>

#include "vyre/hle/float_bounds.h"
#include "vyre/hle/rsp.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

// A corner as the rasteriser takes it: its screen position times w, and w. The screen
// position is clip space through the viewport, divided by w, so these three are linear
// in clip space and may be interpolated along an edge, which the screen position may
// not where the edge passes behind the eye.
struct ScreenCorner {
  double x, y, w;
};

// The part of a triangle the rasteriser keeps lies in front of the eye, where w is
// positive; the corners' screen positions say nothing of it where a corner lies behind
// (divided by a negative w, it lands mirrored through the screen's centre). Points on
// the clip edge land far out, past any scissor.
constexpr double kFrontW = 1e-6;

struct ScreenPoint {
  double x, y;
};

// Which way three screen points turn: not negative where they run the way of a triangle
// that faces the eye.
template <typename Point>
auto turn(const Point& p0, const Point& p1, const Point& p2) {
  return (p1.y - p0.y) * (p2.x - p0.x) - (p2.y - p0.y) * (p1.x - p0.x);
}

// The triangle cut to the side of the eye it is drawn on: up to four screen points, in
// the triangle's order; none when the triangle lies wholly behind the eye.
size_t frontScreenPoints(const ScreenCorner (&corners)[3], std::array<ScreenPoint, 4>& points) {
  size_t count = 0;
  const auto put = [&](double x, double y, double w) { points[count++] = {x / w, y / w}; };
  for (size_t i = 0; i < 3; ++i) {
    const ScreenCorner& a = corners[i];
    const ScreenCorner& b = corners[(i + 1) % 3];
    const bool aFront = a.w >= kFrontW, bFront = b.w >= kFrontW;
    if (aFront) {
      put(a.x, a.y, a.w);
    }
    if (aFront != bFront) {
      const double t = (kFrontW - a.w) / (b.w - a.w);
      if (std::isfinite(t)) {
        put(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), kFrontW);
      }
    }
  }
  return count;
}

}  // namespace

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
  // The screen points of what is drawn, and which way they turn: the corners, or, where
  // one lies behind the eye, the part of the triangle in front of it (its turn that of a
  // fan from its first point).
  std::array<ScreenPoint, 4> points;
  size_t count = 3;
  bool facing = true;
  if (w.vertexPosTf[stored[0]].w > 0.0f && w.vertexPosTf[stored[1]].w > 0.0f && w.vertexPosTf[stored[2]].w > 0.0f) {
    const Float4& p0 = w.vertexPosScr[stored[0]];
    const Float4& p1 = w.vertexPosScr[stored[1]];
    const Float4& p2 = w.vertexPosScr[stored[2]];
    facing = turn(p0, p1, p2) >= 0.0f;
    for (size_t k = 0; k < 3; ++k) {
      const Float4& p = w.vertexPosScr[stored[k]];
      points[k] = {static_cast<double>(p.x), static_cast<double>(p.y)};
    }
  } else {
    ScreenCorner corners[3];
    for (size_t k = 0; k < 3; ++k) {
      const Float4& screen = w.vertexPosScr[stored[k]];
      const double cw = w.vertexPosTf[stored[k]].w;
      corners[k] = {static_cast<double>(screen.x) * cw, static_cast<double>(screen.y) * cw, cw};
    }
    count = frontScreenPoints(corners, points);
    double fanTurn = 0.0;
    for (size_t k = 1; k + 1 < count; ++k) {
      fanTurn += turn(points[0], points[k], points[k + 1]);
    }
    facing = fanTurn >= 0.0;
  }
  const bool visible = count != 0 && (cull == 0 || facing);
  const FixedRect& scissor = rdp.scissor();
  if (visible && !scissor.isEmpty()) {
    FramebufferPair& pair = w.currentFramebufferPair();
    pair.scissorArea.merge(scissor);
    FixedRect bounds;
    for (size_t k = 0; k < count; ++k) {
      const ScreenPoint& p = points[k];
      bounds.ulx = std::min(bounds.ulx, saturatingInt(p.x * 4.0));
      bounds.uly = std::min(bounds.uly, saturatingInt(p.y * 4.0));
      bounds.lrx = std::max(bounds.lrx, saturatingInt(std::ceil(p.x) * 4.0));
      bounds.lry = std::max(bounds.lry, saturatingInt(std::ceil(p.y) * 4.0));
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
