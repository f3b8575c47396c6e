// The scale gizmo, and the calls that show the gizmo the context's gizmoKind selects.
#include "gizmo_handles.h"

namespace Vyre {

namespace {

using namespace gizmo_handles;

// The line starts at 0.2 of the length, the same span axisHit tests, which leaves the centre to
// the uniform handle. The guide line takes the axis colour because it is drawn before the switch
// to gold.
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
  // Depth 0 ranks an axis ahead of the uniform handle, which passes its squared distance from the
  // eye.
  return handle(
      h, hit, 0.0f,
      [&] {
        // The movement is measured from the grab, not from the last call, so the factor does not
        // compound while the drag runs.
        const DebugVec3 moved = a * lambda - ctx.gizmoDragVector;
        float f = gizmo_handles::lengthOf(moved) / length;
        // Snapping comes before the sign, so it rounds toward no change in both directions. With
        // length 2, step 0.25 and a pull of -0.7, f goes from 0.35 to 0.25 to -0.25, and a start
        // of 4 becomes 3. The lower bound of 0.001 keeps a pull through the centre from zeroing or
        // mirroring the component.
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

// The measures of one scale gizmo call.
struct ScaleCall {
  DebugVec3 centre;
  float size;       // the axes' length in world units
  float lineWorld;  // the line width in world units, the pick radius of the axes
};

// The frame's unit axes; with flipGizmoAxes those pointing away from the viewer are turned
// round.
void placeScaleAxes(const DebugMat4& frame, DebugVec3 centre, bool flip, DebugVec3 (&axes)[3]) {
  // The frame may carry the very scale being edited; unit columns keep the axes' length on screen
  // independent of it.
  unitColumns(frame, axes);
  if (!flip) {
    return;
  }
  const DebugVec3 u = towardViewer(centre);
  for (int i = 0; i < 3; i++) {
    // Drawing and dragging both take the turned axis, so pulling a handle outward still enlarges
    // the component.
    if (dot(u, axes[i]) < 0) {
      axes[i] = -axes[i];
    }
  }
}

// The uniform handle: a ball around the centre, dragged in the plane facing the viewer;
// the factor is measured from the centre, signed by the side of the grab point.
bool dragUniformScale(const ScaleCall& call, DebugId uniformId, DebugVec3* scale) {
  DebugDrawContext& ctx = context();
  const DebugDrawInput& input = ctx.frameInput;
  const DebugRay& ray = input.pointerRay;
  const DebugVec3 c = call.centre;
  const float rho = ctx.screenToWorldSize(c, 4 * ctx.gizmoLineWidth);
  const float t = dot(c - ray.origin, ray.direction);
  // By Pythagoras this is the squared distance from the centre to the pointer's line. For a ray
  // from the origin along z and a centre at (3, 0, 10), t is 10 and delta2 is 109 - 100 = 9; with
  // rho = 5 the ball is entered at 10 - 4 = 6.
  const float delta2 = lengthSquared(c - ray.origin) - t * t;
  const bool hit = t >= 0 && delta2 <= rho * rho;
  // The inner max keeps the root real when the ray misses; the outer one starts at the ray's
  // origin when that is already inside the ball.
  const float entry = std::max(0.0f, t - std::sqrt(std::max(rho * rho - delta2, 0.0f)));
  return handle(
      uniformId, hit, lengthSquared(c - input.eyePosition),
      [&] {
        const DebugVec3 n = normalized(c - input.eyePosition);
        const DebugVec3 h = ray.origin + ray.direction * ((dot(n, c) - dot(n, ray.origin)) / dot(n, ray.direction));
        // The first three elements of gizmoDragStart serve as plain storage for the grab point
        // here, not as part of a rotation.
        const DebugVec3 grab = {ctx.gizmoDragStart.m[0], ctx.gizmoDragStart.m[1], ctx.gizmoDragStart.m[2]};
        float f = gizmo_handles::lengthOf(h - c) / call.size;
        // With size 2, a pointer 1 unit from the centre gives a factor of 1.5 on the grab point's
        // side and 0.5 on the other.
        if (dot(grab - c, h - c) < 0) {
          f = -f;
        }
        // The sign is already applied, so this rounds toward shrinking: with step 0.5, -0.25
        // becomes -0.5.
        if (input.scaleStep > 0) {
          f = std::floor(f / input.scaleStep) * input.scaleStep;
        }
        const float factor = std::max(0.0001f, 1 + f);
        *scale = {factor * ctx.gizmoDragVector.x, factor * ctx.gizmoDragVector.y, factor * ctx.gizmoDragVector.z};
      },
      [&] {
        // The whole starting scale is kept and multiplied by one factor, which preserves the
        // ratios between the components.
        ctx.gizmoDragVector = *scale;
        const DebugVec3 entered = ray.origin + ray.direction * entry;
        ctx.gizmoDragStart.m[0] = entered.x;
        ctx.gizmoDragStart.m[1] = entered.y;
        ctx.gizmoDragStart.m[2] = entered.z;
      });
}

// The centre point; while the uniform handle is hot or active it is gold, ringed, and
// lights the three axes.
void drawUniformHandle(const ScaleCall& call, DebugId uniformId, PackedColor colors[3]) {
  DebugDrawContext& ctx = context();
  const DebugVec3 c = call.centre;
  const bool uniformLit = ctx.activeHandleId == uniformId || ctx.hotHandleId == uniformId;
  if (uniformLit) {
    // This overwrites the caller's colours, so the axes must be drawn after this call to light up.
    for (int i = 0; i < 3; i++) {
      colors[i] = kGizmoGold;
    }
    ctx.stacks.colors.pushBack(kGizmoGold);
    ctx.stacks.alphas.pushBack(1);
    ctx.stacks.sizes.pushBack(2);
    drawCircleOutline(c, normalized(c - ctx.frameInput.eyePosition), 2 * call.lineWorld);
    ctx.stacks.sizes.popBack();
    ctx.stacks.alphas.popBack();
    ctx.stacks.colors.popBack();
  }
  // When the handle is not hot the current top is pushed again, so the pop below stays balanced in
  // both cases.
  ctx.stacks.alphas.pushBack(ctx.hotHandleId == uniformId ? 1.0f : ctx.stacks.alphas.back());
  ctx.openShape(DebugShapeMode::PointList);
  ctx.addVertex(c, 2 * ctx.gizmoLineWidth, uniformLit ? kGizmoGold : kDebugWhite);
  ctx.closeShape();
  ctx.stacks.alphas.popBack();
}

}  // namespace

bool scaleGizmo(DebugId id, DebugVec3* scale) {
  DebugDrawContext& ctx = context();
  const DebugDrawInput& input = ctx.frameInput;
  const DebugMat4 frame = ctx.stacks.matrices.back();
  ScaleCall call{};
  call.centre = extractTranslation(frame);
  call.size = ctx.screenToWorldSize(call.centre, ctx.gizmoScreenHeight);
  call.lineWorld = ctx.screenToWorldSize(call.centre, ctx.gizmoLineWidth);
  // The id goes on the stack before the handle names are hashed, which keeps the handles of
  // different gizmos apart.
  ctx.stacks.ids.pushBack(id);
  ctx.gizmoId = id;
  const DebugId axisIds[3] = {hashDrawId("axisX"), hashDrawId("axisY"), hashDrawId("axisZ")};
  const DebugId uniformId = hashDrawId("uniform");
  DebugVec3 axes[3];
  placeScaleAxes(frame, call.centre, input.flipGizmoAxes, axes);
  const bool open = gateOpen(id, call.centre, call.size);
  bool changed = false;
  ctx.pushSorting(true);
  // The centre and axes are already in world space, so the caller's matrix must not be applied to
  // them again.
  ctx.stacks.matrices.pushBack(DebugMat4::identity());

  // A closed gate skips only the handle tests; the gizmo is still drawn.
  if (open) {
    changed |= dragUniformScale(call, uniformId, scale);
  }
  PackedColor colors[3] = {kDebugRed, kDebugGreen, kDebugBlue};
  drawUniformHandle(call, uniformId, colors);
  for (int i = 0; i < 3; i++) {
    drawScaleAxis(axisIds[i], call.centre, axes[i], call.size, colors[i]);
    if (open) {
      changed |= dragScaleAxis(axisIds[i], call.centre, axes[i], input.scaleStep, call.size, call.lineWorld,
                               scale->data() + i);
    }
  }
  ctx.popSorting();
  ctx.stacks.matrices.popBack();
  ctx.stacks.ids.popBack();
  return changed;
}

// A null part is replaced by its neutral value when the frame is built. If the part that gizmoKind
// selects is null, nothing is drawn and the answer is false.
bool gizmo(DebugId id, DebugVec3* position, DebugMat3* rotation, DebugVec3* scale) {
  DebugDrawContext& ctx = context();
  const DebugMat3 r = rotation != nullptr ? *rotation : DebugMat3::diagonal(1);
  const DebugVec3 s = scale != nullptr ? *scale : DebugVec3{1, 1, 1};
  const DebugVec3 t = position != nullptr ? *position : DebugVec3{0, 0, 0};
  // The gizmos read from the top of this stack, the rotation and scale gizmos taking their centre
  // from it too, so the frame must be pushed before the switch.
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

// Takes out only the part that gizmoKind selects and writes it back only after a change, so an
// idle call leaves the matrix exactly as it was rather than rebuilt with rounding.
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
        // The upper part of the matrix mixes rotation with scale. Dividing out the column lengths
        // gives the rotation gizmo a pure rotation for its Euler angles and its drag start.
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
