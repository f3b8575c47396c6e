// What the gizmos share: the measures of one call, the view vectors, the gate, the axis
// fade, the guide line and the handle protocol.
#pragma once

#include <algorithm>
#include <cmath>

#include "vyre/gui/debug_draw.h"
#include "vyre/gui/debug_draw_shapes.h"
#include "vyre/gui/debug_gizmos.h"

namespace Vyre::gizmo_handles {

inline DebugDrawContext& context() { return *currentDebugDrawContext; }
// The kit's length, named apart from the gizmos' own `length` parameters.
inline float lengthOf(DebugVec3 v) { return Vyre::length(v); }
inline bool selectHeld() { return context().keysNow[uint32_t(DebugKey::Select)]; }

// The view vector at q: only its line matters.
inline DebugVec3 viewVector(DebugVec3 q) {
  const DebugDrawInput& input = context().frameInput;
  return input.orthographic ? input.eyeDirection : normalized(input.eyePosition - q);
}

// The direction toward the viewer at q.
inline DebugVec3 towardViewer(DebugVec3 q) {
  const DebugDrawInput& input = context().frameInput;
  return input.orthographic ? -input.eyeDirection : normalized(input.eyePosition - q);
}

// The gizmo's handles are tested when it holds the hot handle or the pointer ray passes
// through the sphere of radius r around c.
inline bool gateOpen(DebugId id, DebugVec3 c, float r) {
  const DebugDrawContext& ctx = context();
  if (id == ctx.hotGizmoId) {
    return true;
  }
  const DebugRay& ray = ctx.frameInput.pointerRay;
  const DebugVec3 w = c - ray.origin;
  const float t = dot(w, ray.direction), l = dot(w, w);
  return l - t * t <= r * r && (t >= 0 || l <= r * r);
}

inline PackedColor faded(PackedColor color, float f) {
  const float alpha = float(color & 0xFF) / 255.0f * f * 255.0f;
  return (color & 0xFFFFFF00u) | (uint32_t(alpha) & 0xFF);
}

// Invisible when the axis points at the viewer, full from 25 degrees off it.
inline float axisFade(DebugVec3 q, DebugVec3 axis) {
  return std::clamp((1 - std::fabs(dot(viewVector(q), axis))) * 20 - 1, 0.0f, 1.0f);
}

inline void guideLine(DebugVec3 q, DebugVec3 axis, PackedColor color) {
  DebugDrawContext& ctx = context();
  ctx.pushSorting(false);
  ctx.openShape(DebugShapeMode::LineList);
  ctx.addVertex(q - axis * 999.0f, 0.5f * ctx.gizmoLineWidth, color);
  ctx.addVertex(q + axis * 999.0f, 0.5f * ctx.gizmoLineWidth, color);
  ctx.closeShape();
  ctx.popSorting();
}

// The protocol of one handle: dragged while active and Select is held; made active when
// Select goes down while it is hot; made hot when nothing is active and it is hit nearer
// than the hot handle. Answers true when the drag ran.
// The parameter along the line (q, a) of its point nearest the pointer's line.
inline float axisParameter(DebugVec3 q, DebugVec3 a) {
  const DebugRay& ray = context().frameInput.pointerRay;
  const float k = dot(ray.direction, a);
  const DebugVec3 w = ray.origin - q;
  return 1 - k * k < kDebugEpsilon ? dot(a, w) : (dot(a, w) - dot(ray.direction, w) * k) / (1 - k * k);
}

// Whether the pointer ray passes within `radius` of the axis handle from q + 0.2 length a
// to q + length a.
inline bool axisHit(DebugVec3 q, DebugVec3 a, float length, float radius) {
  const DebugRay& ray = context().frameInput.pointerRay;
  float t;
  const DebugVec3 nearest = raySegmentNearest(ray, {q + a * (0.2f * length), q + a * length}, t);
  return radius * radius > lengthSquared(ray.origin + ray.direction * t - nearest);
}

// The columns of the matrix in force, each divided by its length over all four elements.
inline void unitColumns(const DebugMat4& m, DebugVec3 (&axes)[3]) {
  for (int i = 0; i < 3; i++) {
    const DebugVec4 column = columnAt(m, i);
    axes[i] = column.xyz() / length(column);
  }
}

template <typename Drag, typename Grab>
bool handle(DebugId h, bool hit, float depth, Drag&& drag, Grab&& grab) {
  DebugDrawContext& ctx = context();
  if (h == ctx.activeHandleId) {
    if (selectHeld()) {
      drag();
      return true;
    }
    ctx.activeHandleId = 0;
    ctx.activeGizmoId = 0;
    return false;
  }
  if (h == ctx.hotHandleId) {
    if (!hit) {
      ctx.releaseHandles();
    } else if (selectHeld()) {
      ctx.claimActive(h);
      grab();
    }
    return false;
  }
  ctx.claimHot(h, depth, hit);
  return false;
}

}  // namespace Vyre::gizmo_handles
