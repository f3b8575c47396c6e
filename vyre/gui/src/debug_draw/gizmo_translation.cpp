// The translation gizmo: axis arrows, plane squares and a centre handle.
#include <iterator>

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

// The measures and the frame of one translation gizmo call.
struct TranslationCall {
  DebugVec3 centre;
  float size;       // the arrows' length in world units
  float lineWorld;  // the line width in world units, the pick radius of the handles
  float step;
  bool local;
  DebugMat4 localFrame;  // the frame with unit axes, when local
  DebugVec3 axes[3];
  DebugVec3 offsets[3];  // the plane squares' centres, from the gizmo's centre
  bool open;
};

// The ids of the gizmo's handles, hashed under the gizmo's own id.
struct TranslationHandleIds {
  DebugId axes[3];
  DebugId planes[3];  // YZ, XZ, XY: each named by the axes it contains
  DebugId viewPlane;  // the centre handle, dragged in the plane facing the viewer
};

TranslationHandleIds hashTranslationHandles() {
  return {{hashDrawId("axisX"), hashDrawId("axisY"), hashDrawId("axisZ")},
          {hashDrawId("planeYZ"), hashDrawId("planeXZ"), hashDrawId("planeXY")},
          hashDrawId("planeV")};
}

// The frame with its three axis columns scaled to unit length.
DebugMat4 unitAxesFrame(DebugMat4 frame) {
  for (int i = 0; i < 3; i++) {
    const DebugVec4 column = columnAt(frame, i);
    const float norm = length(column);
    replaceColumn(frame, i, {column.x / norm, column.y / norm, column.z / norm, column.w / norm});
  }
  return frame;
}

// The unit axes and the plane squares' offsets; with flipGizmoAxes each axis pointing away
// from the viewer is turned round and the squares move to its other side with it.
void placeAxesAndPlanes(TranslationCall& call, bool flip) {
  const float half = 0.5f * call.size;
  const DebugVec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const DebugVec3 offsets[3] = {{0, half, half}, {half, 0, half}, {half, half, 0}};
  std::copy(std::begin(axes), std::end(axes), call.axes);
  std::copy(std::begin(offsets), std::end(offsets), call.offsets);
  if (!flip) {
    return;
  }
  const DebugVec3 u = towardViewer(call.centre);
  for (int i = 0; i < 3; i++) {
    const DebugVec3 tested = call.local ? columnAt(call.localFrame, i).xyz() : call.axes[i];
    if (dot(u, tested) < 0) {
      call.axes[i] = -call.axes[i];
      for (DebugVec3& offset : call.offsets) {
        offset.data()[i] = -offset.data()[i];
      }
    }
  }
}

// The plane squares in the local frame; the axes are carried into world space on the way.
bool localPlanes(TranslationCall& call, const TranslationHandleIds& ids, DebugVec3* position) {
  const float planeHalf = call.size / 4;
  bool changed = false;
  for (int p = 0; p < 3; p++) {
    drawTranslationPlane(ids.planes[p], call.offsets[p], call.axes[p], planeHalf, kGizmoGold);
    call.axes[p] = upperTimes(call.localFrame, call.axes[p]);
    if (call.open) {
      changed |= dragTranslationPlane(ids.planes[p], transformPoint(call.localFrame, call.offsets[p]), call.axes[p],
                                      call.step, planeHalf, position);
    }
  }
  return changed;
}

// The plane squares in world space, around the centre.
bool worldPlanes(const TranslationCall& call, const TranslationHandleIds& ids, DebugVec3* position) {
  DebugDrawContext& ctx = context();
  const float planeHalf = call.size / 4;
  bool changed = false;
  ctx.stacks.matrices.pushBack(DebugMat4::identity());
  for (int p = 0; p < 3; p++) {
    const DebugVec3 centre = call.centre + call.offsets[p];
    drawTranslationPlane(ids.planes[p], centre, call.axes[p], planeHalf, kGizmoGold);
    if (call.open) {
      changed |= dragTranslationPlane(ids.planes[p], centre, call.axes[p], call.step, planeHalf, position);
    }
  }
  ctx.stacks.matrices.popBack();
  return changed;
}

