// The rotation and scale gizmos and the dispatching calls, driven frame by frame with a
// pointer ray and the Select key, against turns and factors computed here.
#include <cmath>

#include "debug_draw_test_support.h"
#include "vyre/gui/debug_gizmos.h"

using namespace Vyre;
using Vyre::debugdrawtest::DebugDrawTest;

namespace {

// Rows of a turn about Z by `angle`, times `m`, in double.
DebugMat3 turnedAboutZ(const DebugMat3& m, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double rows[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
  DebugMat3 result;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      double sum = 0;
      for (int k = 0; k < 3; k++) {
        sum += rows[i][k] * m.at(k, j);
      }
      result.at(i, j) = float(sum);
    }
  }
  return result;
}

void expectMatrixNear(const DebugMat3& a, const DebugMat3& b, float tolerance) {
  for (int k = 0; k < 9; k++) {
    EXPECT_NEAR(a.m[k], b.m[k], tolerance) << "element " << k;
  }
}

class GizmoTest : public DebugDrawTest {
 protected:
  void SetUp() override {
    DebugDrawTest::SetUp();
    DebugDrawInput& input = context->frameInput;
    input.eyePosition = {0, 0, 10};
    input.eyeDirection = {0, 0, -1};
    input.viewportExtent = {100, 100};
    input.projectionScale = 1;  // S = 64 / 100 * 10 = 6.4 at the origin
  }
  void aim(DebugVec3 target, bool select) {
    DebugDrawInput& input = context->frameInput;
    input.pointerRay = {input.eyePosition, normalized(target - input.eyePosition)};
    input.pressedKeys[uint32_t(DebugKey::Select)] = select;
    context->startFrame();
  }
  bool rotationFrame(DebugVec3 target, bool select, DebugMat3* r) {
    aim(target, select);
    const bool changed = gizmo(5, nullptr, r, nullptr);
    context->finishFrame();
    return changed;
  }
  bool scaleFrame(DebugVec3 target, bool select, DebugVec3* s) {
    aim(target, select);
    const bool changed = scaleGizmo(6, s);
    context->finishFrame();
    return changed;
  }
  static constexpr float kS = 6.4f;
};

}  // namespace

// Points of the Z ring's circle, away from the lines the X and Y rings form edge-on.
DebugVec3 onZRing(float angle) {
  const float ring = 0.9f * 6.4f;
  return {ring * std::cos(angle), ring * std::sin(angle), 0};
}

TEST_F(GizmoTest, RingDraggedAQuarterTurnTurnsAfterTheGrabbedRotation) {
  context->gizmoKind = DebugGizmoKind::Rotation;
  const DebugMat3 start = rotationAboutAxis({1, 0, 0}, 0.3f);
  DebugMat3 r = start;
  const float base = kDebugPi / 4;
  EXPECT_FALSE(rotationFrame(onZRing(base), false, &r));
  EXPECT_NE(context->hotHandleId, 0u);
  EXPECT_FALSE(rotationFrame(onZRing(base), true, &r));
  EXPECT_TRUE(rotationFrame(onZRing(base + kDebugHalfPi), true, &r));  // a quarter turn counter-clockwise
  expectMatrixNear(r, turnedAboutZ(start, kDebugHalfPi), 1e-4f);
  EXPECT_TRUE(rotationFrame(onZRing(base + 2.5f), true, &r));
  expectMatrixNear(r, turnedAboutZ(start, 2.5), 1e-4f);
  // Released and grabbed again: the next turn starts from the new rotation.
  const DebugMat3 turned = r;
  rotationFrame(onZRing(base), false, &r);
  rotationFrame(onZRing(base), true, &r);
  EXPECT_TRUE(rotationFrame(onZRing(base - kDebugHalfPi), true, &r));
  expectMatrixNear(r, turnedAboutZ(turned, -kDebugHalfPi), 1e-4f);
}

TEST_F(GizmoTest, RotationStepPutsTheRingAngleOnItsMultiples) {
  context->gizmoKind = DebugGizmoKind::Rotation;
  context->frameInput.rotationStep = kDebugHalfPi;
  const DebugMat3 start = rotationAboutAxis({0, 0, 1}, 0.3f);  // its Z angle 0.3 rounds down to 0
  DebugMat3 r = start;
  const float base = kDebugPi / 4;
  rotationFrame(onZRing(base), false, &r);
  rotationFrame(onZRing(base), true, &r);
  rotationFrame(onZRing(base + 0.2f), true, &r);
  expectMatrixNear(r, start, 1e-6f);  // 0.2 rounds down to no turn
  rotationFrame(onZRing(base + 1.7f), true, &r);
  expectMatrixNear(r, turnedAboutZ(start, kDebugHalfPi), 1e-4f);
}

