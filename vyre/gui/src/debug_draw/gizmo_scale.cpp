// The scale gizmo, and the calls that show the gizmo the context's gizmoKind selects.
#include "gizmo_handles.h"

namespace Vyre {

namespace {

using namespace gizmo_handles;

void drawScaleAxis(DebugId h, DebugVec3 q, DebugVec3 a, float length, PackedColor color) {
  DebugDrawContext& ctx = context();
  float f = axisFade(q, a);
  if (h == ctx.activeHandleId) {
    guideLine(q, a, color);
    color = kGizmoGold;
  } else if (h == ctx.hotHandleId) {
    color = kGizmoGold;
    f = 1;
  }
  const PackedColor shown = faded(color, f);
  ctx.openShape(DebugShapeMode::LineLoop);
  ctx.addVertex(q + a * (0.2f * length), ctx.gizmoLineWidth, shown);
  ctx.addVertex(q + a * length, ctx.gizmoLineWidth, shown);
  ctx.closeShape();
  ctx.openShape(DebugShapeMode::PointList);
  ctx.addVertex(q + a * length, 2 * ctx.gizmoLineWidth, shown);
  ctx.closeShape();
}

bool dragScaleAxis(DebugId h, DebugVec3 q, DebugVec3 a, float step, float length, float radius, float* component) {
  DebugDrawContext& ctx = context();
  const bool hit = axisHit(q, a, length, radius);
  const float lambda = axisParameter(q, a);
  return handle(
      h, hit, 0.0f,
      [&] {
        const DebugVec3 moved = a * lambda - ctx.gizmoDragVector;
        float f = gizmo_handles::lengthOf(moved) / length;
        if (step > 0) {
          f = std::floor(f / step) * step;
        }
        if (dot(a, moved) < 0) {
          f = -f;
        }
        *component = std::max(0.001f, 1 + f) * ctx.gizmoDragScalar;
      },
      [&] {
        ctx.gizmoDragVector = a * lambda;
        ctx.gizmoDragScalar = *component;
      });
}

}  // namespace

bool scaleGizmo(DebugId id, DebugVec3* scale) {
  DebugDrawContext& ctx = context();
  const DebugDrawInput& input = ctx.frameInput;
  const DebugMat4 frame = ctx.stacks.matrices.back();
  const DebugVec3 c = extractTranslation(frame);
  const float s = ctx.screenToWorldSize(c, ctx.gizmoScreenHeight);
  const float lineWorld = ctx.screenToWorldSize(c, ctx.gizmoLineWidth);
  ctx.stacks.ids.pushBack(id);
  ctx.gizmoId = id;
  const DebugId axisIds[3] = {hashDrawId("axisX"), hashDrawId("axisY"), hashDrawId("axisZ")};
  const DebugId uniformId = hashDrawId("uniform");
  DebugVec3 axes[3];
  unitColumns(frame, axes);
  PackedColor colors[3] = {kDebugRed, kDebugGreen, kDebugBlue};
  if (input.flipGizmoAxes) {
    const DebugVec3 u = towardViewer(c);
    for (DebugVec3& axis : axes) {
      if (dot(u, axis) < 0) {
        axis = -axis;
      }
    }
  }
  const bool open = gateOpen(id, c, s);
  bool changed = false;
  ctx.pushSorting(true);
  ctx.stacks.matrices.pushBack(DebugMat4::identity());

  const DebugRay& ray = input.pointerRay;
  if (open) {
    const float rho = ctx.screenToWorldSize(c, 4 * ctx.gizmoLineWidth);
    const float t = dot(c - ray.origin, ray.direction);
    const float delta2 = lengthSquared(c - ray.origin) - t * t;
    const bool hit = t >= 0 && delta2 <= rho * rho;
    const float entry = std::max(0.0f, t - std::sqrt(std::max(rho * rho - delta2, 0.0f)));
    changed |= handle(
        uniformId, hit, lengthSquared(c - input.eyePosition),
        [&] {
          // Measured from the centre, signed by the side of the grab point.
          const DebugVec3 n = normalized(c - input.eyePosition);
          const DebugVec3 h = ray.origin + ray.direction * ((dot(n, c) - dot(n, ray.origin)) / dot(n, ray.direction));
          const DebugVec3 grab = {ctx.gizmoDragStart.m[0], ctx.gizmoDragStart.m[1], ctx.gizmoDragStart.m[2]};
          float f = gizmo_handles::lengthOf(h - c) / s;
          if (dot(grab - c, h - c) < 0) {
            f = -f;
          }
          if (input.scaleStep > 0) {
            f = std::floor(f / input.scaleStep) * input.scaleStep;
          }
          const float factor = std::max(0.0001f, 1 + f);
          *scale = {factor * ctx.gizmoDragVector.x, factor * ctx.gizmoDragVector.y, factor * ctx.gizmoDragVector.z};
        },
        [&] {
          ctx.gizmoDragVector = *scale;
          const DebugVec3 entered = ray.origin + ray.direction * entry;
          ctx.gizmoDragStart.m[0] = entered.x;
          ctx.gizmoDragStart.m[1] = entered.y;
          ctx.gizmoDragStart.m[2] = entered.z;
        });
  }
  const bool uniformLit = ctx.activeHandleId == uniformId || ctx.hotHandleId == uniformId;
  if (uniformLit) {
    for (PackedColor& color : colors) {
      color = kGizmoGold;
    }
    ctx.stacks.colors.pushBack(kGizmoGold);
    ctx.stacks.alphas.pushBack(1);
    ctx.stacks.sizes.pushBack(2);
    drawCircleOutline(c, normalized(c - input.eyePosition), 2 * lineWorld);
    ctx.stacks.sizes.popBack();
    ctx.stacks.alphas.popBack();
    ctx.stacks.colors.popBack();
  }
  ctx.stacks.alphas.pushBack(ctx.hotHandleId == uniformId ? 1.0f : ctx.stacks.alphas.back());
  ctx.openShape(DebugShapeMode::PointList);
  ctx.addVertex(c, 2 * ctx.gizmoLineWidth, uniformLit ? kGizmoGold : kDebugWhite);
  ctx.closeShape();
  ctx.stacks.alphas.popBack();

  for (int i = 0; i < 3; i++) {
    drawScaleAxis(axisIds[i], c, axes[i], s, colors[i]);
    if (open) {
      changed |= dragScaleAxis(axisIds[i], c, axes[i], input.scaleStep, s, lineWorld, scale->data() + i);
    }
  }
  ctx.popSorting();
  ctx.stacks.matrices.popBack();
  ctx.stacks.ids.popBack();
  return changed;
}

bool gizmo(DebugId id, DebugVec3* position, DebugMat3* rotation, DebugVec3* scale) {
  DebugDrawContext& ctx = context();
  const DebugMat3 r = rotation != nullptr ? *rotation : DebugMat3::diagonal(1);
  const DebugVec3 s = scale != nullptr ? *scale : DebugVec3{1, 1, 1};
  const DebugVec3 t = position != nullptr ? *position : DebugVec3{0, 0, 0};
  ctx.stacks.matrices.pushBack(DebugMat4::fromTranslationRotationScale(t, r, s));
  bool changed = false;
  switch (ctx.gizmoKind) {
    case DebugGizmoKind::Translation:
      changed = position != nullptr && translationGizmo(id, position, ctx.gizmoInLocalSpace);
      break;
    case DebugGizmoKind::Rotation:
      changed = rotation != nullptr && rotationGizmo(id, rotation, ctx.gizmoInLocalSpace);
      break;
    case DebugGizmoKind::Scale:
      changed = scale != nullptr && scaleGizmo(id, scale);
      break;
  }
  ctx.stacks.matrices.popBack();
  return changed;
}

bool gizmoMatrix(DebugId id, DebugMat4* transform) {
  DebugDrawContext& ctx = context();
  ctx.stacks.matrices.pushBack(*transform);
  bool changed = false;
  switch (ctx.gizmoKind) {
    case DebugGizmoKind::Translation: {
      DebugVec3 p = extractTranslation(*transform);
      changed = translationGizmo(id, &p, ctx.gizmoInLocalSpace);
      if (changed) {
        replaceTranslation(*transform, p);
      }
      break;
    }
    case DebugGizmoKind::Rotation: {
      DebugMat3 r = DebugMat3::fromMat4(*transform);
      for (int i = 0; i < 3; i++) {
        replaceColumn(r, i, normalized(columnAt(r, i)));
      }
      changed = rotationGizmo(id, &r, ctx.gizmoInLocalSpace);
      if (changed) {
        replaceRotation(*transform, r);
      }
      break;
    }
    case DebugGizmoKind::Scale: {
      DebugVec3 s = extractScale(*transform);
      changed = scaleGizmo(id, &s);
      if (changed) {
        replaceScale(*transform, s);
      }
      break;
    }
  }
  ctx.stacks.matrices.popBack();
  return changed;
}

}  // namespace Vyre
