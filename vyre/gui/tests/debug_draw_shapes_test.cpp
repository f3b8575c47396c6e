// The debug-draw shapes: their vertices checked by geometry computed here (distances,
// planes, orientation, closure), and the transforms of the matrix in force.
#include <cmath>

#include "debug_draw_test_support.h"
#include "vyre/gui/debug_draw_shapes.h"

using namespace Vyre;
using Vyre::debugdrawtest::DebugDrawTest;
using Vyre::debugdrawtest::samePosition;

namespace {

// Segments of a line list that, taken in order, form closed loops: each segment starts
// where the one before ended, except at the start of a loop, and each loop ends where
// it began. Answers the number of loops, or -1 when the list is not such a chain.
int closedLoops(const std::vector<DebugVec3>& p, const std::vector<size_t>& loopSegmentCounts) {
  size_t at = 0;
  for (const size_t segments : loopSegmentCounts) {
    const size_t first = at;
    for (size_t s = 0; s < segments; s++, at += 2) {
      if (at + 1 >= p.size()) {
        return -1;
      }
      if (s > 0 && !samePosition(p[at], p[at - 1])) {
        return -1;
      }
    }
    if (!samePosition(p[at - 1], p[first])) {
      return -1;
    }
  }
  return at == p.size() ? int(loopSegmentCounts.size()) : -1;
}

float distance(DebugVec3 a, DebugVec3 b) { return length(a - b); }

}  // namespace

TEST_F(DebugDrawTest, RoundOutlinesLieOnTheirCircle) {
  struct Case {
    const char* name;
    int32_t detail;
    int32_t expectedSegments;
  };
  const Case cases[] = {{"detail 0 gives the floor", 0, 3}, {"detail 1", 1, 3}, {"detail 12", 12, 12}};
  const DebugVec3 origin = {1, 2, 3};
  const DebugVec3 normal = normalized(DebugVec3{1, 1, 0});
  for (const Case& c : cases) {
    context->startFrame();
    drawCircleOutline(origin, normal, 2, c.detail);
    const std::vector<DebugVec3> p = positions(0, DebugPrimitiveKind::Line);
    ASSERT_EQ(p.size(), size_t(c.expectedSegments) * 2) << c.name;
    EXPECT_EQ(closedLoops(p, {size_t(c.expectedSegments)}), 1) << c.name;
    for (const DebugVec3& v : p) {
      EXPECT_NEAR(distance(v, origin), 2, 1e-5f) << c.name;
      EXPECT_NEAR(dot(v - origin, normal), 0, 1e-5f) << c.name;
    }
  }
  // Automatic detail at the eye's own position saturates at the maximum.
  context->startFrame();
  context->frameInput.eyePosition = origin;
  drawCircleOutline(origin, normal, 2, -1);
  EXPECT_EQ(list(0, DebugPrimitiveKind::Line).size(), 48u * 2);
}

TEST_F(DebugDrawTest, SolidCirclesConesAndSpheres) {
  const DebugVec3 o = {0, 1, 0};
  drawCircleSolid(o, {0, 0, 1}, 3, 5);
  std::vector<DebugVec3> p = positions(0, DebugPrimitiveKind::Triangle);
  ASSERT_EQ(p.size(), 15u);
  for (size_t t = 0; t < p.size(); t += 3) {
    EXPECT_TRUE(samePosition(p[t], o));
    EXPECT_NEAR(distance(p[t + 1], o), 3, 1e-5f);
    EXPECT_NEAR(distance(p[t + 2], o), 3, 1e-5f);
    // Counter-clockwise about the normal.
    EXPECT_GT(cross(p[t + 1] - p[t], p[t + 2] - p[t]).z, 0);
  }

  context->startFrame();
  drawConeSolid(o, {1, 0, 0}, 4, 1, 6);
  p = positions(0, DebugPrimitiveKind::Triangle);
  ASSERT_EQ(p.size(), 2u * 6 * 3);  // base disc, then the sides
  for (size_t t = 18; t < p.size(); t += 3) {
    EXPECT_TRUE(samePosition(p[t], {4, 1, 0}));  // the apex along the normal
    EXPECT_NEAR(p[t + 1].x, 0, 1e-6f);
    EXPECT_NEAR(distance(p[t + 2], o), 1, 1e-5f);
  }

  context->startFrame();
  drawConeOutline(o, {1, 0, 0}, 4, 1, 6);
  p = positions(0, DebugPrimitiveKind::Line);
  EXPECT_EQ(closedLoops(p, {6, 18}), 2);

  context->startFrame();
  drawSphereSolid({1, 2, 3}, 2, 6);  // 3 rings of 6 segments
  p = positions(0, DebugPrimitiveKind::Triangle);
  ASSERT_EQ(p.size(), 108u);
  for (const DebugVec3& v : p) {
    EXPECT_NEAR(distance(v, {1, 2, 3}), 2, 1e-5f);
  }
  EXPECT_TRUE(samePosition(p[0], {1, 0, 3}));  // the first ring touches the bottom pole

  context->startFrame();
  drawSphereOutline({1, 2, 3}, 2, 8);
  p = positions(0, DebugPrimitiveKind::Line);
  EXPECT_EQ(closedLoops(p, {8, 8, 8}), 3);
  for (const DebugVec3& v : p) {
    EXPECT_NEAR(distance(v, {1, 2, 3}), 2, 1e-5f);
  }
}

