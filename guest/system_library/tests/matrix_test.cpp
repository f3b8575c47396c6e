/*
 * Checks the guest's float and 16.16 fixed-point matrix routines by laying matrices out in guest
 * memory, calling the routines on them and reading the results back. The fixture makes views onto
 * a few fixed addresses, so one call's output is the next call's input, and an operand that was
 * written over has to be filled again. Fixed-point routines are mostly judged against the float
 * routine followed by a conversion, so those tests lean on the conversion test. The rotations also
 * need the sine tables that the set-up installs.
 */
#include "system_library/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>

#include "boot_core_testing/game_data.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/matrix_product.h"

namespace game {
namespace matrix_test {
namespace {

using guest::addr_t;

// The matrix slots are 0x40 bytes apart, exactly sixteen words, so they touch without overlapping.
// A write past the end of one lands in the next.
constexpr addr_t kA = 0x801A0000, kB = 0x801A0040, kOut = 0x801A0080, kFixed = 0x801A00C0, kPoint = 0x801A0100;

using Words = std::array<uint32_t, 16>;

class MatrixTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
  }
  // The returned object is a view: assigning to its entries writes guest memory, and a second view
  // of the same address sees the change.
  FloatMatrix fm(addr_t a) const { return FloatMatrix(rdram, a); }
  FixedMatrix xm(addr_t a) const { return FixedMatrix(rdram, a); }
  // Reads raw bits, so one helper serves both matrix forms, and comparing two results demands
  // identical bits rather than equal floats.
  Words words(addr_t a) const {
    Words w;
    for (addr_t i = 0; i < 16; ++i)
      w[i] = guest::load<uint32_t>(rdram, a + 4 * i);
    return w;
  }
  void set(FloatMatrix m, std::array<float, 16> v) const {
    for (int i = 0; i < 16; ++i)
      m.entry(i) = v[static_cast<size_t>(i)];
  }
  // The routine returns its point through three guest addresses, so each call overwrites the three
  // floats at kPoint.
  std::array<float, 3> transform(FloatMatrix m, float x, float y, float z) const {
    mtx_f_transform_point(rdram, m, x, y, z, kPoint, kPoint + 4, kPoint + 8);
    return {guest::load<float>(rdram, kPoint), guest::load<float>(rdram, kPoint + 4),
            guest::load<float>(rdram, kPoint + 8)};
  }
};

TEST_F(MatrixTest, IdentitiesAndConversionsMatchTheFixedLayout) {
  // Integer halves fill the first eight words, two to a word. Element [1][1] has its half at byte
  // 8 + 2 = 10, the low half of word 2, hence 0x00000001 there, while [2][2] at byte 20 is the
  // high half of word 5.
  const Words fixed_identity = {0x00010000, 0, 0x00000001, 0, 0, 0x00010000, 0, 0x00000001, 0, 0, 0, 0, 0, 0, 0, 0};
  mtx_identity(rdram, xm(kFixed));
  EXPECT_EQ(words(kFixed), fixed_identity);
  mtx_f_identity(rdram, fm(kA));
  mtx_f_to_fixed(rdram, fm(kA), xm(kFixed));
  EXPECT_EQ(words(kFixed), fixed_identity);
  mtx_fixed_to_f(rdram, fm(kB), xm(kFixed));
  EXPECT_EQ(words(kB), words(kA));

  // Element [r][c]: integer half at 8r + 2c, fraction half at 32 + 8r + 2c.
  struct Case {
    float value;
    // The halves of the value times 65536 in two's complement: -0.5 gives -32768, or 0xFFFF8000.
    // Half a unit, 2^-17, truncates to zero from either side, and 40000 is too large and saturates
    // at 0x7FFFFFFF.
    uint16_t integer, fraction;
  } cases[] = {{-0.5f, 0xFFFF, 0x8000},     {1.5f, 0x0001, 0x8000},    {0x1p-17f, 0, 0},
               {-0x1p-17f, 0, 0},           {-1.0f, 0xFFFF, 0},        {100.25f, 100, 0x4000},
               {-0x1p-16f, 0xFFFF, 0xFFFF}, {40000.0f, 0x7FFF, 0xFFFF}};
  for (const Case& c : cases) {
    for (const int element : {0, 5, 6, 11, 15}) {
      mtx_f_identity(rdram, fm(kA));
      fm(kA).entry(element) = c.value;
      mtx_f_to_fixed(rdram, fm(kA), xm(kFixed));
      // Element 6 is row 1, column 2, so its halves lie at bytes 12 and 44.
      const addr_t r = static_cast<addr_t>(element / 4), col = static_cast<addr_t>(element % 4);
      EXPECT_EQ(guest::load<uint16_t>(rdram, kFixed + 8 * r + 2 * col), c.integer) << c.value << " @" << element;
      EXPECT_EQ(guest::load<uint16_t>(rdram, kFixed + 32 + 8 * r + 2 * col), c.fraction) << c.value << " @" << element;
      mtx_fixed_to_f(rdram, fm(kB), xm(kFixed));
      // A saturated value cannot come back, so 40000 is left out of the return trip. The others
      // return cut to a multiple of 1/65536.
      if (std::fabs(c.value) < 32768.0f) {
        EXPECT_EQ(fm(kB).entry(element), std::trunc(c.value * 65536.0f) / 65536.0f);
      }
    }
  }
}

TEST_F(MatrixTest, ProductsMayWriteOverEitherOperand) {
  const std::array<float, 16> a = {1, 2, 3, 4, 0.5f, -1, 2, 0, 3, 1, -2, 1, 10, 20, 30, 1};
  const std::array<float, 16> b = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  const std::array<float, 16> expected = guest::testing::multiply(a, b);
  set(fm(kA), a);
  set(fm(kB), b);
  mtx_f_multiply(rdram, fm(kA), fm(kB), fm(kOut));
  // Kept as the reference for the two in-place products, each of which destroys one operand.
  const Words product = words(kOut);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(fm(kOut).entry(i), expected[static_cast<size_t>(i)]) << i;
  mtx_f_multiply(rdram, fm(kA), fm(kB), fm(kA));
  EXPECT_EQ(words(kA), product);
  set(fm(kA), a);
  mtx_f_multiply(rdram, fm(kA), fm(kB), fm(kB));
  EXPECT_EQ(words(kB), product);

  // The fixed product is the float product of the converted operands.
  constexpr addr_t kFixedA = 0x801A0200, kFixedB = 0x801A0240, kConverted = 0x801A0280;
  set(fm(kA), a);
  set(fm(kB), b);
  mtx_f_to_fixed(rdram, fm(kA), xm(kFixedA));
  mtx_f_to_fixed(rdram, fm(kB), xm(kFixedB));
  mtx_multiply(rdram, xm(kFixedA), xm(kFixedB), xm(kFixed));
  // The in-place products left kOut alone, so it still holds the float product. Its entries are
  // multiples of 0.5, which the conversion keeps exactly.
  mtx_f_to_fixed(rdram, fm(kOut), xm(kConverted));
  EXPECT_EQ(words(kFixed), words(kConverted));
  EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
}

TEST_F(MatrixTest, ScaleAndTranslationAgreeWithTheirConvertedFloatForms) {
  // The last row holds a value too small for the fixed form, so both routes must drop it alike.
  const float values[][3] = {{1, 2, 3}, {-0.5f, 1.25f, -100.75f}, {0x1p-17f, -3.0f, 0.0f}};
  for (const auto& v : values) {
    mtx_scale(rdram, xm(kFixed), v[0], v[1], v[2]);
    mtx_f_scale(rdram, fm(kA), v[0], v[1], v[2]);
    mtx_f_to_fixed(rdram, fm(kA), xm(kOut));
    EXPECT_EQ(words(kFixed), words(kOut)) << v[0];
    mtx_translate(rdram, xm(kFixed), v[0], v[1], v[2]);
    mtx_f_translate(rdram, fm(kA), v[0], v[1], v[2]);
    mtx_f_to_fixed(rdram, fm(kA), xm(kOut));
    EXPECT_EQ(words(kFixed), words(kOut)) << v[0];
    // Moving the origin reads the translation straight out of the matrix.
    EXPECT_EQ(transform(fm(kA), 0, 0, 0), (std::array<float, 3>{v[0], v[1], v[2]}));
  }
  mtx_f_scale(rdram, fm(kA), 2, 3, 4);
  EXPECT_EQ(transform(fm(kA), 1, 1, 1), (std::array<float, 3>{2, 3, 4}));
}

TEST_F(MatrixTest, PointsAreRowVectorsAndTheFixedFormConvertsFirst) {
  set(fm(kA), {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 11, 12, 99});
  // x weighs row 0, y row 1 and z row 2, and row 3 is added: the first result is 1 + 0.5 * 4 - 7 +
  // 10 = 6. The 99s in the last column must not reach any result.
  EXPECT_EQ(transform(fm(kA), 1, 0.5f, -1), (std::array<float, 3>{1 + 2 - 7 + 10, 2 + 2.5f - 8 + 11, 3 + 3 - 9 + 12}));
  mtx_f_to_fixed(rdram, fm(kA), xm(kFixed));
  // Through the entry: matrix and x, y, z in a0..a3, the out-pointers on the stack.
  ctx.r4 = recomp::sign_extend32(kFixed);
  ctx.r5 = std::bit_cast<uint32_t>(1.0f);
  ctx.r6 = std::bit_cast<uint32_t>(0.5f);
  ctx.r7 = std::bit_cast<uint32_t>(-1.0f);
  for (addr_t i = 0; i < 3; ++i)
    guest::store<uint32_t>(rdram, kStackTop + 16 + 4 * i, kPoint + 0x20 + 4 * i);
  // The results go to kPoint + 0x20 because transform has already left the same numbers at kPoint,
  // where a call that stored nothing would still pass.
  run(0x800679E0);
  EXPECT_EQ(guest::load<float>(rdram, kPoint + 0x20), 6.0f);
  EXPECT_EQ(guest::load<float>(rdram, kPoint + 0x28), 9.0f);
}

TEST_F(MatrixTest, AxisRotationsNormaliseTheAxisAndUseTheTableSine) {
  mtx_f_rotate_axis(rdram, fm(kA), 90.0f, 0.0f, 1.0f, 0.0f);
  const auto p = transform(fm(kA), 1, 0, 0);
  EXPECT_NEAR(p[0], 0.0f, 2e-3f);
  EXPECT_NEAR(p[1], 0.0f, 2e-3f);
  EXPECT_NEAR(p[2], -1.0f, 2e-3f);
  EXPECT_EQ(fm(kA).m(3, 3), 1.0f);
  EXPECT_EQ(fm(kA).m(0, 3), 0.0f);

  // Axes of length 2 and 1 both normalise to exactly (0, 0, 1), so the matrices can be compared
  // bit for bit.
  mtx_f_rotate_axis(rdram, fm(kA), 33.0f, 0.0f, 0.0f, 2.0f);
  mtx_f_rotate_axis(rdram, fm(kB), 33.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(words(kA), words(kB));
  mtx_rotate_axis(rdram, xm(kFixed), 33.0f, 0.0f, 0.0f, 2.0f);
  mtx_f_to_fixed(rdram, fm(kB), xm(kOut));
  EXPECT_EQ(words(kFixed), words(kOut));

  // The length is 5, giving 0.6, 0 and -0.8, written back over the inputs.
  guest::store<float>(rdram, kPoint, 3.0f);
  guest::store<float>(rdram, kPoint + 4, 0.0f);
  guest::store<float>(rdram, kPoint + 8, -4.0f);
  vec3f_normalize(rdram, kPoint, kPoint + 4, kPoint + 8);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, kPoint), 0.6f);
  EXPECT_EQ(guest::load<float>(rdram, kPoint + 4), 0.0f);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, kPoint + 8), -0.8f);
}