// The centre handle, dragged in the plane facing the viewer; it keeps the plane it had when
// the drag began.
bool dragViewPlane(const TranslationCall& call, DebugId viewPlaneId, DebugVec3* position) {
  DebugDrawContext& ctx = context();
  const DebugVec3 startNormal = {ctx.gizmoDragStart.m[0], ctx.gizmoDragStart.m[1], ctx.gizmoDragStart.m[2]};
  const DebugVec3 n = ctx.activeHandleId == viewPlaneId ? startNormal : ctx.frameInput.eyeDirection;
  const DebugId activeBefore = ctx.activeHandleId;
  const bool changed = dragTranslationPlane(viewPlaneId, call.centre, n, call.step, call.lineWorld, position);
  if (ctx.activeHandleId != activeBefore) {
    ctx.gizmoDragStart.m[0] = n.x;
    ctx.gizmoDragStart.m[1] = n.y;
    ctx.gizmoDragStart.m[2] = n.z;
  }
  return changed;
}

// A hot plane square lights the axes it contains; the hot centre handle lights all three.
void lightAxesOfHotPlane(const TranslationHandleIds& ids, PackedColor colors[3]) {
  static constexpr bool kLit[4][3] = {
      {false, true, true}, {true, false, true}, {true, true, false}, {true, true, true}};
  const DebugId hot = context().hotHandleId;
  const DebugId litBy[4] = {ids.planes[0], ids.planes[1], ids.planes[2], ids.viewPlane};
  for (int k = 0; k < 4; k++) {
    if (hot == litBy[k]) {
      for (int i = 0; i < 3; i++) {
        if (kLit[k][i]) {
          colors[i] = kGizmoGold;
        }
      }
    }
  }
}

// The centre point, then the three arrows.
bool drawAndDragAxes(const TranslationCall& call, const TranslationHandleIds& ids, const PackedColor colors[3],
                     DebugVec3* position) {
  DebugDrawContext& ctx = context();
  ctx.openShape(DebugShapeMode::PointList);
  ctx.addVertex(call.centre, 2 * ctx.gizmoLineWidth, ctx.hotHandleId == ids.viewPlane ? kGizmoGold : kDebugWhite);
  ctx.closeShape();
  bool changed = false;
  for (int i = 0; i < 3; i++) {
    drawTranslationAxis(ids.axes[i], call.centre, call.axes[i], call.size, colors[i]);
    if (call.open) {
      changed |=
          dragTranslationAxis(ids.axes[i], call.centre, call.axes[i], call.step, call.size, call.lineWorld, position);
    }
  }
  return changed;
}

}  // namespace

bool translationGizmo(DebugId id, DebugVec3* position, bool local) {
  DebugDrawContext& ctx = context();
  TranslationCall call{};
  call.centre = *position;
  call.size = ctx.screenToWorldSize(call.centre, ctx.gizmoScreenHeight);
  call.lineWorld = ctx.screenToWorldSize(call.centre, ctx.gizmoLineWidth);
  call.step = ctx.frameInput.translationStep;
  call.local = local;
  ctx.stacks.ids.pushBack(id);
  ctx.gizmoId = id;
  const TranslationHandleIds ids = hashTranslationHandles();
  if (local) {
    call.localFrame = unitAxesFrame(ctx.stacks.matrices.back());
    ctx.stacks.matrices.pushBack(call.localFrame);
  }
  placeAxesAndPlanes(call, ctx.frameInput.flipGizmoAxes);
  call.open = gateOpen(id, call.centre, 1.5f * call.size);
  ctx.pushSorting(true);

  bool changed = local ? localPlanes(call, ids, position) : worldPlanes(call, ids, position);
  ctx.stacks.matrices.pushBack(DebugMat4::identity());
  if (call.open) {
    changed |= dragViewPlane(call, ids.viewPlane, position);
  }
  PackedColor colors[3] = {kDebugRed, kDebugGreen, kDebugBlue};
  lightAxesOfHotPlane(ids, colors);
  changed |= drawAndDragAxes(call, ids, colors, position);

  ctx.popSorting();
  ctx.stacks.matrices.popBack();
  if (local) {
    ctx.stacks.matrices.popBack();
  }
  ctx.stacks.ids.popBack();
  return changed;
}

}  // namespace Vyre
