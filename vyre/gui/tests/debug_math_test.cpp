// The debug-draw maths against double-precision models written here, and the growth of
// the kit's arrays.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "vyre/gui/aligned_vector.h"
#include "vyre/gui/debug_math.h"

using namespace Vyre;

namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Rodrigues' formula, row by row: I + sin K + (1 - cos) K^2 with K the cross-product matrix.
Matrix3 rodrigues(const double axis[3], double angle) {
  const double k[3][3] = {{0, -axis[2], axis[1]}, {axis[2], 0, -axis[0]}, {-axis[1], axis[0], 0}};
  Matrix3 r{};
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      double k2 = 0;
      for (int m = 0; m < 3; m++) {
        k2 += k[i][m] * k[m][j];
      }
      r[i][j] = (i == j ? 1.0 : 0.0) + std::sin(angle) * k[i][j] + (1 - std::cos(angle)) * k2;
    }
  }
  return r;
}

DebugVec3 randomUnit(std::mt19937& rng) {
  std::normal_distribution<float> normal;
  const DebugVec3 v = {normal(rng), normal(rng), normal(rng)};
  return normalized(v);
}

void expectNear(DebugVec3 a, DebugVec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Squared distance between ray(t >= 0) and segment by dense sampling of both, in double.
double bruteRaySegmentDistanceSquared(const DebugRay& ray, const DebugSegment& segment) {
  double best = 1e300;
  const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const double d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  for (int i = 0; i <= 2000; i++) {
    const double u = i / 2000.0;
    const double p[3] = {segment.start.x + (segment.end.x - segment.start.x) * u,
                         segment.start.y + (segment.end.y - segment.start.y) * u,
                         segment.start.z + (segment.end.z - segment.start.z) * u};
    // The nearest point of the ray to p is exact: t = max(0, d . (p - o)).
    const double t = std::max(0.0, d[0] * (p[0] - o[0]) + d[1] * (p[1] - o[1]) + d[2] * (p[2] - o[2]));
    double distance = 0;
    for (int k = 0; k < 3; k++) {
      const double delta = o[k] + d[k] * t - p[k];
      distance += delta * delta;
    }
    best = std::min(best, distance);
  }
  return best;
}

}  // namespace

TEST(DebugArrays, GrowByHalfWithAMinimumOfEight) {
  AlignedVector<uint32_t> values;
  EXPECT_EQ(values.data(), nullptr);
  std::vector<uint32_t> capacities;
  for (uint32_t i = 0; i < 41; i++) {
    values.pushBack(i);
    if (capacities.empty() || capacities.back() != values.capacity()) {
      capacities.push_back(values.capacity());
    }
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{8, 12, 18, 27, 40, 60}));
  for (uint32_t i = 0; i < 41; i++) {
    ASSERT_EQ(values[i], i);
  }

  AlignedVector<float> reserved;
  reserved.reserve(3);
  EXPECT_EQ(reserved.capacity(), 8u);
  reserved.reserve(5);
  EXPECT_EQ(reserved.capacity(), 8u);
  const float nine[9] = {};
  reserved.appendRange(nine, 9);  // exactly what it needs, no half step
  EXPECT_EQ(reserved.capacity(), 9u);

  // Appending one of its own elements while growing reads it first.
  AlignedVector<uint32_t> own;
  for (uint32_t i = 0; i < 8; i++) {
    own.pushBack(100 + i);
  }
  own.pushBack(own[0]);
  EXPECT_EQ(own[8], 100u);
  own.resize(14, 7u);  // exactly, no half step
  EXPECT_EQ(own[13], 7u);
  own.resize(3, 9u);
  EXPECT_EQ(own.size(), 3u);
  EXPECT_EQ(own.back(), 102u);
  own.clear();
  EXPECT_TRUE(own.empty());
  EXPECT_EQ(own.capacity(), 14u);

  AlignedVector<uint32_t> other;
  other.pushBack(5);
  own.swap(other);
  EXPECT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0], 5u);
  EXPECT_EQ(other.capacity(), 14u);
}

TEST(DebugArrays, ElementsAreNaturallyAligned) {
  for (int attempt = 0; attempt < 16; attempt++) {
    AlignedVector<char> chars;
    AlignedVector<void*> pointers;
    AlignedVector<double> doubles;
    chars.reserve(attempt + 1);
    pointers.reserve(attempt + 1);
    doubles.reserve(attempt + 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointers.data()) % alignof(void*), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(doubles.data()) % alignof(double), 0u);
    chars.pushBack('a');
    EXPECT_EQ(chars[0], 'a');
  }
}

TEST(DebugColours, PackAndUnpack) {
  EXPECT_EQ(packColor(1, 0.5f, 0, 1), 0xFF7F00FFu);
  EXPECT_EQ(packColor(DebugVec3{0, 0, 1}, 0.25f), 0x0000FF3Fu);
  const DebugVec4 red = unpackColor(0xFF0000FFu);
  EXPECT_EQ(red.x, 1.0f);
  EXPECT_EQ(red.y, 0.0f);
  EXPECT_EQ(red.z, 0.0f);
  EXPECT_EQ(red.w, 1.0f);
}