// Random axes and angles against the turn about the axis built with the host's sine
// (Rodrigues' form, transposed for row vectors): the entries agree within the table
// sine's precision, and the axis's length does not matter.
TEST_F(MatrixTest, RandomAxisRotationsTurnAboutTheirAxis) {
  // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 random(1120);
  std::uniform_real_distribution<float> component(-3.0f, 3.0f), angle(-720.0f, 720.0f);
  for (int i = 0; i < 2000; ++i) {
    const float ax = component(random), ay = component(random), az = component(random), degrees = angle(random);
    const double length = std::sqrt(double{ax} * ax + double{ay} * ay + double{az} * az);
    // An axis near zero length has no dependable direction. All four numbers are drawn before the
    // skip, so later cases do not shift.
    if (length < 0.1)
      continue;
    const double u[3] = {ax / length, ay / length, az / length};
    const double theta = degrees * std::numbers::pi / 180.0, s = std::sin(theta), c = std::cos(theta);
    mtx_f_rotate_axis(rdram, fm(kA), degrees, ax, ay, az);
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 3; ++col) {
        // The column-vector rotation R = c I + s [u]x + (1 - c) u u^T, entry [col][r].
        const double cross[3][3] = {{0, -u[2], u[1]}, {u[2], 0, -u[0]}, {-u[1], u[0], 0}};
        // For 90 degrees about y, row 0, column 2 takes cross[2][0] = -1 times a sine of 1, so x
        // turns to -z, as in the single-axis test above.
        const double entry = (col == r ? c : 0.0) + s * cross[col][r] + (1 - c) * u[col] * u[r];
        ASSERT_NEAR(fm(kA).m(r, col), entry, 4e-3)
            << degrees << " about " << ax << "," << ay << "," << az << " [" << r << col << "]";
      }
      ASSERT_EQ(fm(kA).m(r, 3), 0.0f);
      ASSERT_EQ(fm(kA).m(3, r), 0.0f);
    }
    ASSERT_EQ(fm(kA).m(3, 3), 1.0f);
  }
}

}  // namespace
}  // namespace matrix_test
}  // namespace game
