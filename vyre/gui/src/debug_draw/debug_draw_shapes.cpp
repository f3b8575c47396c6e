/*
 * Turns simple shapes into points, lines and triangles and feeds them to the current debug-draw
 * context. Vertices go in between openShape and closeShape, and the mode given at opening says how
 * they are joined. Shapes with a direction are laid out around the Z axis of a local frame that
 * sits on the context's matrix stack while they are drawn; their detail is settled before that,
 * while positions are still in the caller's coordinates. Size and colour come from the tops of the
 * context's stacks unless they are passed in. The transform functions change the top matrix in
 * place, so their effect lasts until that matrix is popped or replaced.
 */
#include <algorithm>
#include <cmath>

#include "vyre/gui/debug_draw_shapes.h"

namespace Vyre {

namespace {

// currentDebugDrawContext must point at a context before anything here is called.
DebugDrawContext& context() { return *currentDebugDrawContext; }

// 2 pi i / n as the shapes compute it, in 32-bit floats.
float turn(int32_t i, int32_t n) { return float(i) / float(n) * kDebugTwoPi; }
// pi i / n.
float halfTurn(int32_t i, int32_t n) { return float(i) / float(n) * kDebugPi; }

// A vertex in the size and colour in force.
void vertex(DebugVec3 p) {
  DebugDrawContext& c = context();
  c.addVertex(p, c.stacks.sizes.back(), c.stacks.colors.back());
}
void vertex(float x, float y, float z) { vertex(DebugVec3{x, y, z}); }

// The detail a round shape uses: chosen from its size on screen when negative, then
// raised to the shape's floor.
int32_t detailOf(int32_t detail, DebugVec3 position, float radius, int32_t minimum, int32_t maximum, int32_t floor) {
  // A detail of zero or more is the caller's own choice and is not held to the maximum: with a
  // floor of 3, 2 becomes 3 and 200 stays 200.
  if (detail < 0) {
    detail = context().detailForSize(position, radius, minimum, maximum);
  }
  return std::max(detail, floor);
}

// The matrix in force times a frame whose Z axis runs from `from` toward `to`, for the
// life of the object.
class LocalFrame {
 public:
  // The frame is multiplied on the right, so a vertex goes from local to the caller's coordinates
  // first and then through the matrix that was in force. The two points must differ, since their
  // difference gives the Z axis.
  LocalFrame(DebugVec3 from, DebugVec3 to) {
    DebugDrawContext& c = context();
    const DebugMat4 local = c.stacks.matrices.back() * orientFromTo(from, to, c.frameInput.upAxis);
    c.stacks.matrices.pushBack(local);
  }
  ~LocalFrame() { context().stacks.matrices.popBack(); }
  // A copy would pop a matrix that it had not pushed.
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
};

// Multiplying on the right makes the newest transform act first on a vertex: after a translation
// by 5 and then a scale by 2, x = 1 lands at 5 + 2 * 1 = 7.
void replaceTop(const DebugMat4& m) {
  DebugMat4& top = context().stacks.matrices.back();
  top = top * m;
}

// The apex-rim fan of a cone in its local frame, the mode given.
void coneSides(DebugShapeMode mode, float height, float r, int32_t n) {
  context().openShape(mode);
  // The rim starts at angle 0 and i runs up to n, a full turn, so n triangles close the cone. As a
  // LineLoop the same order still works: apex, previous, rim and on to the next apex traces the
  // outline of each triangle in one path.
  DebugVec3 previous = {r, 0, 0};
  for (int32_t i = 1; i <= n; i++) {
    const DebugVec3 rim = {r * std::cos(turn(i, n)), r * std::sin(turn(i, n)), 0};
    vertex(0, 0, height);
    vertex(previous);
    vertex(rim);
    previous = rim;
  }
  context().closeShape();
}

}  // namespace

void drawDot(DebugVec3 position, float size, PackedColor color) {
  context().openShape(DebugShapeMode::PointList);
  context().addVertex(position, size, color);
  context().closeShape();
}

void drawSegment(DebugVec3 start, DebugVec3 end, float size, PackedColor color) {
  context().openShape(DebugShapeMode::LineList);
  context().addVertex(start, size, color);
  context().addVertex(end, size, color);
  context().closeShape();
}

// The axes have length 1 under the matrix in force, X red, Y green and Z blue. The colour stack is
// not used.
void drawAxisTriad() {
  DebugDrawContext& c = context();
  const float size = c.stacks.sizes.back();
  c.openShape(DebugShapeMode::LineList);
  const DebugVec3 origin = {0, 0, 0};
  c.addVertex(origin, size, kDebugRed);
  c.addVertex({1, 0, 0}, size, kDebugRed);
  c.addVertex(origin, size, kDebugGreen);
  c.addVertex({0, 1, 0}, size, kDebugGreen);
  c.addVertex(origin, size, kDebugBlue);
  c.addVertex({0, 0, 1}, size, kDebugBlue);
  c.closeShape();
}

void drawQuadOutline(DebugVec3 a, DebugVec3 b, DebugVec3 c, DebugVec3 d) {
  context().openShape(DebugShapeMode::LineLoop);
  for (const DebugVec3& p : {a, b, c, d}) {
    vertex(p);
  }
  context().closeShape();
}

// Only the direction of normal matters, as the frame normalizes it; halfSize is measured from the
// centre, so the quad is twice that wide and high.
void drawQuadOutline(DebugVec3 origin, DebugVec3 normal, DebugVec2 halfSize) {
  const LocalFrame frame(origin, origin + normal);
  const float x = halfSize.x, y = halfSize.y;
  drawQuadOutline({-x, y, 0}, {x, y, 0}, {x, -y, 0}, {-x, -y, 0});
}

// Split along the diagonal from a to c. Both triangles keep the winding of the corners, which must
// go round the quad in order.
void drawQuadSolid(DebugVec3 a, DebugVec3 b, DebugVec3 c, DebugVec3 d) {
  context().openShape(DebugShapeMode::TriangleList);
  for (const DebugVec3& p : {a, b, c, a, c, d}) {
    vertex(p);
  }
  context().closeShape();
}

void drawQuadSolid(DebugVec3 origin, DebugVec3 normal, DebugVec2 halfSize) {
  const LocalFrame frame(origin, origin + normal);
  const float x = halfSize.x, y = halfSize.y;
  drawQuadSolid({-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0});
}

// Two loops at the low and high Y and four lines along Y draw the 12 edges once each.
void drawBoxOutline(DebugVec3 lo, DebugVec3 hi) {
  DebugDrawContext& c = context();
  for (const float y : {lo.y, hi.y}) {
    c.openShape(DebugShapeMode::LineLoop);
    vertex(lo.x, y, lo.z);
    vertex(hi.x, y, lo.z);
    vertex(hi.x, y, hi.z);
    vertex(lo.x, y, hi.z);
    c.closeShape();
  }
  c.openShape(DebugShapeMode::LineList);
  // These pairs hold X and Z, so edge.y below is a Z coordinate.
  const DebugVec2 edges[4] = {{lo.x, lo.z}, {hi.x, lo.z}, {lo.x, hi.z}, {hi.x, hi.z}};
  for (const DebugVec2& edge : edges) {
    vertex(edge.x, lo.y, edge.y);
    vertex(edge.x, hi.y, edge.y);
  }
  c.closeShape();
}

void drawBoxSolid(DebugVec3 lo, DebugVec3 hi) {
  const float x = lo.x, y = lo.y, z = lo.z, X = hi.x, Y = hi.y, Z = hi.z;
  // Sorting is on for the six faces only; the pop at the end brings back the caller's setting.
  // With lo below hi on each axis, the corners of a face are ordered so that the cross product of
  // its first two edges points out of the box: for the first face, +Z cross -Y is +X.
  context().pushSorting(true);
  drawQuadSolid({X, Y, z}, {X, Y, Z}, {X, y, Z}, {X, y, z});
  drawQuadSolid({x, y, z}, {x, y, Z}, {x, Y, Z}, {x, Y, z});
  drawQuadSolid({x, Y, z}, {x, Y, Z}, {X, Y, Z}, {X, Y, z});
  drawQuadSolid({X, y, z}, {X, y, Z}, {x, y, Z}, {x, y, z});
  drawQuadSolid({X, y, Z}, {X, Y, Z}, {x, Y, Z}, {x, y, Z});
  drawQuadSolid({x, y, z}, {x, Y, z}, {X, Y, z}, {X, y, z});
  context().popSorting();
}

void drawCircleOutline(DebugVec3 origin, DebugVec3 normal, float r, int32_t detail) {
  const int32_t n = detailOf(detail, origin, r, 8, 48, 3);
  const LocalFrame frame(origin, origin + normal);
  context().openShape(DebugShapeMode::LineLoop);
  // Stops before n because the loop itself joins the last vertex to the first; the solid circle
  // goes on to n, since its last triangle needs the closing rim point.
  for (int32_t i = 0; i < n; i++) {
    vertex(r * std::cos(turn(i, n)), r * std::sin(turn(i, n)), 0);
  }
  context().closeShape();
}

void drawCircleSolid(DebugVec3 origin, DebugVec3 normal, float r, int32_t detail) {
  const int32_t n = detailOf(detail, origin, r, 8, 64, 3);
  const LocalFrame frame(origin, origin + normal);
  context().openShape(DebugShapeMode::TriangleList);
  DebugVec3 previous = {r, 0, 0};
  for (int32_t i = 1; i <= n; i++) {
    const DebugVec3 rim = {r * std::cos(turn(i, n)), r * std::sin(turn(i, n)), 0};
    vertex(0, 0, 0);
    vertex(previous);
    vertex(rim);
    previous = rim;
  }
  context().closeShape();
}

// Draws one great circle in each of the XY, XZ and YZ planes. The centre is added to the vertices
// directly, so no local frame is needed.
void drawSphereOutline(DebugVec3 o, float r, int32_t detail) {
  const int32_t n = detailOf(detail, o, r, 8, 48, 3);
  for (int plane = 0; plane < 3; plane++) {
    context().openShape(DebugShapeMode::LineLoop);
    for (int32_t i = 0; i < n; i++) {
      const float c = r * std::cos(turn(i, n)), s = r * std::sin(turn(i, n));
      if (plane == 0) {
        vertex(o.x + c, o.y + s, o.z);
      } else if (plane == 1) {
        vertex(o.x + c, o.y, o.z + s);
      } else {
        vertex(o.x, o.y + c, o.z + s);
      }
    }
    context().closeShape();
  }
}

void drawSphereSolid(DebugVec3 o, float r, int32_t detail) {
  const int32_t n = detailOf(detail, o, r, 12, 32, 6);
  // Rings are stacked along Y from the bottom pole to the top one. With n = 12 there are 6 of
  // them: i = 3 gives b = 0, the equator at full radius, and i = 6 gives a quarter turn, the top
  // pole. The floor of 6 for n keeps at least three rings.
  const int32_t rings = n / 2;
  context().openShape(DebugShapeMode::TriangleList);
  // Starting at the pole with radius 0 makes p and sPoint coincide in the first ring, so the
  // second triangle of each quad there has no area.
  float previousHeight = -r, previousRadius = 0;
  for (int32_t i = 1; i <= rings; i++) {
    const float b = (float(i) / float(rings) * 2 - 1) * kDebugHalfPi;
    const float ringRadius = r * std::cos(b), height = r * std::sin(b);
    float previousCos = 1, previousSin = 0;
    for (int32_t j = 1; j <= n; j++) {
      const float c = std::cos(turn(j, n)), s = std::sin(turn(j, n));
      const DebugVec3 p = o + DebugVec3{previousCos * previousRadius, previousHeight, previousSin * previousRadius};
      const DebugVec3 q = o + DebugVec3{previousCos * ringRadius, height, previousSin * ringRadius};
      const DebugVec3 rr = o + DebugVec3{c * ringRadius, height, s * ringRadius};
      const DebugVec3 sPoint = o + DebugVec3{c * previousRadius, previousHeight, s * previousRadius};
      for (const DebugVec3& v : {p, q, rr, p, rr, sPoint}) {
        vertex(v);
      }
      previousCos = c;
      previousSin = s;
    }
    previousHeight = height;
    previousRadius = ringRadius;
  }
  context().closeShape();
}

void drawConeOutline(DebugVec3 origin, DebugVec3 normal, float height, float r, int32_t detail) {
  // Detail is judged at the middle of the axis from half the height, not from r. The result is
  // handed on to the circle, which keeps it as it is already at least 3, so the base and the sides
  // share the same rim points.
  const int32_t n = detailOf(detail, origin + normal * (height / 2), height / 2, 8, 48, 3);
  drawCircleOutline(origin, normal, r, n);
  const LocalFrame frame(origin, origin + normal);
  coneSides(DebugShapeMode::LineLoop, height, r, n);
}

void drawConeSolid(DebugVec3 origin, DebugVec3 normal, float height, float r, int32_t detail) {
  const int32_t n = detailOf(detail, origin + normal * (height / 2), height / 2, 8, 48, 3);
  drawCircleSolid(origin, normal, r, n);
  const LocalFrame frame(origin, origin + normal);
  coneSides(DebugShapeMode::TriangleList, height, r, n);
}

void drawCylinderOutline(DebugVec3 start, DebugVec3 end, float r, int32_t detail) {
  const DebugVec3 middle = (start + end) * 0.5f;
  const int32_t n = detailOf(detail, middle, r, 16, 24, 3);
  const float half = length(end - start) / 2;
  const LocalFrame frame(middle, end);
  for (const float z : {-half, half}) {
    context().openShape(DebugShapeMode::LineLoop);
    for (int32_t i = 0; i <= n; i++) {
      const float a = turn(i, n) - kDebugHalfPi;
      vertex(r * std::cos(a), r * std::sin(a), z);
    }
    context().closeShape();
  }
  context().openShape(DebugShapeMode::LineList);
  // The side lines stand 60 degrees apart whatever n is, so they need not meet rim vertices: with
  // n = 16 those are 22.5 degrees apart.
  for (int32_t k = 0; k <= 6; k++) {
    const float a = turn(k, 6) - kDebugHalfPi;
    vertex(r * std::cos(a), r * std::sin(a), -half);
    vertex(r * std::cos(a), r * std::sin(a), half);
  }
  context().closeShape();
}

void drawCapsuleOutline(DebugVec3 start, DebugVec3 end, float r, int32_t detail) {
  const DebugVec3 middle = (start + end) * 0.5f;
  const int32_t n = detailOf(detail, middle, r, 6, 24, 3);
  const float half = length(end - start) / 2;
  const LocalFrame frame(middle, end);
  // Starts and ends at -90 degrees, the point {0, -r}. The loop below relies on this: the lower
  // arc sets out from that point, and after the upper circle the closing edge drops from it down
  // one side of the capsule.
  auto circle = [&](float z) {
    for (int32_t i = 0; i <= 2 * n; i++) {
      const float a = turn(i, 2 * n) - kDebugHalfPi;
      vertex(r * std::cos(a), r * std::sin(a), z);
    }
  };
  context().openShape(DebugShapeMode::LineLoop);
  circle(-half);
  for (int32_t i = 0; i < n; i++) {
    const float a = halfTurn(i, n) + kDebugPi;
    vertex(0, r * std::cos(a), r * std::sin(a) - half);
  }
  for (int32_t i = 0; i < n; i++) {
    const float a = halfTurn(i, n);
    vertex(0, r * std::cos(a), r * std::sin(a) + half);
  }
  circle(half);
  context().closeShape();
  // The second loop holds just the two arcs in the XZ plane; the joins between them draw the
  // sides.
  context().openShape(DebugShapeMode::LineLoop);
  for (int32_t i = 0; i < n; i++) {
    const float a = halfTurn(i, n) + kDebugPi;
    vertex(r * std::cos(a), 0, r * std::sin(a) - half);
  }
  for (int32_t i = 0; i < n; i++) {
    const float a = halfTurn(i, n);
    vertex(r * std::cos(a), 0, r * std::sin(a) + half);
  }
  context().closeShape();
}

void drawPrismOutline(DebugVec3 start, DebugVec3 end, float r, int32_t sides) {
  // Two sides give a flat rectangle, the least that has an outline.
  const int32_t n = std::max(sides, 2);
  const float half = length(end - start) / 2;
  const LocalFrame frame((start + end) * 0.5f, end);
  // Both rings go into one loop. Each ends at the angle where it began, so the step to the second
  // ring and the closing edge both run along the side line at -90 degrees.
  context().openShape(DebugShapeMode::LineLoop);
  for (const float z : {-half, half}) {
    for (int32_t i = 0; i <= n; i++) {
      const float a = turn(i, n) - kDebugHalfPi;
      vertex(r * std::cos(a), r * std::sin(a), z);
    }
  }
  context().closeShape();
  context().openShape(DebugShapeMode::LineList);
  for (int32_t i = 0; i <= n; i++) {
    const float a = turn(i, n) - kDebugHalfPi;
    vertex(r * std::cos(a), r * std::sin(a), -half);
    vertex(r * std::cos(a), r * std::sin(a), half);
  }
  context().closeShape();
}

// The head is a second line that tapers from headThickness to size 2 at the tip. A negative
// headThickness means twice the current size, and a negative headLength is worked out from the
// thickness but takes at most half the arrow: size 3 gives thickness 6 and asks for the world size
// of 12 at the end point. start and end must differ, because the direction is divided by their
// distance.
void drawArrowLine(DebugVec3 start, DebugVec3 end, float headLength, float headThickness) {
  DebugDrawContext& c = context();
  const float size = c.stacks.sizes.back();
  const PackedColor color = c.stacks.colors.back();
  if (headThickness < 0) {
    headThickness = 2 * size;
  }
  const float arrowLength = length(end - start);
  if (headLength < 0) {
    headLength = std::min(arrowLength / 2, c.screenToWorldSize(end, 2 * headThickness));
  }
  const DebugVec3 headBase = end - (end - start) / arrowLength * headLength;
  c.openShape(DebugShapeMode::LineList);
  c.addVertex(start, size, color);
  c.addVertex(headBase, size, color);
  c.addVertex(headBase, headThickness, color);
  c.addVertex(end, 2, color);
  c.closeShape();
}

void multiplyTransform(const DebugMat4& matrix) { replaceTop(matrix); }
void multiplyTransform(const DebugMat3& matrix) { replaceTop(DebugMat4::fromMat3(matrix)); }
// The angle is in radians, and the axis must have unit length for the result to be a pure
// rotation.
void rotateTransform(DebugVec3 unitAxis, float angle) {
  replaceTop(DebugMat4::fromMat3(rotationAboutAxis(unitAxis, angle)));
}
void scaleTransform(float x, float y, float z) { replaceTop(DebugMat4::fromMat3(scalingMatrix({x, y, z}))); }
void translateTransform(DebugVec3 offset) { replaceTop(translatingMatrix(offset)); }
void translateTransform(float x, float y, float z) { translateTransform(DebugVec3{x, y, z}); }

}  // namespace Vyre
