// The rotation gizmo: three rings about the axes and a ring about the viewing direction.
#include "gizmo_handles.h"

namespace Vyre {

namespace {

using namespace gizmo_handles;

float snapDown(float angle, float step) { return step > 0 ? std::floor(angle / step) * step : angle; }

// The distance along the pointer ray to the plane through c with normal n.
float rayToPlane(DebugVec3 c, DebugVec3 n) {
  const DebugRay& ray = context().frameInput.pointerRay;
  // Solves dot(n, origin + direction * t) = dot(n, c) for t; a negative t means the plane lies
  // behind the ray's origin.
  return (dot(n, c) - dot(n, ray.origin)) / dot(n, ray.direction);
}

// The hit is tested against the ring itself, but the drag is measured in the plane through c
// across the line of sight, so the angle can still be read when the ring is seen edge-on. *angle
// is written only while the drag runs.
bool dragRotationRing(DebugId h, DebugVec3 c, DebugVec3 a, float step, float r, float thickness, float* angle) {
  DebugDrawContext& ctx = context();
  const DebugRay& ray = ctx.frameInput.pointerRay;
  const DebugVec3 v = viewVector(c);
  const float s = std::fabs(dot(v, a));
  bool hit;
  if (s < 0.05f) {
    // Seen almost edge-on: the ring is tested as the line it forms on the screen.
    const DebugVec3 across = cross(a, v) * r;
    float t;
    // Here a and v are almost perpendicular, so across is nearly r long and the segment spans the
    // ring's diameter. A hit lies within half the thickness of it.
    const DebugVec3 nearest = raySegmentNearest(ray, {c - across, c + across}, t);
    hit = thickness * thickness / 4 > lengthSquared(ray.origin + ray.direction * t - nearest);
  } else {
    const float t = rayToPlane(c, a);
    const DebugVec3 x = ray.origin + ray.direction * t;
    // The band widens as the ring tilts, since foreshortening narrows it on the screen: thickness
    // at s = 1, twice that at s = 0.5.
    hit = thickness * (1 + 2 * (1 - s)) > std::fabs(lengthOf(x - c) - r) && t >= 0;
  }
  const float tv = rayToPlane(c, v);
  const DebugVec3 q = ray.origin + ray.direction * tv;
  return handle(
      h, hit, tv,
      [&] {
        const DebugVec3 g = normalized(q - c), b = ctx.gizmoDragVector;
        // acos gives an unsigned angle from 0 to pi, so the side of the cross product along a
        // supplies the sign. The clamp keeps a dot product rounded past 1 from yielding NaN.
        float phi = std::acos(std::clamp(dot(b, g), -1.0f, 1.0f));
        if (dot(cross(b, g), a) < 0) {
          phi = -phi;
        }
        *angle = snapDown(phi + ctx.gizmoDragScalar, step);
      },
      [&] {
        ctx.gizmoDragVector = normalized(q - c);
        // The start is snapped so that the difference from it is a whole number of steps. With
        // step 0.5 a start of 0.7 is kept as 0.5; a pointer turn of 0.6 gives 1.1, snapped to 1.0,
        // and the caller's subtraction leaves 0.5.
        ctx.gizmoDragScalar = snapDown(*angle, ctx.frameInput.rotationStep);
      });
}

void drawRotationRing(DebugId h, DebugVec3 c, DebugVec3 a, float r, PackedColor color, float minimumAlpha) {
  DebugDrawContext& ctx = context();
  const DebugDrawInput& input = ctx.frameInput;
  const DebugVec3 v = viewVector(c);
  const float s = std::fabs(dot(v, a));
  if (h == ctx.activeHandleId) {
    const float t = rayToPlane(c, a);
    if (t >= 0) {
      const DebugVec3 g = normalized(input.pointerRay.origin + input.pointerRay.direction * t - c);
      // The guide line fades only when the axis nearly meets the line of sight: full up to s =
      // 0.99, about half at s = 0.995.
      ctx.stacks.alphas.pushBack(std::max(std::clamp(100.0001f * (1 - s), 0.0f, 1.0f), minimumAlpha));
      guideLine(c, a, color);
      ctx.stacks.alphas.popBack();
      ctx.stacks.colors.pushBack(kGizmoGold);
      ctx.stacks.sizes.pushBack(ctx.gizmoLineWidth);
      drawArrowLine(c, c + g * r);
      ctx.stacks.sizes.popBack();
      ctx.stacks.colors.popBack();
      ctx.openShape(DebugShapeMode::PointList);
      ctx.addVertex(c, 2 * ctx.gizmoLineWidth, kGizmoGold);
      ctx.closeShape();
    }
    color = kGizmoGold;
  } else if (h == ctx.hotHandleId) {
    color = kGizmoGold;
  }
  // A ring seen face-on has no clear far half, so its fade rises from 0.1 to 1 as s goes from
  // about 0.91 to 1. The dragged ring is not faded at all.
  const float backFade =
      h == ctx.activeHandleId ? 1.0f : std::max(0.1f, std::clamp(9.999998f * s - 8.999998f, 0.0f, 1.0f));
  ctx.stacks.colors.pushBack(color);
  ctx.stacks.sizes.pushBack(ctx.gizmoLineWidth);
  ctx.stacks.matrices.pushBack(ctx.stacks.matrices.back() * orientFromTo(c, c + a, input.upAxis));
  const int32_t n = ctx.detailForSize(c, r, 32, 128);
  ctx.openShape(DebugShapeMode::LineLoop);
  for (int32_t i = 0; i < n; i++) {
    const float turn = float(i) / float(n) * kDebugTwoPi;
    ctx.addVertex({r * std::cos(turn), r * std::sin(turn), 0}, ctx.stacks.sizes.back(), ctx.stacks.colors.back());
    // The half of the ring nearer the viewer in full, the far half faded to backFade.
    DebugVertex& stored = ctx.currentVertexList().back();
    // The point passed to addVertex lies around the local origin, so the comparison with c needs
    // the position as stored.
    const DebugVec3 p = {stored.positionSize[0], stored.positionSize[1], stored.positionSize[2]};
    const float k = std::clamp(10 * dot(normalized(c - p), input.eyeDirection) - 1, 0.0f, 1.0f);
    const float alpha = std::max({k, backFade, minimumAlpha}) * (float(stored.color & 0xFF) / 255.0f) * 255.0f;
    stored.color = (stored.color & 0xFFFFFF00u) | (uint32_t(alpha) & 0xFF);
  }
  ctx.closeShape();
  ctx.stacks.matrices.popBack();
  ctx.stacks.sizes.popBack();
  ctx.stacks.colors.popBack();
}

}  // namespace

bool rotationGizmo(DebugId id, DebugMat3* rotation, bool local) {
  DebugDrawContext& ctx = context();
  const DebugDrawInput& input = ctx.frameInput;
  const DebugMat4 frame = ctx.stacks.matrices.back();
  const DebugVec3 c = extractTranslation(frame);
  const float s = ctx.screenToWorldSize(c, ctx.gizmoScreenHeight);
  const float lineWorld = ctx.screenToWorldSize(c, ctx.gizmoLineWidth);
  ctx.stacks.ids.pushBack(id);
  ctx.gizmoId = id;
  const DebugId activeBefore = ctx.activeHandleId;
  const DebugId ringIds[3] = {hashDrawId("axisX"), hashDrawId("axisY"), hashDrawId("axisZ")};
  const DebugId viewRingId = hashDrawId("axisV");
  // These angles only seed the drag: the start value kept at the grab is subtracted again, so the
  // turn depends on the pointer alone.
  const DebugVec3 euler = eulerFromRotation(*rotation);
  float angles[3] = {euler.x, euler.y, euler.z};
  DebugVec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  if (local) {
    for (int i = 0; i < 3; i++) {
      const DebugMat3& start = ctx.gizmoDragStart;
      // The dragged ring keeps the axis it had at the grab, matching the start rotation that the
      // turn is applied to; the other rings follow the current frame.
      axes[i] = ctx.activeHandleId == ringIds[i] ? normalized(columnAt(start, i))
                                                 : normalized(columnAt(DebugMat3::fromMat4(frame), i));
    }
  }
  const PackedColor colors[3] = {kDebugRed, kDebugGreen, kDebugBlue};
  const bool open = gateOpen(id, c, s);
  bool changed = false;
  ctx.stacks.matrices.pushBack(DebugMat4::identity());
  auto otherRingActive = [&](DebugId self) {
    for (const DebugId ring : {ringIds[0], ringIds[1], ringIds[2], viewRingId}) {
      if (ring != self && ring == ctx.activeHandleId) {
        return true;
      }
    }
    return false;
  };
  for (int k = 0; k < 3; k++) {
    if (otherRingActive(ringIds[k])) {
      continue;
    }
    drawRotationRing(ringIds[k], c, axes[k], 0.9f * s, colors[k], 0);
    // The ring is drawn before it is tested, so a change of hot or active handle made here shows
    // in its colour on the next call.
    if (open && dragRotationRing(ringIds[k], c, axes[k], input.rotationStep, 0.9f * s, lineWorld, &angles[k])) {
      *rotation = rotationAboutAxis(axes[k], angles[k] - ctx.gizmoDragScalar) * ctx.gizmoDragStart;
      changed = true;
    }
  }
  const bool axisRingActive =
      ctx.activeHandleId == ringIds[0] || ctx.activeHandleId == ringIds[1] || ctx.activeHandleId == ringIds[2];
  if (!axisRingActive) {
    const DebugVec3 a = input.eyeDirection;
    // Starting from 0 makes the stored start 0 as well, so theta is the turn itself and nothing is
    // subtracted.
    float theta = 0;
    if (open && dragRotationRing(viewRingId, c, a, input.rotationStep, s, lineWorld, &theta)) {
      *rotation = rotationAboutAxis(a, theta) * ctx.gizmoDragStart;
      changed = true;
    }
    drawRotationRing(viewRingId, c, a, s, ctx.activeHandleId == viewRingId ? kGizmoGold : kDebugWhite, 1);
  }
  ctx.stacks.matrices.popBack();
  // The call that grabs a ring does not yet run its drag, so *rotation is still unturned here. A
  // release also stores it, and the next grab overwrites that.
  if (ctx.activeHandleId != activeBefore) {
    ctx.gizmoDragStart = *rotation;  // the rotation as it was when the drag began
  }
  ctx.stacks.ids.popBack();
  return changed;
}

}  // namespace Vyre