TEST_F(GizmoTest, ScaleAxisFactorFollowsTheDragInGizmoLengths) {
  struct Case {
    const char* name;
    float step, pointerX;
    double factor;  // of the component at the grab, written out from the gizmo length 6.4
  };
  const Case cases[] = {
      {"one length outward doubles", 0, 3 + kS, 2.0},
      {"half a length inward halves", 0, 3 - kS / 2, 0.5},
      {"past the centre stops at a thousandth", 0, -40, 0.001},
      {"a step of 0.25 rounds 0.6 lengths down to 0.5", 0.25f, 3 + 0.6f * kS, 1.5},
  };
  for (const Case& c : cases) {
    context->releaseHandles();
    context->frameInput.scaleStep = c.step;
    DebugVec3 s = {2, 3, 4};
    scaleFrame({3, 0, 0}, false, &s);
    scaleFrame({3, 0, 0}, true, &s);
    ASSERT_NE(context->activeHandleId, 0u) << c.name;
    EXPECT_TRUE(scaleFrame({c.pointerX, 0, 0}, true, &s)) << c.name;
    EXPECT_NEAR(s.x, 2 * c.factor, 2e-4) << c.name;
    EXPECT_EQ(s.y, 3.0f) << c.name;
    EXPECT_EQ(s.z, 4.0f) << c.name;
    scaleFrame({c.pointerX, 0, 0}, false, &s);
  }
}

TEST_F(GizmoTest, UniformHandleScalesFromTheCentre) {
  // Seen from above the Z axis, which would otherwise cover the centre handle, at the
  // same distance of 10 (so the gizmo is still 6.4 long); X lies in the plane facing the eye.
  context->frameInput.eyePosition = {0, -6, 8};
  context->frameInput.eyeDirection = {0, 0.6f, -0.8f};
  DebugVec3 s = {1, 2, 3};
  scaleFrame({0.2f, 0, 0}, false, &s);  // inside the handle, off its centre
  scaleFrame({0.2f, 0, 0}, true, &s);
  ASSERT_NE(context->activeHandleId, 0u);
  // The pointer 3.2 from the centre in the plane facing the eye: 1 + 3.2 / 6.4.
  EXPECT_TRUE(scaleFrame({3.2f, 0, 0}, true, &s));
  EXPECT_NEAR(s.x, 1.5f, 1e-4f);
  EXPECT_NEAR(s.y, 3.0f, 1e-4f);
  EXPECT_NEAR(s.z, 4.5f, 1e-4f);
  // On the other side of the centre from the grab, the factor shrinks.
  EXPECT_TRUE(scaleFrame({-3.2f, 0, 0}, true, &s));
  EXPECT_NEAR(s.x, 0.5f, 1e-4f);
}

TEST_F(GizmoTest, DispatchFollowsTheGizmoKind) {
  context->gizmoKind = DebugGizmoKind::Rotation;
  DebugVec3 p = {0, 0, 0};
  aim({0, 0, 0}, false);
  EXPECT_FALSE(gizmo(1, &p, nullptr, nullptr));
  context->finishFrame();
  EXPECT_TRUE(context->drawBatches.empty()) << "no rotation given: nothing drawn";

  // A transform turned in rotation mode keeps its column lengths.
  const DebugMat3 start = rotationAboutAxis({1, 0, 0}, 0.3f);
  DebugMat4 t = DebugMat4::fromTranslationRotationScale({0, 0, 0}, start, {2, 3, 4});
  for (const DebugVec3 target : {onZRing(kDebugPi / 4), onZRing(kDebugPi / 4), onZRing(3 * kDebugPi / 4)}) {
    aim(target, context->hotHandleId != 0);
    gizmoMatrix(2, &t);
    context->finishFrame();
  }
  const DebugVec3 lengths = extractScale(t);
  EXPECT_NEAR(lengths.x, 2, 1e-4f);
  EXPECT_NEAR(lengths.y, 3, 1e-4f);
  EXPECT_NEAR(lengths.z, 4, 1e-4f);
  expectMatrixNear(extractRotation(t), turnedAboutZ(start, kDebugHalfPi), 1e-4f);
}