TEST(DebugMaths, RotationAboutAxisIsRodrigues) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> angles(-6.0f, 6.0f);
  for (int i = 0; i < 200; i++) {
    const DebugVec3 axis = randomUnit(rng);
    const float angle = angles(rng);
    const double axisD[3] = {axis.x, axis.y, axis.z};
    const Matrix3 expected = rodrigues(axisD, angle);
    const DebugMat3 r = rotationAboutAxis(axis, angle);
    for (int row = 0; row < 3; row++) {
      for (int column = 0; column < 3; column++) {
        ASSERT_NEAR(r.at(row, column), expected[row][column], 2e-6) << row << "," << column;
      }
    }
  }
  // Counter-clockwise seen from the axis' tip: X turns toward Y about Z.
  expectNear(rotationAboutAxis({0, 0, 1}, kDebugHalfPi) * DebugVec3{1, 0, 0}, {0, 1, 0}, 1e-6f);
}

TEST(DebugMaths, EulerAnglesRoundTripAndComposeZYX) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> xz(-3.1f, 3.1f), y(-1.5f, 1.5f);
  for (int i = 0; i < 200; i++) {
    const DebugVec3 angles = {xz(rng), y(rng), xz(rng)};
    const DebugMat3 r = rotationFromEuler(angles);
    const DebugMat3 composed = rotationAboutAxis({0, 0, 1}, angles.z) * rotationAboutAxis({0, 1, 0}, angles.y) *
                               rotationAboutAxis({1, 0, 0}, angles.x);
    for (int k = 0; k < 9; k++) {
      ASSERT_NEAR(r.m[k], composed.m[k], 2e-6);
    }
    expectNear(eulerFromRotation(r), angles, 2e-3f);
  }
  expectNear(eulerFromRotation(rotationFromEuler({0.1f, 0.2f, 0.3f})), {0.1f, 0.2f, 0.3f}, 1e-5f);
  // Gimbal lock: Y at -pi/2 puts R(2,0) at 1.
  const DebugVec3 locked = eulerFromRotation(DebugMat3::fromRows(0, 0, -1, 0, 1, 0, 1, 0, 0));
  EXPECT_FLOAT_EQ(locked.y, -kDebugHalfPi);
  EXPECT_EQ(locked.z, 0.0f);
}

TEST(DebugMaths, InverseUndoesTranslationRotationScale) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> coordinate(-10, 10), scale(0.2f, 4.0f), angle(-3, 3);
  for (int i = 0; i < 100; i++) {
    const DebugVec3 t = {coordinate(rng), coordinate(rng), coordinate(rng)};
    const DebugVec3 s = {scale(rng), scale(rng), scale(rng)};
    const DebugMat3 r = rotationAboutAxis(randomUnit(rng), angle(rng));
    const DebugMat4 m = DebugMat4::fromTranslationRotationScale(t, r, s);
    const DebugMat4 product = m * inverted(m);
    for (int row = 0; row < 4; row++) {
      for (int column = 0; column < 4; column++) {
        ASSERT_NEAR(product.at(row, column), row == column ? 1.0f : 0.0f, 1e-4f);
      }
    }
    expectNear(extractTranslation(m), t, 0);
    expectNear(extractScale(m), s, 1e-5f);
    const DebugMat3 rotation = extractRotation(m);
    for (int k = 0; k < 9; k++) {
      ASSERT_NEAR(rotation.m[k], r.m[k], 1e-5f);
    }
    DebugMat4 rescaled = m;
    replaceScale(rescaled, {1, 2, 3});
    expectNear(extractScale(rescaled), {1, 2, 3}, 1e-5f);
    DebugMat4 turned = m;
    replaceRotation(turned, DebugMat3::diagonal(1));
    expectNear(DebugVec3{turned.at(0, 0), turned.at(1, 1), turned.at(2, 2)}, s, 1e-5f);
    expectNear(extractTranslation(turned), t, 0);
  }
  const float rows[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const DebugMat4 byRows = DebugMat4::fromRows(rows);
  EXPECT_EQ(byRows.m[1], 5.0f);
  EXPECT_EQ(byRows.m[12], 4.0f);
  EXPECT_EQ(transposed(byRows).m[1], 2.0f);
  EXPECT_EQ(rowAt(byRows, 3).w, 16.0f);
  EXPECT_EQ(columnAt(byRows, 1).x, 2.0f);
}

