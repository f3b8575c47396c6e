/*
 * Checks the guest's matrix builders (projection, view and rotation) by running them on guest
 * memory and reading back the 4x4 results. The float form of a builder is compared with expected
 * entries or geometric properties. The fixed form is then compared word for word with the float
 * matrix at kM after conversion. That second step relies on kM still holding the float result for
 * the same inputs, so the order of calls inside a test matters. Two tests also enter through a
 * guest address, with arguments placed in registers and on the stack.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "boot_core_testing/game_data.h"
#include "guest/testing/guest_test.h"
#include "system_library/matrix.h"
#include "system_library/projection.h"
#include "system_library/rotation.h"
#include "system_library/view_matrix.h"

namespace game {
namespace transforms_test {
namespace {

using guest::addr_t;

// The four matrices are 64 bytes each and lie back to back, so a builder that wrote past its own
// matrix would change the next one.
constexpr addr_t kM = 0x801B0000, kTemp = 0x801B0040, kFixed = 0x801B0080, kConverted = 0x801B00C0;
// The view tests also use kLights + 64 (0x801B0160) and kHighlight + 16 (0x801B0150). With 32
// bytes per light block and 16 per highlight block, the regions meet without overlapping.
constexpr addr_t kNorm = 0x801B0100, kLights = 0x801B0120, kHighlight = 0x801B0140;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

using Words = std::array<uint32_t, 16>;

class TransformTest : public guest::testing::GuestTest {
 protected:
  // The builders read their constants from guest memory, so these must be stored before a test
  // calls one. The float and fixed forms have separate copies, which start out equal here; tests
  // change one copy to show which form reads it.
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    for (const PerspectiveConstants& k : {kFloatPerspective, kFixedPerspective}) {
      k.threshold(rdram) = 2.0;
      k.numerator(rdram) = 131072.0;
      k.bound(rdram) = 2147483648.0;
    }
    for (const BasisConstants& k : {kLookAt, kFixedLookAt, kHighlightLookAt, kAxesLookAt}) {
      k.look(rdram) = 1.0;
      k.side(rdram) = 1.0;
    }
    data::second_light_scale(rdram) = 1.0;
    data::first_light_guard(rdram) = 0.001;
    data::second_light_guard(rdram) = 0.001;
  }
  FloatMatrix fm(addr_t a = kM) const { return FloatMatrix(rdram, a); }
  FixedMatrix xm(addr_t a = kFixed) const { return FixedMatrix(rdram, a); }
  Words words(addr_t a) const {
    Words w;
    for (addr_t i = 0; i < 16; ++i)
      w[i] = guest::load<uint32_t>(rdram, a + 4 * i);
    return w;
  }
  // The fixed conversion of the float matrix at kM, into kConverted.
  Words converted() const {
    mtx_f_to_fixed(rdram, fm(), xm(kConverted));
    return words(kConverted);
  }
  // Transforms a point as a row vector: column c of the result sums x, y and z times rows 0 to 2,
  // and row 3 adds the translation. A zero point therefore returns the translation exactly.
  std::array<float, 3> apply(FloatMatrix m, float x, float y, float z) const {
    std::array<float, 3> out;
    for (int c = 0; c < 3; ++c)
      out[static_cast<size_t>(c)] = ((x * m.m(0, c) + y * m.m(1, c)) + z * m.m(2, c)) + m.m(3, c);
    return out;
  }
};

TEST_F(TransformTest, FrustumAndOrthographicEntriesAndTheirScale) {
  mtx_f_frustum(rdram, fm(), -2, 2, -1, 1, 1, 9, 1);
  // With l=-2, r=2, b=-1, t=1, n=1, f=9 the entries are 2n/(r-l) = 0.5, 2n/(t-b) = 1, -(f+n)/(f-n)
  // = -10/8 and -2fn/(f-n) = -18/8.
  const float frustum[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -10.0f / 8.0f, -1, 0, 0, -18.0f / 8.0f, 0};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(fm().entry(i), frustum[i]) << i;
  // The scale multiplies all sixteen entries, the -1 in the third row included.
  mtx_f_frustum(rdram, fm(), -2, 2, -1, 1, 1, 9, 2);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(fm().entry(i), 2 * frustum[i]) << i;
  mtx_frustum(rdram, xm(), -2, 2, -1, 1, 1, 9, 2);
  EXPECT_EQ(words(kFixed), converted());
  // An off-centre volume fills the two entries that symmetry left at zero: (r+l)/(r-l) = 2/4 = 0.5
  // and (t+b)/(t-b) = -2/2 = -1.
  mtx_f_frustum(rdram, fm(), -1, 3, -2, 0, 1, 9, 1);
  EXPECT_EQ(fm().m(2, 0), 0.5f);
  EXPECT_EQ(fm().m(2, 1), -1.0f);

  mtx_f_ortho(rdram, fm(), 0, 320, 240, 0, -1, 1, 1);
  // Bottom is 240 and top is 0, so the y factor is negative and the y translation is
  // -(0+240)/(0-240) = 1. The x translation is -(320+0)/320 = -1.
  const float ortho[16] = {2.0f / 320, 0, 0, 0, 0, 2.0f / -240, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(fm().entry(i), ortho[i]) << i;
  // Through the entry: the matrix in a0, l r b in a1..a3, t n f scale on the stack.
  ctx.r4 = recomp::sign_extend32(kM);
  // Scale 2 differs from the direct call above, so a run that left kM untouched would fail. The
  // floats travel as raw bits in integer registers because the first argument is a pointer, and
  // stack arguments begin at offset 16, after the space reserved for the four register arguments.
  const float args[] = {0, 320, 240, 0, -1, 1, 2};
  ctx.r5 = std::bit_cast<uint32_t>(args[0]);
  ctx.r6 = std::bit_cast<uint32_t>(args[1]);
  ctx.r7 = std::bit_cast<uint32_t>(args[2]);
  for (addr_t i = 0; i < 4; ++i)
    guest::store<float>(rdram, kStackTop + 16 + 4 * i, args[3 + i]);
  run(0x80063910);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(fm().entry(i), 2 * ortho[i]) << i;
  mtx_ortho(rdram, xm(), 0, 320, 240, 0, -1, 1, 2);
  EXPECT_EQ(words(kFixed), converted());
}

TEST_F(TransformTest, PerspectiveMatchesTheFrustumWithTheSameCotangent) {
  mtx_f_perspective(rdram, fm(), 0, 90.0f, 2.0f, 1.0f, 9.0f, 1.0f);
  // The cotangent of half of 90 degrees is 1, and the aspect of 2 halves it for x. The tolerance
  // allows for the table-based sine and cosine; the depth entries below use no angle and are
  // compared exactly.
  EXPECT_NEAR(fm().m(0, 0), 0.5f, 2e-3f);
  EXPECT_NEAR(fm().m(1, 1), 1.0f, 2e-3f);
  EXPECT_EQ(fm().m(2, 2), 10.0f / -8.0f);
  EXPECT_EQ(fm().m(2, 3), -1.0f);
  EXPECT_EQ(fm().m(3, 2), 18.0f / -8.0f);
  EXPECT_EQ(fm().m(3, 3), 0.0f);
  // Using the cotangent actually produced, instead of the ideal 1, removes the table error from
  // the comparison. The near plane at distance 1 then has half height 1/cot and half width 2/cot.
  const float cot = fm().m(1, 1);
  mtx_f_frustum(rdram, fm(kTemp), -2.0f / cot, 2.0f / cot, -1.0f / cot, 1.0f / cot, 1.0f, 9.0f, 1.0f);
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(fm().entry(i), fm(kTemp).entry(i), 1e-6f) << i;

  mtx_perspective(rdram, xm(), 0, 90.0f, 2.0f, 1.0f, 9.0f, 1.0f);
  EXPECT_EQ(words(kFixed), converted());
  kFixedPerspective.radians_per_degree(rdram) = 2 * std::numbers::pi / 180.0;  // the fixed form reads its own factor
  // With its factor doubled, 45 degrees becomes the angle that 90 gave before. kM is deliberately
  // not rebuilt: it still holds the 90-degree float matrix that this result must equal.
  mtx_perspective(rdram, xm(), 0, 45.0f, 2.0f, 1.0f, 9.0f, 1.0f);
  EXPECT_EQ(words(kFixed), converted());
}

TEST_F(TransformTest, TheNormalisationValue) {
  // The value depends on near + far: up to the threshold of 2 it is 0xFFFF, above it the numerator
  // divided by the sum. A NaN sum fails the threshold comparison and so reaches the division.
  struct Case {
    float near, far;
    uint16_t norm;
  } cases[] = {
      {1.0f, 1.0f, 0xFFFF},        // at the threshold
      {0.5f, 1.5f, 0xFFFF},        // 2: still the threshold
      {1.0f, 1.0000002f, 0xFFFF},  // 65535.99...: truncated
      {1.0f, 3.0f, 32768},         // 131072 / 4
      {131072.0f / 65536.0f - 1.0f, 1.0f, 0xFFFF},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0xFFFF},  // the second branch: an invalid conversion
  };
  for (const Case& c : cases) {
    // The marker shows that the call really stored a value and that no result is left over from
    // the previous case.
    guest::store<uint16_t>(rdram, kNorm, 0x1234);
    mtx_f_perspective(rdram, fm(), kNorm, 60.0f, 1.0f, c.near, c.far, 1.0f);
    EXPECT_EQ(guest::load<uint16_t>(rdram, kNorm), c.norm) << c.near << " " << c.far;
  }
  // The sum is 4 and 262144 / 4 = 65536, whose low 16 bits would be 0.
  kFloatPerspective.numerator(rdram) = 65536.0 * 4;  // a quotient of exactly 65536 stores 1
  mtx_f_perspective(rdram, fm(), kNorm, 60.0f, 1.0f, 1.0f, 3.0f, 1.0f);
  EXPECT_EQ(guest::load<uint16_t>(rdram, kNorm), 1);
  // 12000000000 / 4 = 3000000000 lies above the 2^31 bound. In hex it is 0xB2D05E00, so the stored
  // half is 0x5E00.
  kFloatPerspective.numerator(rdram) = 4.0 * 3000000000.0;  // above the bound: bit 31 and the rest
  mtx_f_perspective(rdram, fm(), kNorm, 60.0f, 1.0f, 1.0f, 3.0f, 1.0f);
  EXPECT_EQ(guest::load<uint16_t>(rdram, kNorm), static_cast<uint16_t>(3000000000u));
  guest::store<uint16_t>(rdram, kNorm, 0x1234);
  mtx_perspective(rdram, xm(), kNorm, 60.0f, 1.0f, 1.0f, 3.0f, 1.0f);  // its own constants
  EXPECT_EQ(guest::load<uint16_t>(rdram, kNorm), 32768);
}

TEST_F(TransformTest, LookAtBuildsAnOrthogonalBasisWithTheConstantsMagnitudes) {
  kLookAt.look(rdram) = 2.0;  // K1: the look axis
  kLookAt.side(rdram) = 3.0;  // K2: right and up
  mtx_f_look_at(rdram, fm(), 1, 2, 3, 4, -2, 7, 0.3f, 1, 0.2f);
  std::array<std::array<float, 3>, 3> axes;
  // The axes are the columns of the upper 3x3 part, because points are row vectors: each output
  // coordinate is a dot product with one axis.
  for (int c = 0; c < 3; ++c)
    axes[static_cast<size_t>(c)] = {fm().m(0, c), fm().m(1, c), fm().m(2, c)};
  const auto dot = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  EXPECT_NEAR(dot(axes[0], axes[1]), 0, 1e-4);
  EXPECT_NEAR(dot(axes[0], axes[2]), 0, 1e-4);
  EXPECT_NEAR(dot(axes[1], axes[2]), 0, 1e-4);
  EXPECT_NEAR(std::sqrt(dot(axes[0], axes[0])), 3, 1e-5);
  EXPECT_NEAR(std::sqrt(dot(axes[1], axes[1])), 3, 1e-5);
  EXPECT_NEAR(std::sqrt(dot(axes[2], axes[2])), 2, 1e-5);
  for (int c = 0; c < 3; ++c) {
    // The translation moves the eye (1, 2, 3) to the origin, so each entry is minus the dot
    // product of the eye with that axis, scaled by the axis length.
    EXPECT_NEAR(fm().m(3, c),
                -(1 * axes[static_cast<size_t>(c)][0] + 2 * axes[static_cast<size_t>(c)][1] +
                  3 * axes[static_cast<size_t>(c)][2]),
                1e-4)
        << c;
    EXPECT_EQ(fm().m(c, 3), 0.0f);
  }
  EXPECT_EQ(fm().m(3, 3), 1.0f);
  const auto with_tilted_up = words(kM);
  // Only the up vector's part perpendicular to the look direction matters.
  const std::array<float, 3> look = {3, -4, 4};
  // k is up·look / look·look, with 9 + 16 + 16 = 41 below the line: -2.3 / 41, about -0.056.
  // Subtracting k times look leaves an up vector at right angles to look, which must give the same
  // matrix.
  const float k = (0.3f * 3 - 4 + 0.2f * 4) / 41.0f;
  mtx_f_look_at(rdram, fm(kTemp), 1, 2, 3, 4, -2, 7, 0.3f - k * look[0], 1 - k * look[1], 0.2f - k * look[2]);
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(fm(kTemp).entry(i), std::bit_cast<float>(with_tilted_up[static_cast<size_t>(i)]), 1e-4) << i;

  mtx_look_at(rdram, xm(), 1, 2, 3, 4, -2, 7, 0.3f, 1, 0.2f);  // its own constants (1 and 1)
  mtx_f_look_at(rdram, fm(), 1, 2, 3, 4, -2, 7, 0.3f, 1, 0.2f);
  // The inputs are equal but the axis lengths are 1 in one form and 2 and 3 in the other, so
  // equality here would mean the two forms share constants.
  EXPECT_NE(words(kFixed), converted());
  kFixedLookAt.look(rdram) = 2.0;
  kFixedLookAt.side(rdram) = 3.0;
  mtx_look_at(rdram, xm(), 1, 2, 3, 4, -2, 7, 0.3f, 1, 0.2f);
  EXPECT_EQ(words(kFixed), converted());
}

TEST_F(TransformTest, TheAxesFormWritesTheRightAndUpAxesAsBytes) {
  // The fill value makes bytes that the builder leaves alone visible; offsets 11 to 15 of each
  // 16-byte entry must keep it.
  for (addr_t i = 0; i < 32; ++i)
    guest::store<uint8_t>(rdram, kLights + i, 0xEE);
  kAxesLookAt.side(rdram) = 0.5;  // right and up of half length
  mtx_f_look_at_axes(rdram, fm(), ViewAxisLights(rdram, kLights), 0, 0, 0, 0, 0, -1, 0, 1, 0);
  // Up cross look is (0,1,0) x (0,0,-1) = (-1,0,0), so right points along -x. At half length it
  // becomes -0.5 * 128 = -64, or 0xC0, and up becomes 64. The 0x80 bytes at 17 and 21 do not
  // depend on the axes.
  const uint8_t expected[32] = {0, 0,    0, 0, 0, 0,    0, 0, 0xC0, 0,  0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
                                0, 0x80, 0, 0, 0, 0x80, 0, 0, 0,    64, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  for (addr_t i = 0; i < 32; ++i)
    EXPECT_EQ(guest::load<uint8_t>(rdram, kLights + i), expected[i]) << i;
  EXPECT_EQ(fm().m(0, 0), -0.5f);

  kAxesLookAt.side(rdram) = 1.0;
  mtx_f_look_at_axes(rdram, fm(), ViewAxisLights(rdram, kLights), 0, 0, 0, 0, 0, -1, 0, 1, 0);
  // A full-length axis reaches both ends of a signed byte: -1.0 * 128 fits as -128, while 1.0 *
  // 128 = 128 does not and is held at 127.
  EXPECT_EQ(guest::load<uint8_t>(rdram, kLights + 8), 0x80);                                   // -1.0
  EXPECT_EQ(guest::load<uint8_t>(rdram, kLights + 25), 127);                                   // 1.0
  mtx_f_look_at_axes(rdram, fm(), ViewAxisLights(rdram, kLights), 0, 0, 0, 0, 0, 0, 0, 1, 0);  // no look vector
  EXPECT_EQ(guest::load<uint8_t>(rdram, kLights + 8), 127);                                    // NaN components

  mtx_look_at_axes(rdram, xm(), ViewAxisLights(rdram, kLights + 64), 1, 2, 3, 0, 0, 0, 0, 1, 0);
  mtx_f_look_at_axes(rdram, fm(), ViewAxisLights(rdram, kLights), 1, 2, 3, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(words(kFixed), converted());
  // Only the 11 written bytes of each entry are compared, because the block at kLights + 64 was
  // never filled and its remaining bytes have no expected value.
  for (const addr_t entry : {0u, 16u}) {
    for (addr_t i = entry; i < entry + 11; ++i) {
      EXPECT_EQ(guest::load<uint8_t>(rdram, kLights + 64 + i), guest::load<uint8_t>(rdram, kLights + i)) << i;
    }
  }
}

TEST_F(TransformTest, HighlightsSitWhereTheHalfVectorPoints) {
  const HighlightCoords h(rdram, kHighlight);
  const float s = std::sqrt(0.5f);
  // Light 1 cancels the look vector: the guard gives (2w, 2h). Light 2 leans toward +x.
  mtx_f_look_at_highlight(rdram, fm(), ViewAxisLights(rdram, kLights), h, 0, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 1, -s, 0,
                          -s, 64, 32);
  EXPECT_EQ(h.x1(), 128);
  EXPECT_EQ(h.y1(), 64);
  // Light 2 plus look is (-s, 0, -1-s), which lies 22.5 degrees from look. Right is -x, so its
  // share along right is +sin(22.5°) = 0.38268. The result is 256 + 48.98, truncated to 304; y has
  // no share and stays at the centre, 128.
  EXPECT_EQ(h.x2(), static_cast<int32_t>(256.0f + 2.0f * (64.0f * 0.38268343f)));
  EXPECT_EQ(h.y2(), 128);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kLights + 8), 0x80);

  // Through the fixed entry: 22 arguments, all but the first three on the stack.
  const float floats[] = {0, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 1, -s, 0, -s};
  ctx.r4 = recomp::sign_extend32(kFixed);
  ctx.r5 = recomp::sign_extend32(kLights + 64);
  ctx.r6 = recomp::sign_extend32(kHighlight + 16);
  ctx.r7 = std::bit_cast<uint32_t>(floats[0]);
  // floats[i] is argument 3 + i, and each argument owns four bytes, so it sits at 12 + 4 * i:
  // floats[1] at 16 and floats[14] at 68. The two integer sizes follow at 72 and 76.
  for (addr_t i = 1; i < 15; ++i)
    guest::store<float>(rdram, kStackTop + 12 + 4 * i, floats[i]);
  guest::store<int32_t>(rdram, kStackTop + 72, 64);
  guest::store<int32_t>(rdram, kStackTop + 76, 32);
  run(0x80063244);
  // kM and the first highlight block still hold the results of the direct float call, which had
  // the same inputs.
  EXPECT_EQ(words(kFixed), converted());
  for (addr_t i = 0; i < 16; i += 4)
    EXPECT_EQ(guest::load<int32_t>(rdram, kHighlight + 16 + i), guest::load<int32_t>(rdram, kHighlight + i)) << i;
}

TEST_F(TransformTest, EulerRotationsTurnAboutXThenYThenZ) {
  mtx_f_rotate_xyz(rdram, fm(), 0, 0, 0);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(fm().entry(i), i % 5 == 0 ? 1.0f : 0.0f) << i;
  mtx_f_rotate_euler(rdram, fm(), 0, 0, 0, 3, 4, 5, 6);
  // The scale of 3 applies to the rotation part alone; the translation row keeps 4, 5, 6 and the
  // corner stays 1.
  const float transform[16] = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(fm().entry(i), transform[i]) << i;

  struct Case {
    float rx, ry, rz;
    std::array<float, 3> from, to;
  } cases[] = {
      {90, 0, 0, {0, 1, 0}, {0, 0, 1}},
      {0, 90, 0, {0, 0, 1}, {1, 0, 0}},
      {0, 0, 90, {1, 0, 0}, {0, 1, 0}},
      {90, 0, 90, {0, 1, 0}, {0, 0, 1}},  // x first, then z leaves it; z first would give (-1, 0, 0)
  };
  for (const Case& c : cases) {
    mtx_f_rotate_xyz(rdram, fm(), c.rx, c.ry, c.rz);
    const auto p = apply(fm(), c.from[0], c.from[1], c.from[2]);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(p[i], c.to[i], 2e-3f) << c.rx << " " << c.ry << " " << c.rz << " @" << i;
  }
  mtx_f_rotate_euler(rdram, fm(), 30, 40, 50, -1, 7, 8, 9);
  mtx_f_rotate_xyz(rdram, fm(kTemp), 30, 40, 50);
  // Scale -1 only flips signs, which is exact in floating point, so no tolerance is needed.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(fm().m(r, c), -fm(kTemp).m(r, c));
  }
  EXPECT_EQ(apply(fm(), 0, 0, 0), (std::array<float, 3>{7, 8, 9}));

  // kM still holds the float result for these same angles, scale and translation.
  mtx_rotate_euler(rdram, xm(), 30, 40, 50, -1, 7, 8, 9);
  EXPECT_EQ(words(kFixed), converted());
  mtx_rotate_xyz(rdram, xm(), 30, 40, 50);
  mtx_f_rotate_xyz(rdram, fm(), 30, 40, 50);
  EXPECT_EQ(words(kFixed), converted());
  data::xyz_radians_per_degree(rdram) = 2 * kRadiansPerDegree;  // the rotation alone reads its own factor
  // The doubled factor turns 45 into a quarter turn, whose cosine at (1, 1) is 0; with the normal
  // factor it would be about 0.707.
  mtx_f_rotate_xyz(rdram, fm(), 45, 0, 0);
  EXPECT_NEAR(fm().m(1, 1), 0.0f, 2e-3f);
}

// A 3x3 product for row vectors.
using Mat3 = std::array<std::array<double, 3>, 3>;
// With row vectors the left factor acts first, so product(product(x, y), z) turns about x, then y,
// then z.
Mat3 product(const Mat3& a, const Mat3& b) {
  Mat3 m{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k)
        m[r][c] += a[r][k] * b[k][c];
  return m;
}

// Random angles against the product of the three turns about fixed axes (x first),
// built with the host's sine: the entries agree within the table sine's precision, the
// scale multiplies the rotation alone and the fixed forms are the float forms converted.
TEST_F(TransformTest, RandomEulerRotationsAreTheProductOfTheirThreeTurns) {
  // The fixed seed repeats the same sequence on each run. Angles up to 400 degrees either way also
  // cover more than a full turn and negative input.
  std::mt19937 random(1142);
  std::uniform_real_distribution<float> angle(-400.0f, 400.0f), any(-10.0f, 10.0f);
  for (int i = 0; i < 2000; ++i) {
    const float rx = angle(random), ry = angle(random), rz = angle(random);
    const float scale = any(random), tx = any(random), ty = any(random), tz = any(random);
    const double x = rx * kRadiansPerDegree, y = ry * kRadiansPerDegree, z = rz * kRadiansPerDegree;
    // Row i of each turn is the image of unit vector i: at 90 degrees the second row here is (0,
    // 0, 1), so y goes to z as in the cases above.
    const Mat3 turn_x = {{{1, 0, 0}, {0, std::cos(x), std::sin(x)}, {0, -std::sin(x), std::cos(x)}}};
    const Mat3 turn_y = {{{std::cos(y), 0, -std::sin(y)}, {0, 1, 0}, {std::sin(y), 0, std::cos(y)}}};
    const Mat3 turn_z = {{{std::cos(z), std::sin(z), 0}, {-std::sin(z), std::cos(z), 0}, {0, 0, 1}}};
    const Mat3 expected = product(product(turn_x, turn_y), turn_z);
    mtx_f_rotate_xyz(rdram, fm(kTemp), rx, ry, rz);
    mtx_f_rotate_euler(rdram, fm(), rx, ry, rz, scale, tx, ty, tz);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        // The tolerance is wider than for the quarter turns because an entry can combine several
        // products of table values. Assertions stop at the first failing sample, instead of
        // reporting up to 2000 of them.
        ASSERT_NEAR(fm(kTemp).m(r, c), expected[r][c], 4e-3) << rx << " " << ry << " " << rz << " [" << r << c << "]";
        ASSERT_EQ(fm().m(r, c), fm(kTemp).m(r, c) * scale) << r << c;
      }
      ASSERT_EQ(fm().m(r, 3), 0.0f);
      ASSERT_EQ(fm(kTemp).m(r, 3), 0.0f);
      ASSERT_EQ(fm(kTemp).m(3, r), 0.0f);
    }
    ASSERT_EQ(apply(fm(), 0, 0, 0), (std::array<float, 3>{tx, ty, tz}));
    ASSERT_EQ(fm().m(3, 3), 1.0f);
    ASSERT_EQ(fm(kTemp).m(3, 3), 1.0f);
    // The fixed form is sampled on every 50th round, 40 times in all, while kM holds the float
    // matrix for the same arguments.
    if (i % 50 == 0) {
      mtx_rotate_euler(rdram, xm(), rx, ry, rz, scale, tx, ty, tz);
      ASSERT_EQ(words(kFixed), converted());
    }
  }
}

}  // namespace
}  // namespace transforms_test
}  // namespace game
