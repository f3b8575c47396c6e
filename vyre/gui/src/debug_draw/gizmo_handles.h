// What the gizmos share: the measures of one call, the view vectors, the gate, the axis
// fade, the guide line and the handle protocol.
#pragma once

#include <algorithm>
#include <cmath>

#include "vyre/gui/debug_draw.h"
#include "vyre/gui/debug_draw_shapes.h"
#include "vyre/gui/debug_gizmos.h"

namespace Vyre::gizmo {

inline DebugDrawContext& context() { return *currentDebugDrawContext; }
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

}  // namespace Vyre::gizmo