TEST(DebugMaths, OrientationFallsBackFromParallelUpVectors) {
  struct Case {
    DebugVec3 axis, up, expectedY;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}},
      {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}},  // axis along up: the X axis
      {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}},  // axis along X and up along X: the Z axis
  };
  for (const Case& c : cases) {
    const DebugMat4 m = orientAlongAxis(c.axis, c.up);
    const DebugVec3 x = columnAt(DebugMat3::fromMat4(m), 0), y = columnAt(DebugMat3::fromMat4(m), 1),
                    z = columnAt(DebugMat3::fromMat4(m), 2);
    expectNear(y, c.expectedY, 1e-6f);
    expectNear(z, c.axis, 0);
    expectNear(x, cross(y, z), 1e-6f);  // right-handed
    EXPECT_EQ(rowAt(m, 3).w, 1.0f);
  }
  const DebugMat4 m = orientFromTo({1, 2, 3}, {1, 2, 8}, {0, 1, 0});
  expectNear(transformPoint(m, {0, 0, 5}), {1, 2, 8}, 1e-6f);
}

TEST(DebugMaths, RaySegmentNearestMatchesSampling) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coordinate(-5, 5);
  for (int i = 0; i < 300; i++) {
    const DebugRay ray = {{coordinate(rng), coordinate(rng), coordinate(rng)}, randomUnit(rng)};
    DebugSegment segment = {{coordinate(rng), coordinate(rng), coordinate(rng)}, {}};
    // Every fifth segment parallel to the ray.
    segment.end = i % 5 == 0 ? segment.start + ray.direction * coordinate(rng)
                             : DebugVec3{coordinate(rng), coordinate(rng), coordinate(rng)};
    const double expected = bruteRaySegmentDistanceSquared(ray, segment);
    const float got = raySegmentDistanceSquared(ray, segment);
    ASSERT_NEAR(got, expected, 2e-3 + expected * 1e-3)
        << "case " << i << " o " << ray.origin.x << "," << ray.origin.y << "," << ray.origin.z << " d "
        << ray.direction.x << "," << ray.direction.y << "," << ray.direction.z << " p " << segment.start.x << ","
        << segment.start.y << "," << segment.start.z << " q " << segment.end.x << "," << segment.end.y << ","
        << segment.end.z;
    float t;
    const DebugVec3 nearest = raySegmentNearest(ray, segment, t);
    EXPECT_GE(t, 0.0f);
    EXPECT_NEAR(lengthSquared(ray.origin + ray.direction * t - nearest), got, 1e-5f);
  }
  // Parallel, start ahead of the origin: t = d . (p - o) and the segment's start.
  float t;
  const DebugVec3 nearest = raySegmentNearest({{0, 0, 0}, {1, 0, 0}}, {{3, 1, 0}, {6, 1, 0}}, t);
  EXPECT_FLOAT_EQ(t, 3.0f);
  expectNear(nearest, {3, 1, 0}, 0);
}

TEST(DebugMaths, RaysAgainstSpheresPlanesCapsulesAndLines) {
  const DebugRay ray = {{0, 0, 0}, {0, 0, 1}};
  float entry, exit;
  EXPECT_TRUE(rayHitsSphere(ray, {{0, 0.5f, 5}, 1}, entry, exit));
  EXPECT_NEAR(entry, 5 - std::sqrt(0.75f), 1e-6f);
  EXPECT_NEAR(exit, 5 + std::sqrt(0.75f), 1e-6f);
  EXPECT_FALSE(rayHitsSphere(ray, {{0, 1.5f, 5}, 1}));
  EXPECT_FALSE(rayHitsSphere(ray, {{0, 0, -5}, 1}));
  // Starting inside with the centre behind: yes for the plain test, no with distances.
  EXPECT_TRUE(rayHitsSphere(ray, {{0, 0, -0.5f}, 1}));
  EXPECT_FALSE(rayHitsSphere(ray, {{0, 0, -0.5f}, 1}, entry, exit));

  float distance;
  EXPECT_TRUE(rayHitsPlane(ray, DebugPlane::throughPoint({0, 0, -1}, {0, 0, 4}), distance));
  EXPECT_FLOAT_EQ(distance, 4.0f);
  EXPECT_TRUE(rayHitsPlane(ray, {{0, 0, -1}, 4}));
  EXPECT_FALSE(rayHitsPlane(ray, {{0, 0, 1}, 4}));

  EXPECT_TRUE(rayHitsCapsule(ray, {{-1, 0.5f, 3}, {1, 0.5f, 3}, 0.6f}));
  EXPECT_FALSE(rayHitsCapsule(ray, {{-1, 0.5f, 3}, {1, 0.5f, 3}, 0.4f}));
  EXPECT_TRUE(rayHitsCapsule(ray, {{-1, 0.5f, 3}, {1, 0.5f, 3}, 0.6f}, entry, exit));
  EXPECT_EQ(entry, 0.0f);
  EXPECT_EQ(exit, 0.0f);

  // A line crossing behind the ray: tRay clamps to 0, tLine keeps its value.
  float tRay, tLine;
  rayLineParameters(ray, {{0, 2, -3}, {0, -1, 0}}, tRay, tLine);
  EXPECT_EQ(tRay, 0.0f);
  EXPECT_NEAR(tLine, 2.0f, 1e-6f);
  lineLineParameters({{0, 0, 0}, {0, 0, 1}}, {{0, 2, -3}, {0, -1, 0}}, tRay, tLine);
  EXPECT_NEAR(tRay, -3.0f, 1e-6f);
}