TEST_F(DebugDrawTest, CylindersCapsulesAndPrismsAlongTheirAxis) {
  const DebugVec3 start = {0, 0, 0}, end = {0, 6, 0};
  auto radial = [&](DebugVec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); };

  drawCylinderOutline(start, end, 1.5f, 8);
  std::vector<DebugVec3> p = positions(0, DebugPrimitiveKind::Line);
  // Two loops of 9 vertices (9 segments each, one of zero length), then seven side lines.
  ASSERT_EQ(p.size(), 2u * 9 * 2 + 7 * 2);
  EXPECT_EQ(closedLoops(std::vector<DebugVec3>(p.begin(), p.begin() + 36), {9, 9}), 2);
  for (const DebugVec3& v : p) {
    EXPECT_NEAR(radial(v), 1.5f, 1e-5f);
    EXPECT_TRUE(std::fabs(v.y) < 1e-5f || std::fabs(v.y - 6) < 1e-5f);
  }

  context->startFrame();
  drawPrismOutline(start, end, 1, 2);  // a flat double loop of 3 + 3 vertices, three side lines
  p = positions(0, DebugPrimitiveKind::Line);
  ASSERT_EQ(p.size(), 6u * 2 + 3 * 2);
  EXPECT_EQ(closedLoops(std::vector<DebugVec3>(p.begin(), p.begin() + 12), {6}), 1);

  context->startFrame();
  drawCapsuleOutline(start, end, 1, 4);
  p = positions(0, DebugPrimitiveKind::Line);
  ASSERT_EQ(p.size(), size_t(2 * (9 + 4 + 4 + 9)) + 2 * (4 + 4));
  EXPECT_EQ(closedLoops(p, {26, 8}), 2);
  for (const DebugVec3& v : p) {
    // Every vertex lies on the capsule's surface: radius 1 about the segment.
    const float along = std::max(0.0f, std::min(6.0f, v.y));
    EXPECT_NEAR(distance(v, {0, along, 0}), 1, 1e-5f);
  }
}

