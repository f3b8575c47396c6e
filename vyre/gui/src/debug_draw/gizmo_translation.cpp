// The translation gizmo: axis arrows, plane squares and a centre handle.
#include "gizmo_handles.h"

namespace Vyre {

namespace {

using namespace gizmo_handles;

DebugVec3 floorToStep(DebugVec3 p, float step) {
  return {std::floor(p.x / step) * step, std::floor(p.y / step) * step, std::floor(p.z / step) * step};
}

DebugVec3 upperTimes(const DebugMat4& m, DebugVec3 v) { return DebugMat3::fromMat4(m) * v; }

void drawTranslationAxis(DebugId h, DebugVec3 q, DebugVec3 a, float length, PackedColor color) {
  DebugDrawContext& ctx = context();
  float f = axisFade(q, a);
  if (h == ctx.activeHandleId) {
    guideLine(q, a, color);
    color = kGizmoGold;
  } else if (h == ctx.hotHandleId) {
    color = kGizmoGold;
    f = 1;
  }
  ctx.stacks.colors.pushBack(faded(color, f));
  ctx.stacks.sizes.pushBack(ctx.gizmoLineWidth);
  drawArrowLine(q + a * (0.2f * length), q + a * length);
  ctx.stacks.sizes.popBack();
  ctx.stacks.colors.popBack();
}

bool dragTranslationAxis(DebugId h, DebugVec3 q, DebugVec3 a, float step, float length, float radius,
                         DebugVec3* position) {
  DebugDrawContext& ctx = context();
  // An axis seen end-on cannot be picked up.
  if (h != ctx.hotHandleId && 1 - std::fabs(dot(viewVector(q), a)) < 0.01f) {
    return false;
  }
  const bool hit = axisHit(q, a, length, radius);
  const float lambda = axisParameter(q, a);
  return handle(
      h, hit, 0.0f,
      [&] {
        DebugVec3 moved = *position + a * lambda - ctx.gizmoDragVector;
        if (step > 0) {
          moved = floorToStep(moved, step);
        }
        *position = moved;
      },
      [&] { ctx.gizmoDragVector = a * lambda; });
}

void drawTranslationPlane(DebugId h, DebugVec3 q, DebugVec3 n, float halfSize, PackedColor color) {
  DebugDrawContext& ctx = context();
  const DebugMat4& top = ctx.stacks.matrices.back();
  const float f = std::clamp(
      std::fabs(dot(viewVector(transformPoint(top, q)), normalized(upperTimes(top, n)))) * 10 - 1, 0.0f, 1.0f);
  ctx.stacks.colors.pushBack(faded(color, f));
  ctx.stacks.alphas.pushBack(h == ctx.hotHandleId ? 0.7f : 0.1f * ctx.stacks.alphas.back());
  const DebugMat4 frame = top * orientFromTo(q, q + n, ctx.frameInput.upAxis);
  ctx.stacks.matrices.pushBack(frame);
  drawQuadSolid({-halfSize, -halfSize, 0}, {halfSize, -halfSize, 0}, {halfSize, halfSize, 0}, {-halfSize, halfSize, 0});
  ctx.stacks.matrices.popBack();
  ctx.stacks.alphas.popBack();
  ctx.stacks.matrices.pushBack(frame);
  drawQuadOutline({-halfSize, halfSize, 0}, {halfSize, halfSize, 0}, {halfSize, -halfSize, 0},
                  {-halfSize, -halfSize, 0});
  ctx.stacks.matrices.popBack();
  ctx.stacks.colors.popBack();
}

bool dragTranslationPlane(DebugId h, DebugVec3 q, DebugVec3 n, float step, float halfSize, DebugVec3* position) {
  DebugDrawContext& ctx = context();
  const DebugRay& ray = ctx.frameInput.pointerRay;
  const float t = (dot(n, q) - dot(n, ray.origin)) / dot(n, ray.direction);
  if (!(t >= 0)) {
    return false;  // the plane is behind the ray, or the ray runs inside it
  }
  const DebugVec3 x = ray.origin + ray.direction * t;
  const bool hit =
      std::fabs(x.x - q.x) <= halfSize && std::fabs(x.y - q.y) <= halfSize && std::fabs(x.z - q.z) <= halfSize;
  return handle(
      h, hit, t,
      [&] {
        DebugVec3 moved = x + ctx.gizmoDragVector;
        if (step > 0) {
          const DebugMat4 basis = orientAlongAxis(n, {0, 1, 0});
          const DebugVec3 bx = columnAt(basis, 0).xyz(), by = columnAt(basis, 1).xyz();
          const DebugVec3 px = bx * dot(moved, bx), py = by * dot(moved, by);
          const float lx = length(px), ly = length(py);
          if (lx >= 1e-7f && ly >= 1e-7f) {
            moved = px / lx * (std::floor(lx / step) * step) + py / ly * (std::floor(ly / step) * step);
          }
        }
        *position = moved;
      },
      [&] { ctx.gizmoDragVector = *position - x; });
}

}  // namespace

bool translationGizmo(DebugId id, DebugVec3* position, bool local) {
  DebugDrawContext& ctx = context();
  const DebugDrawInput& input = ctx.frameInput;
  const DebugVec3 c = *position;
  const float s = ctx.screenToWorldSize(c, ctx.gizmoScreenHeight);
  const float lineWorld = ctx.screenToWorldSize(c, ctx.gizmoLineWidth);
  ctx.stacks.ids.pushBack(id);
  ctx.gizmoId = id;
  const DebugId axisIds[3] = {hashDrawId("axisX"), hashDrawId("axisY"), hashDrawId("axisZ")};
  const DebugId planeIds[3] = {hashDrawId("planeYZ"), hashDrawId("planeXZ"), hashDrawId("planeXY")};
  const DebugId viewPlaneId = hashDrawId("planeV");

  DebugMat4 localFrame = ctx.stacks.matrices.back();
  if (local) {
    for (int i = 0; i < 3; i++) {
      const DebugVec4 column = columnAt(localFrame, i);
      const float norm = length(column);
      replaceColumn(localFrame, i, {column.x / norm, column.y / norm, column.z / norm, column.w / norm});
    }
    ctx.stacks.matrices.pushBack(localFrame);
  }
  DebugVec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  PackedColor colors[3] = {kDebugRed, kDebugGreen, kDebugBlue};
  const float half = 0.5f * s;
  DebugVec3 offsets[3] = {{0, half, half}, {half, 0, half}, {half, half, 0}};
  if (input.flipGizmoAxes) {
    const DebugVec3 u = towardViewer(c);
    for (int i = 0; i < 3; i++) {
      const DebugVec3 tested = local ? columnAt(localFrame, i).xyz() : axes[i];
      if (dot(u, tested) < 0) {
        axes[i] = -axes[i];
        for (DebugVec3& offset : offsets) {
          offset.data()[i] = -offset.data()[i];
        }
      }
    }
  }
  const bool open = gateOpen(id, c, 1.5f * s);
  bool changed = false;
  ctx.pushSorting(true);

  const float planeHalf = s / 4;
  if (local) {
    for (int p = 0; p < 3; p++) {
      drawTranslationPlane(planeIds[p], offsets[p], axes[p], planeHalf, kGizmoGold);
      axes[p] = upperTimes(localFrame, axes[p]);
      if (open) {
        changed |= dragTranslationPlane(planeIds[p], transformPoint(localFrame, offsets[p]), axes[p],
                                        input.translationStep, planeHalf, position);
      }
    }
  } else {
    ctx.stacks.matrices.pushBack(DebugMat4::identity());
    for (int p = 0; p < 3; p++) {
      const DebugVec3 centre = c + offsets[p];
      drawTranslationPlane(planeIds[p], centre, axes[p], planeHalf, kGizmoGold);
      if (open) {
        changed |= dragTranslationPlane(planeIds[p], centre, axes[p], input.translationStep, planeHalf, position);
      }
    }
    ctx.stacks.matrices.popBack();
  }

  ctx.stacks.matrices.pushBack(DebugMat4::identity());
  if (open) {
    // The centre handle keeps the plane it had when the drag began.
    const DebugVec3 startNormal = {ctx.gizmoDragStart.m[0], ctx.gizmoDragStart.m[1], ctx.gizmoDragStart.m[2]};
    const DebugVec3 n = ctx.activeHandleId == viewPlaneId ? startNormal : input.eyeDirection;
    const DebugId activeBefore = ctx.activeHandleId;
    changed |= dragTranslationPlane(viewPlaneId, c, n, input.translationStep, lineWorld, position);
    if (ctx.activeHandleId != activeBefore) {
      ctx.gizmoDragStart.m[0] = n.x;
      ctx.gizmoDragStart.m[1] = n.y;
      ctx.gizmoDragStart.m[2] = n.z;
    }
  }
  // A hot plane square lights the axes it contains.
  static constexpr bool kLit[4][3] = {
      {false, true, true}, {true, false, true}, {true, true, false}, {true, true, true}};
  const DebugId litBy[4] = {planeIds[0], planeIds[1], planeIds[2], viewPlaneId};
  for (int k = 0; k < 4; k++) {
    if (ctx.hotHandleId == litBy[k]) {
      for (int i = 0; i < 3; i++) {
        if (kLit[k][i]) {
          colors[i] = kGizmoGold;
        }
      }
    }
  }
  ctx.openShape(DebugShapeMode::PointList);
  ctx.addVertex(c, 2 * ctx.gizmoLineWidth, ctx.hotHandleId == viewPlaneId ? kGizmoGold : kDebugWhite);
  ctx.closeShape();
  for (int i = 0; i < 3; i++) {
    drawTranslationAxis(axisIds[i], c, axes[i], s, colors[i]);
    if (open) {
      changed |= dragTranslationAxis(axisIds[i], c, axes[i], input.translationStep, s, lineWorld, position);
    }
  }

  ctx.popSorting();
  ctx.stacks.matrices.popBack();
  if (local) {
    ctx.stacks.matrices.popBack();
  }
  ctx.stacks.ids.popBack();
  return changed;
}

}  // namespace Vyre
