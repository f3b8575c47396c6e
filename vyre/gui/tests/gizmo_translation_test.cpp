// The translation gizmo driven frame by frame with a pointer ray and the Select key; the
// positions it produces are compared with closest points and plane hits computed here in
// double precision.
#include <array>
#include <cmath>

#include "debug_draw_test_support.h"
#include "vyre/gui/debug_gizmos.h"

using namespace Vyre;
using Vyre::debugdrawtest::DebugDrawTest;

namespace {

using Vec = std::array<double, 3>;

double dot3(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The parameter along the line p + s a (a unit) of its point nearest the line o + t d,
// from the normal equations of the two lines.
double nearestOnLine(const Vec& p, const Vec& a, const Vec& o, const Vec& d) {
  const Vec w = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
  const double aa = dot3(a, a), ad = dot3(a, d), dd = dot3(d, d), aw = dot3(a, w), dw = dot3(d, w);
  // Minimise |p + s a - o - t d|^2: [aa -ad; ad -dd] (s, t) = (-aw, -dw).
  const double det = -aa * dd + ad * ad;
  return (-aw * -dd - -ad * -dw) / det;
}

class TranslationGizmoTest : public DebugDrawTest {
 protected:
  void SetUp() override {
    DebugDrawTest::SetUp();
    DebugDrawInput& input = context->frameInput;
    input.eyePosition = {0, 0, 10};
    input.eyeDirection = {0, 0, -1};
    input.viewportExtent = {100, 100};
    input.projectionScale = 1;  // the gizmo is 64 / 100 * 10 = 6.4 units long at the origin
  }
  // One frame with the pointer aimed from the eye at `target`.
  bool frame(DebugVec3 target, bool select, DebugVec3* position, bool local = false) {
    DebugDrawInput& input = context->frameInput;
    input.pointerRay = {input.eyePosition, normalized(target - input.eyePosition)};
    input.pressedKeys[uint32_t(DebugKey::Select)] = select;
    context->startFrame();
    const bool changed = translationGizmo(77, position, local);
    context->finishFrame();
    return changed;
  }
  DebugId handleId(const char* name) {
    context->stacks.ids.pushBack(77);
    const DebugId id = hashDrawId(name);
    context->stacks.ids.popBack();
    return id;
  }
};

}  // namespace

TEST_F(TranslationGizmoTest, DraggingAnAxisMovesTheGrabbedPointAlongIt) {
  DebugVec3 p = {0, 0, 0};
  EXPECT_FALSE(frame({3, 0, 0}, false, &p));
  EXPECT_EQ(context->hotHandleId, handleId("axisX"));
  EXPECT_FALSE(frame({3, 0, 0}, true, &p));  // Select went down: active, nothing moves yet
  EXPECT_EQ(context->activeHandleId, handleId("axisX"));
  EXPECT_EQ(p.x, 0.0f);

  // The pointer moves off the axis: the point grabbed (3 along X) follows the pointer's
  // nearest point on the X axis line.
  const DebugVec3 eye = context->frameInput.eyePosition;
  const Vec o = {eye.x, eye.y, eye.z};
  auto along = [&](DebugVec3 target) {
    const Vec d = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
    return nearestOnLine({0, 0, 0}, {1, 0, 0}, o, d);
  };
  const double grabbed = along({3, 0, 0});
  for (const DebugVec3 target : {DebugVec3{5, 1, 0}, DebugVec3{4, -2, 1}, DebugVec3{-1, 0.5f, 0}}) {
    EXPECT_TRUE(frame(target, true, &p));
    EXPECT_NEAR(p.x, along(target) - grabbed, 1e-4);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_TRUE(frame(target, true, &p)) << "a still pointer keeps the position";
    EXPECT_NEAR(p.x, along(target) - grabbed, 1e-4);
  }
  // Releasing Select ends the drag; the handle stays hot while the pointer is on it.
  const DebugVec3 before = p;
  EXPECT_FALSE(frame({p.x + 3, 0, 0}, false, &p));
  EXPECT_EQ(context->activeHandleId, 0u);
  EXPECT_EQ(p.x, before.x);
}

TEST_F(TranslationGizmoTest, SelectHeldBeforeReachingAHandleGrabsNothing) {
  DebugVec3 p = {0, 0, 0};
  frame({20, 20, 0}, true, &p);  // outside the gate, Select down
  frame({3, 0, 0}, true, &p);    // over the X arrow, still down
  EXPECT_EQ(context->hotHandleId, 0u);
  frame({5, 0, 0}, true, &p);
  EXPECT_EQ(p.x, 0.0f);
  frame({3, 0, 0}, false, &p);  // released over the arrow: now hot
  EXPECT_EQ(context->hotHandleId, handleId("axisX"));
}

TEST_F(TranslationGizmoTest, SnapStepFloorsEveryComponent) {
  context->frameInput.translationStep = 0.5f;
  DebugVec3 p = {-0.3f, 0.7f, -0.2f};  // the viewer on the +X side: the X arrow is not flipped
  frame(p + DebugVec3{3, 0, 0}, false, &p);
  frame(p + DebugVec3{3, 0, 0}, true, &p);
  ASSERT_EQ(context->activeHandleId, handleId("axisX"));
  EXPECT_TRUE(frame(p + DebugVec3{4.3f, 0, 0}, true, &p));
  for (const float component : {p.x, p.y, p.z}) {
    EXPECT_EQ(std::fmod(component, 0.5f), 0.0f) << component;
  }
  EXPECT_EQ(p.y, 0.5f);
  EXPECT_EQ(p.z, -0.5f);
}

TEST_F(TranslationGizmoTest, PlaneSquareMovesWithTheHitPoint) {
  DebugVec3 p = {0, 0, 0};
  const float s = 6.4f;
  const DebugVec3 grab = {0.5f * s, 0.5f * s, 0};  // the middle of the XY square
  frame(grab, false, &p);
  ASSERT_EQ(context->hotHandleId, handleId("planeXY"));
  frame(grab, true, &p);
  ASSERT_EQ(context->activeHandleId, handleId("planeXY"));
  // Aimed at a point of the plane z = 0 from the eye, the ray hits the plane there.
  const DebugVec3 target = {4.5f, 1.0f, 0};
  EXPECT_TRUE(frame(target, true, &p));
  EXPECT_NEAR(p.x, target.x - grab.x, 1e-4f);
  EXPECT_NEAR(p.y, target.y - grab.y, 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-5f);
}

TEST_F(TranslationGizmoTest, AxesFlipTowardTheViewer) {
  context->frameInput.eyePosition = {-10, 3, 10};
  DebugVec3 p = {0, 0, 0};
  frame({20, 20, 20}, false, &p);
  // The red arrow lies on the -X side, and every square on the viewer's side.
  bool sawRed = false;
  for (const DebugVertex& v : list(1, DebugPrimitiveKind::Line)) {
    if (v.color == kDebugRed) {
      sawRed = true;
      EXPECT_LT(v.positionSize[0], 0.0f);
    }
  }
  EXPECT_TRUE(sawRed);
  for (const DebugVertex& v : list(1, DebugPrimitiveKind::Triangle)) {
    EXPECT_LE(v.positionSize[0], 1e-5f);
    EXPECT_GE(v.positionSize[1], -1e-5f);
  }
  // Dragging the flipped arrow still moves along X.
  const DebugVec3 onArrow = {-3, 0, 0};
  frame(onArrow, false, &p);
  ASSERT_EQ(context->hotHandleId, handleId("axisX"));
  frame(onArrow, true, &p);
  EXPECT_TRUE(frame({-5, 0, 0}, true, &p));
  EXPECT_LT(p.x, -1.0f);
  EXPECT_EQ(p.y, 0.0f);
}

TEST_F(TranslationGizmoTest, AnAxisSeenEndOnCannotBePickedUp) {
  context->frameInput.eyePosition = {0, 0, 10};  // looking down Z: the Z arrow points at the eye
  DebugVec3 p = {0, 0, 0};
  frame({0, 0, 3}, false, &p);
  EXPECT_NE(context->hotHandleId, handleId("axisZ"));
  // Its arrow is drawn fully transparent.
  for (const DebugVertex& v : list(1, DebugPrimitiveKind::Line)) {
    if ((v.color & 0xFFFFFF00u) == (kDebugBlue & 0xFFFFFF00u)) {
      EXPECT_EQ(v.color & 0xFF, 0u);
    }
  }
}