TEST_F(DebugDrawTest, QuadsBoxesAndArrows) {
  drawQuadOutline({5, 0, 0}, {0, 0, 1}, {1, 2});
  std::vector<DebugVec3> p = positions(0, DebugPrimitiveKind::Line);
  ASSERT_EQ(closedLoops(p, {4}), 1);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const DebugVec3& v : p) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    EXPECT_NEAR(v.z, 0, 1e-6f);
  }
  EXPECT_NEAR(maxX - minX, 2, 1e-5f);  // spans 2 by 4
  EXPECT_NEAR(maxY - minY, 4, 1e-5f);
  EXPECT_NEAR((maxX + minX) / 2, 5, 1e-5f);

  context->startFrame();
  drawQuadSolid({0, 0, 0}, {0, 0, 1}, {1, 1});
  p = positions(0, DebugPrimitiveKind::Triangle);
  ASSERT_EQ(p.size(), 6u);
  EXPECT_GT(cross(p[1] - p[0], p[2] - p[0]).z, 0);  // facing along the normal

  context->startFrame();
  drawBoxSolid({-1, -2, -3}, {1, 2, 3});
  EXPECT_TRUE(list(0, DebugPrimitiveKind::Triangle).empty());
  p = positions(1, DebugPrimitiveKind::Triangle);
  ASSERT_EQ(p.size(), 36u);
  EXPECT_EQ(context->currentSorting, 0u);
  for (size_t t = 0; t < p.size(); t += 3) {
    const DebugVec3 centroid = (p[t] + p[t + 1] + p[t + 2]) / 3.0f;
    // Counter-clockwise seen from outside: the face normal points away from the centre.
    EXPECT_GT(dot(cross(p[t + 1] - p[t], p[t + 2] - p[t]), centroid), 0) << "triangle " << t / 3;
  }

  context->startFrame();
  drawBoxOutline({0, 0, 0}, {1, 2, 3});
  p = positions(0, DebugPrimitiveKind::Line);
  ASSERT_EQ(p.size(), 24u);
  EXPECT_EQ(closedLoops(std::vector<DebugVec3>(p.begin(), p.begin() + 16), {4, 4}), 2);
  for (size_t s = 16; s < 24; s += 2) {
    EXPECT_EQ(p[s].y, 0.0f);
    EXPECT_EQ(p[s + 1].y, 2.0f);
  }

  // A short arrow with automatic head: the head base at the midpoint.
  context->startFrame();
  context->frameInput.eyePosition = {0, 0, 100};
  context->stacks.sizes.pushBack(3);
  drawArrowLine({0, 0, 0}, {0.1f, 0, 0});
  context->stacks.sizes.popBack();
  const DebugVertexList& arrow = list(0, DebugPrimitiveKind::Line);
  ASSERT_EQ(arrow.size(), 4u);
  EXPECT_NEAR(arrow[1].positionSize[0], 0.05f, 1e-6f);
  EXPECT_EQ(arrow[1].positionSize[3], 3.0f);
  EXPECT_EQ(arrow[2].positionSize[3], 6.0f);  // twice the size in force
  EXPECT_EQ(arrow[3].positionSize[3], 2.0f);
  // A long arrow: the head as long as twice the thickness on screen.
  context->startFrame();
  drawArrowLine({0, 0, 0}, {50, 0, 0}, -1, 5);
  const float head = context->screenToWorldSize({50, 0, 0}, 10);
  EXPECT_NEAR(list(0, DebugPrimitiveKind::Line)[1].positionSize[0], 50 - head, 1e-4f);
}

TEST_F(DebugDrawTest, TransformsActOnTheMatrixInForce) {
  context->stacks.matrices.pushBack(DebugMat4::identity());
  translateTransform(1, 0, 0);
  drawDot({0, 0, 0}, 4, kDebugRed);
  rotateTransform({0, 0, 1}, kDebugHalfPi);  // acts before the translation
  scaleTransform(2, 2, 2);
  drawDot({1, 0, 0}, 4, kDebugRed);
  multiplyTransform(DebugMat3::diagonal(0.5f));
  multiplyTransform(translatingMatrix({0, 1, 0}));
  drawDot({0, 0, 0}, 4, kDebugRed);
  context->stacks.matrices.popBack();
  drawDot({0, 0, 0}, 4, kDebugRed);
  const std::vector<DebugVec3> p = positions(0, DebugPrimitiveKind::Point);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_TRUE(samePosition(p[0], {1, 0, 0}));
  EXPECT_TRUE(samePosition(p[1], {1, 2, 0}));
  EXPECT_TRUE(samePosition(p[2], {0, 0, 0}));  // (0, 0.5, 0) scaled by 2, turned to -X, moved by 1
  EXPECT_TRUE(samePosition(p[3], {0, 0, 0}));

  context->startFrame();
  context->stacks.sizes.pushBack(2);
  drawAxisTriad();
  context->stacks.sizes.popBack();
  const DebugVertexList& triad = list(0, DebugPrimitiveKind::Line);
  ASSERT_EQ(triad.size(), 6u);
  EXPECT_EQ(triad[1].color, kDebugRed);
  EXPECT_EQ(triad[3].color, kDebugGreen);
  EXPECT_EQ(triad[5].color, kDebugBlue);
  EXPECT_EQ(triad[5].positionSize[2], 1.0f);
  EXPECT_EQ(triad[5].positionSize[3], 2.0f);
}
