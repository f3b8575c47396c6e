/*
 * Pins down the numeric helpers behind the transform code: quarter-pixel rectangles, matrices
 * stored as separate integer and fraction halves, and the splitting, decomposing and blending of
 * 4x4 matrices. Most matrix tests are round trips: a matrix is built from known parts, taken
 * apart, put together again and compared within a small tolerance. Exact comparison is kept for
 * results that binary fractions represent exactly or that are copied through. The two builders in
 * the middle feed the split and decompose tests, and no test depends on another's state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "hle_fixture.h"
#include "vyre/hle/fixed_rect.h"
#include "vyre/hle/transform_math.h"

namespace Vyre {
namespace {

TEST(FixedRect, EmptyNullUnionAndIntersection) {
  FixedRect a(0, 0, 40, 40);
  // Merging a default rectangle must leave the target as it was, so a default can serve as the
  // starting value of a growing area.
  a.merge(FixedRect());
  EXPECT_EQ(a, FixedRect(0, 0, 40, 40));
  EXPECT_TRUE(a.intersection(FixedRect(50, 50, 60, 60)).isEmpty());
  EXPECT_EQ(a.intersection(FixedRect(10, 20, 60, 30)), FixedRect(10, 20, 40, 30));
  EXPECT_TRUE(FixedRect().intersection(a).isEmpty());
  // Zero width is enough to be null but not to be empty, so the two predicates are not
  // interchangeable.
  const FixedRect thin(4, 4, 4, 8);
  EXPECT_FALSE(thin.isEmpty());
  EXPECT_TRUE(thin.isNull());
  // The right edge is inclusive, as the point at 40 shows. A rectangle of four zeros would pass
  // that same test at the origin, so a default one has to be told apart from it.
  EXPECT_FALSE(FixedRect().contains(0, 0));
  EXPECT_TRUE(a.contains(40, 0));
}

TEST(FixedRect, PixelEdgesAndScaling) {
  // Coordinates are quarter pixels: 5 is pixel 1.25, which gives 1 rounded down and 2 rounded up,
  // while 8 is exactly pixel 2.
  const FixedRect r(5, 5, 8, 8);
  EXPECT_EQ(r.left(false), 1);
  EXPECT_EQ(r.left(true), 2);
  EXPECT_EQ(r.right(true), 2);
  EXPECT_EQ(FixedRect(-5, 0, 0, 0).left(false), -2);  // arithmetic shift
  // Edges go outward to whole pixels before scaling: 9 becomes 12 and then 24, whereas doubling 9
  // directly would give 18.
  EXPECT_EQ(FixedRect(4, 4, 9, 9).scaled(2, 2), FixedRect(8, 8, 24, 24));
  // Scales that are not finite saturate instead of reaching an undefined conversion.
  EXPECT_EQ(FixedRect(4, 4, 9, 9).scaled(std::nanf(""), 1e30f), FixedRect(0, INT32_MAX, 0, INT32_MAX));
}

TEST(FixedMatrix, DecodesIntegerAndFractionHalves) {
  Testing::GuestMemory memory;
  // The integer halves come first and the fraction halves follow 32 bytes later. 1 and 0x8000 make
  // 0x00018000, which over 65536 is 1.5; 0xFFFF and 0x8000 make a signed -32768, which is -0.5.
  memory.half(0x100, 1);
  memory.half(0x100 + 32, 0x8000);
  memory.half(0x102, 0xFFFF);
  memory.half(0x102 + 32, 0x8000);
  const Matrix4 m = decodeFixedMatrix(memory.base() + 0x100);
  EXPECT_EQ(m[0][0], 1.5f);
  EXPECT_EQ(m[0][1], -0.5f);
  EXPECT_EQ(m[3][3], 0.0f);
}

TEST(FixedMatrix, WritesHalvesKeepingTheOtherHalf) {
  Matrix4 m{};
  m[1][2] = -0.5f;  // 0xFFFF8000
  // Replacing the upper half turns 0xFFFF8000 into 0x00028000, which is 2.5. Replacing the lower
  // half next gives 0x00024000, which is 2.25.
  writeMatrixInteger(m, 1, 2, 2);
  EXPECT_EQ(m[1][2], 2.5f);
  writeMatrixFraction(m, 1, 2, 0x4000);
  EXPECT_EQ(m[1][2], 2.25f);
  m[0][0] = std::nanf("");
  writeMatrixInteger(m, 0, 0, 3);  // a value that is not a number re-encodes as 0
  EXPECT_EQ(m[0][0], 3.0f);
}

TEST(MatrixTests, ClassifiesMatrices) {
  EXPECT_TRUE(isIdentity(identity4()));
  EXPECT_TRUE(isAffine(translationMatrix({1, 2, 3, 0})));
  Matrix4 p = identity4();
  // Corner values 0 and 1 are both refused: a bare perspective matrix has 0 there and an affine
  // one has 1, so anything between points to a product of the two.
  p[3][3] = 0.5f;
  EXPECT_TRUE(isCombinedProjection(p));
  p[3][3] = 1.0f;
  EXPECT_FALSE(isCombinedProjection(p));
  p[3][3] = 0.0f;
  EXPECT_FALSE(isCombinedProjection(p));
  const Matrix4 m = multiply(scaleMatrix({2, 3, 4, 1}), translationMatrix({1, 1, 1, 0}));
  EXPECT_LT(difference(multiply(m, inverse(m)), identity4()), 1e-5f);
}

// With 0 in the corner, a following multiply by a translation would lose the translation row.
Matrix4 rotation4(Matrix4 r3) {
  r3[3][3] = 1.0f;
  return r3;
}

// Row-vector form: the -1 in the last column makes w equal to -z, while a and b map z to a * z +
// b.
Matrix4 perspective(float sx, float sy, float a, float b) {
  Matrix4 p{};
  p[0][0] = sx;
  p[1][1] = sy;
  p[2][2] = a;
  p[2][3] = -1.0f;
  p[3][2] = b;
  return p;
}

TEST(ProjectionSplit, SplitCases) {
  struct Case {
    const char* name;
    Matrix4 view;
    bool fallsBack;
  };
  const Case cases[] = {
      {"translation view", translationMatrix({10, -20, -30, 0}), false},
      {"rotated view", multiply(rotation4(rotationY(0.5f)), translationMatrix({1, 2, 3, 0})), false},
  };
  const Matrix4 projection = perspective(1.5f, 2.0f, -1.01f, -2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix4 view = c.view;
    // Forces the last column to (0, 0, 0, 1), so the view is affine. The product's first two
    // columns are then the view's unit-length columns times 1.5 and 2, which is why those scales
    // can be recovered.
    view[0][3] = view[1][3] = view[2][3] = 0.0f;
    view[3][3] = 1.0f;
    const Matrix4 combined = multiply(view, projection);
    const ProjectionSplit split = splitProjection(combined);
    EXPECT_LT(difference(multiply(split.view, split.projection), combined), 1e-4f);
    EXPECT_NEAR(split.projection[0][0], 1.5f, 1e-5f);
    EXPECT_NEAR(split.projection[1][1], 2.0f, 1e-5f);
    EXPECT_EQ(split.projection[2][3], -1.0f);
  }
  // A zero first column divides 0 by 0: the split falls back to (identity, m).
  Matrix4 degenerate = perspective(0.0f, 2.0f, -1.0f, -2.0f);
  degenerate[0][0] = degenerate[1][0] = degenerate[2][0] = 0.0f;
  degenerate[3][3] = 0.5f;
  const ProjectionSplit fallback = splitProjection(degenerate);
  EXPECT_EQ(fallback.view, identity4());
  EXPECT_EQ(fallback.projection, degenerate);
}

TEST(Decompose, FailsOnZeroWAndRecomposesAffineMatrices) {
  // The corner is the divisor that normalises the matrix, so 0 must be reported as failure.
  Matrix4 zero = identity4();
  zero[3][3] = 0.0f;
  EXPECT_EQ(decompose(zero).success, 0);

  const DecomposedTransform rotation = decompose(rotation4(rotationX(0.7f)));
  EXPECT_EQ(rotation.success, 1);
  EXPECT_NEAR(rotation.scale.x, 1.0f, 1e-6f);
  EXPECT_NEAR(rotation.scale.z, 1.0f, 1e-6f);
  EXPECT_NEAR(rotation.skew.z, 0.0f, 1e-6f);
  EXPECT_EQ(rotation.perspective, (Float4{0, 0, 0, 1}));

  const Matrix4 cases[] = {
      multiply(scaleMatrix({2, 3, 4, 1}), translationMatrix({5, 6, 7, 0})),
      multiply(rotation4(rotationZ(1.2f)), translationMatrix({-1, 0, 2, 0})),
      multiply(multiply(scaleMatrix({1, 2, 0.5f, 1}), rotation4(rotationY(-0.4f))), translationMatrix({3, 3, 3, 0})),
  };
  for (Matrix4 m : cases) {
    // Decomposing normalises by the corner, so the round trip returns every element halved: a
    // translation of 5 comes back as 2.5.
    m[3][3] = 2.0f;
    const Matrix4 back = recompose(decompose(m));
    Matrix4 expected = m;
    for (auto& row : expected) {
      for (float& v : row) {
        v /= 2.0f;
      }
    }
    EXPECT_LT(difference(back, expected), 1e-4f);
  }
}

TEST(Decompose, InterpolationTakesTheShortPath) {
  DecomposedTransform from = decompose(rotation4(rotationZ(0.3f)));
  DecomposedTransform to = from;
  // A negated quaternion is the same rotation. Blending the two halfway without flipping one sign
  // would cancel to zero; the result must keep the sign of the first.
  to.orientation = {-from.orientation.x, -from.orientation.y, -from.orientation.z, -from.orientation.w};
  const DecomposedTransform mid = interpolateDecomposed(from, to, 0.5f, true, true, true, true, true, true);
  EXPECT_NEAR(mid.orientation.z, from.orientation.z, 1e-5f);
  EXPECT_NEAR(mid.orientation.w, from.orientation.w, 1e-5f);
  EXPECT_EQ(mid.success, 1);
}

TEST(Approximations, AcosSinAndRandom) {
  const Float4 a = acos4({1.0f, 0.0f, -1.0f, 2.0f});
  EXPECT_NEAR(a.x, 0.0f, 1e-4f);
  EXPECT_NEAR(a.y, 1.5707964f, 1e-4f);
  EXPECT_NEAR(a.z, 3.1415927f, 1e-4f);
  EXPECT_TRUE(std::isnan(a.w));
  // 10 lies more than a full turn from 0, so it also exercises the reduction of the angle.
  const Float4 s = sin4({0.5f, 3.0f, -2.0f, 10.0f});
  for (int i = 0; i < 4; ++i) {
    const float inputs[4] = {0.5f, 3.0f, -2.0f, 10.0f};
    EXPECT_NEAR(s[i], std::sin(inputs[i]), 2e-4f);
  }
  // From state 0 a multiply-and-add step leaves just its added constant. The result is not that
  // state over 2^32, about 0.2361, so more is done to it before it is returned.
  uint32_t state = 0;
  const float r = nextRandom(state);
  EXPECT_EQ(state, 1013904223u);
  EXPECT_NEAR(r, 0.4334f, 1e-4f);
}

}  // namespace
}  // namespace Vyre
