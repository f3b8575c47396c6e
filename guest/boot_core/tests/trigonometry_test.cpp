/*
 * Checks the guest's angle, distance and heading routines against table entries, worked values and
 * the host's math library. The fixture puts the sine and correction tables into guest memory
 * before each test, and the routines read them there, so a test can change a constant and see
 * which routine follows it. Most calls go through typed wrappers; three go through run() with the
 * registers filled by hand, which also covers the argument layout guest callers use. Headings get
 * a second check from a host model that repeats the single-precision steps and must agree to the
 * last bit.
 */
#include "boot_core/trigonometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "boot_core_testing/game_data.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace trigonometry_test {
namespace {

using guest::addr_t;

constexpr addr_t kScratch = 0x80110000;

class TrigonometryTest : public guest::testing::GuestTest {
 protected:
  // The floor tests write their normals through the game-status record, so it is installed along
  // with the tables.
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
  }
  uint16_t table(int index) const { return data::quarter_sine(rdram, index); }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(TrigonometryTest, BinaryAngleSinesMirrorAndNegateTheQuarterWave) {
  EXPECT_EQ(sine_s16(rdram, 0), 0);
  // A quarter turn is the first angle of the mirrored quarter, which starts from the last entry,
  // 0x3FF.
  EXPECT_EQ(sine_s16(rdram, 0x4000), static_cast<int16_t>(table(0x3FF)));
  EXPECT_EQ(sine_s16(rdram, 0xC000), -sine_s16(rdram, 0x4000));
  EXPECT_EQ(sine_s16(rdram, 0x0010), static_cast<int16_t>(table(1)));
  EXPECT_EQ(sine_s16(rdram, 0x000F), 0);  // bits 0 to 3 take no part
  EXPECT_EQ(cosine_s16(rdram, 0), sine_s16(rdram, 0x4000));
  // The step is odd, so the low four bits vary; the expected angle masks them off as the lookup
  // does. One table step is 2 pi / 4096, about 0.0015 radians, which the 2e-3 tolerance covers.
  for (uint32_t a = 0; a < 0x10000; a += 0x123) {
    const double turn = static_cast<double>(a & ~0xFu) * 2.0 * std::numbers::pi / 65536.0;
    EXPECT_NEAR(sine_s16(rdram, static_cast<uint16_t>(a)) / 32767.0, std::sin(turn), 2e-3) << a;
    EXPECT_NEAR(cosine_s16(rdram, static_cast<uint16_t>(a)) / 32767.0, std::cos(turn), 2e-3) << a;
  }
}

TEST_F(TrigonometryTest, FloatsBecomeBinaryAngles) {
  // The fraction is cut toward zero and the low 16 bits are kept: 70000 - 65536 = 4464 = 0x1170,
  // and -3 past a multiple of 65536 gives 0xFFFD.
  struct Case {
    float x;
    uint16_t units;
  } cases[] = {{-1.0f, 0xFFFF},
               {70000.0f, 0x1170},
               {1048576.0f + 5.5f, 5},
               {-1048576.0f - 3.0f, 0xFFFD},
               {0.99f, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0xFFFF}};
  for (const Case& c : cases)
    EXPECT_EQ(float_to_angle_units(rdram, c.x), c.units) << c.x;
}

TEST_F(TrigonometryTest, FloatSinesAndCosinesFollowTheTable) {
  const float degrees[] = {0.0f, 30.0f, 45.0f, 90.0f, 135.0f, 200.0f, -60.0f, 721.0f};
  for (const float d : degrees) {
    const double r = d * std::numbers::pi / 180.0;
    EXPECT_NEAR(sine_degrees(rdram, d), std::sin(r), 2e-3) << d;
    EXPECT_NEAR(cosine_degrees(rdram, d), std::cos(r), 2e-3) << d;
    EXPECT_NEAR(sine_radians(rdram, static_cast<float>(r)), std::sin(r), 2e-3) << d;
    EXPECT_NEAR(cosine_radians(rdram, static_cast<float>(r)), std::cos(r), 2e-3) << d;
    // Sine goes to the first pointer and cosine to the second, equal to the single routines'
    // results without any tolerance.
    sincos_degrees(rdram, d, kScratch, kScratch + 4);
    EXPECT_EQ(guest::load<float>(rdram, kScratch), sine_degrees(rdram, d));
    EXPECT_EQ(guest::load<float>(rdram, kScratch + 4), cosine_degrees(rdram, d));
  }
  // Each routine scales by its own constant.
  data::radians_sine_scale(rdram) = 2.0 * test_data::kSineScale;
  // Doubling the radian routine's scale doubles its result and so its tolerance; the degree
  // routine, given the same angle, stays put.
  EXPECT_NEAR(sine_radians(rdram, 1.0f), 2.0 * std::sin(1.0), 4e-3);
  EXPECT_NEAR(sine_degrees(rdram, 57.29578f), std::sin(1.0), 2e-3);

  // The float takes the first argument slot, so the pointers start at a1. The radian scale is
  // still doubled here, and the expected 1.0 shows that this routine does not use it.
  ctx.f12.fl = std::numbers::pi_v<float> / 2.0f;  // angle in f12, the out-pointers in a1 and a2
  ctx.r5 = recomp::sign_extend32(kScratch);
  ctx.r6 = recomp::sign_extend32(kScratch + 4);
  run(0x8002A0B4);
  EXPECT_NEAR(guest::load<float>(rdram, kScratch), 1.0, 2e-3);
  EXPECT_NEAR(guest::load<float>(rdram, kScratch + 4), 0.0, 2e-3);
}

TEST_F(TrigonometryTest, WholeDegreeSinesUseTheDegreeTable) {
  const auto entry = [&](int d) { return float{data::int_degree_sines(rdram, d)}; };
  // Angles are first brought into 0 to 359, then folded onto entries 0 to 90: -90 becomes 270,
  // which is minus entry 90, and 100 becomes 180 - 100 = 80.
  EXPECT_EQ(sine_of_int_degrees(rdram, -90), -entry(90));
  EXPECT_EQ(sine_of_int_degrees(rdram, 450), entry(90));
  // Equality treats -0.0 and 0.0 alike, so the sign bit is tested to show that 180 falls in the
  // negated half.
  EXPECT_TRUE(std::signbit(sine_of_int_degrees(rdram, 180)));
  EXPECT_EQ(sine_of_int_degrees(rdram, 100), entry(80));
  EXPECT_EQ(sine_of_int_degrees(rdram, 91), entry(89));
  EXPECT_EQ(sine_of_int_degrees(rdram, 270), -entry(90));
  EXPECT_EQ(sine_of_int_degrees(rdram, -32768), -entry(8));  // -32768 mod 360 = -8, then 352
}

TEST_F(TrigonometryTest, SignsRoundingAndWrapping) {
  EXPECT_EQ(float_sign(rdram, 3.0f), 1.0f);
  EXPECT_EQ(float_sign(rdram, -0.1f), -1.0f);
  // NaN is neither above nor below zero, so it gets the sign 0.
  EXPECT_EQ(float_sign(rdram, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_TRUE(std::isnan(square_root_f(rdram, -1.0f)));
  EXPECT_EQ(square_root_f(rdram, 2.25f), 1.5f);

  // Halves round away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
  const std::pair<float, int32_t> rounds[] = {{0.49f, 0}, {-0.5f, -1}, {2.5f, 3}, {-2.5f, -3}, {1.49f, 1}};
  for (const auto& [x, r] : rounds)
    EXPECT_EQ(round_to_int(rdram, x), r) << x;

  // Far from zero the result is the remainder of the whole degrees: 3605.7 loses its fraction and
  // gives 5, and -3700 keeps its sign and gives -100, so the result can be negative there.
  const std::pair<float, float> wraps[] = {{-30.0f, 330.0f}, {725.0f, 5.0f},  {-3700.0f, -100.0f}, {3605.7f, 5.0f},
                                           {360.0f, 0.0f},   {-720.0f, 0.0f}, {359.5f, 359.5f},    {3600.0f, 0.0f}};
  for (const auto& [a, w] : wraps)
    EXPECT_EQ(wrap_angle_360(rdram, a), w) << a;
  EXPECT_TRUE(std::isnan(wrap_angle_360(rdram, std::numeric_limits<float>::quiet_NaN())));

  // The result is to minus from, wrapped by a full turn: 10 - 350 = -340 becomes 20. An exact half
  // turn wraps as well, so 180 comes out as -180 and -180 as 180.
  const std::tuple<float, float, float> differences[] = {{350.0f, 10.0f, 20.0f},
                                                         {10.0f, 350.0f, -20.0f},
                                                         {0.0f, 180.0f, -180.0f},
                                                         {180.0f, 0.0f, 180.0f},
                                                         {5.0f, 50.0f, 45.0f}};
  for (const auto& [from, to, d] : differences)
    EXPECT_EQ(signed_angle_difference(rdram, from, to), d) << from << " " << to;
}

TEST_F(TrigonometryTest, HeadingsPointZeroTowardMinusZAndNinetyTowardPlusX) {
  struct Case {
    float dx, dz, heading;
  } exact[] = {{0, -1, 0}, {1, 0, 90}, {0, 1, 180}, {-1, 0, 270}, {0, 0, 0}};
  // Starting from (2, 3) rather than the origin shows that the heading depends on the difference;
  // coinciding points give 0.
  for (const Case& c : exact)
    EXPECT_EQ(angle_to_point(rdram, 2.0f, 3.0f, 2.0f + c.dx, 3.0f + c.dz), c.heading);
  const float around[][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {2, 1}, {-3, 1}, {0.5f, -4}, {-1, -7}};
  for (const auto& d : around) {
    // Passing dx first and -dz second turns the usual arc tangent so that 0 lies toward minus z
    // and angles grow toward plus x.
    double expected = std::atan2(d[0], -d[1]) * 180.0 / std::numbers::pi;
    if (expected < 0)
      expected += 360.0;
    EXPECT_NEAR(angle_to_point(rdram, 0, 0, d[0], d[1]), expected, 0.4) << d[0] << "," << d[1];
  }
  ctx.f12.fl = 0.0f;  // x1, z1 in f12 and f14; x2, z2 as words in a2 and a3
  ctx.f14.fl = 0.0f;
  // The last two floats travel in integer registers, so their bit patterns are stored, not their
  // converted values.
  ctx.r6 = std::bit_cast<uint32_t>(-1.0f);
  ctx.r7 = 0;
  run(0x80029C80);
  EXPECT_EQ(ctx.f0.fl, 270.0f);
}

// The heading as the game builds it: the ratio of the smaller difference to
// the larger, 45 times it, the correction at the rounded double of that (halves away
// from zero), and the quadrant; all in single precision.
float heading_model(guest::Rdram rdram, float dx, float dz) {
  const float adx = std::fabs(dx), adz = std::fabs(dz);
  // Gives the angle away from the nearer axis, for a ratio from 0 to 1. A ratio of 0.5 gives half
  // = 22.5 and index 45, and that entry corrects the straight-line guess toward the true 26.57.
  const auto lean = [&](float r) {
    const float half = 45.0f * r;
    const double twice = static_cast<double>(half * 2.0f);
    const auto index = static_cast<int32_t>(twice >= 0 ? std::trunc(twice + 0.5) : -std::trunc(0.5 - twice));
    return half * data::arc_tangent_corrections(rdram, index);
  };
  // A tie goes to the second branch, and the strict comparison also means adx is not zero when it
  // divides.
  if (adx > adz) {
    const float l = lean(adz / adx);
    return dx >= 0 ? (dz >= 0 ? 90.0f + l : 90.0f - l) : (dz >= 0 ? 270.0f - l : 270.0f + l);
  }
  // Here adz is at least adx, so zero means the points coincide; returning now avoids 0 / 0.
  if (adz == 0)
    return 0.0f;
  const float l = lean(adx / adz);
  return dz >= 0 ? (dx >= 0 ? 180.0f - l : 180.0f + l) : (dx >= 0 ? l : 360.0f - l);
}

// Random points against the model bit for bit, and against the host's arc tangent
// within the correction table's accuracy.
TEST_F(TrigonometryTest, RandomHeadingsMatchTheModelAndTheArcTangent) {
  // The fixed seed makes a failing point come up again on the next run.
  std::mt19937 random(123);
  std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
  for (int i = 0; i < 20000; ++i) {
    const float x1 = coordinate(random), z1 = coordinate(random);
    float x2 = coordinate(random), z2 = coordinate(random);
    // Random points would hardly ever land on the diagonal, where the model changes branch, so
    // every eighth one is aimed there, with the sign alternating between the two diagonals.
    if (i % 8 == 0)
      x2 = x1 + (z2 - z1) * (i % 16 == 0 ? 1.0f : -1.0f);  // the tie |dx| = |dz|
    const float heading = angle_to_point(rdram, x1, z1, x2, z2);
    // These differences stay in single precision; wider ones would round differently and break the
    // bit-for-bit match.
    const float dx = x2 - x1, dz = z2 - z1;
    ASSERT_EQ(std::bit_cast<uint32_t>(heading), std::bit_cast<uint32_t>(heading_model(rdram, dx, dz)))
        << x1 << "," << z1 << " -> " << x2 << "," << z2;
    double host = std::atan2(dx, -dz) * 180.0 / std::numbers::pi;
    if (host < 0)
      host += 360.0;
    const double off = std::fabs(heading - host);
    // Near zero the two may fall on either side of the wrap: 359.99 against 0.01 is 0.02 apart,
    // not 359.98.
    ASSERT_LT(std::min(off, 360.0 - off), 0.1) << dx << "," << dz;
  }
}

TEST_F(TrigonometryTest, FloorNormalHeadingAndSlope) {
  // Each row is the normal's x, y and z, then the heading and the slope. The slope is the normal's
  // tilt from straight up, so y = 0.7071 gives 45.
  const float normals[][5] = {{0, 1, 0, 0, 0}, {1, 0, 0, 90, 90}, {0, 0.70710677f, -0.70710677f, 0, 45}};
  for (const auto& n : normals) {
    status.floor_normal_x() = n[0];
    status.floor_normal_y() = n[1];
    status.floor_normal_z() = n[2];
    EXPECT_NEAR(floor_normal_heading(rdram), n[3], 0.01) << n[0] << n[1] << n[2];
    EXPECT_NEAR(floor_slope_angle(rdram), n[4], 0.01) << n[0] << n[1] << n[2];
  }
}

TEST_F(TrigonometryTest, DistancesAndMovingAlongAHeading) {
  EXPECT_EQ(planar_distance(rdram, 1.0f, 1.0f, 4.0f, 5.0f), 5.0f);
  EXPECT_EQ(spatial_distance(rdram, 0.0f, 0.0f, 0.0f, 1.0f, -2.0f, 2.0f), 3.0f);

  // Each row is heading, distance and the expected x and z; the registers take the distance before
  // the heading.
  const float moves[][4] = {{0, 10, 0, -10}, {90, 10, 10, 0}, {180, 2, 0, 2}, {270, 4, -4, 0}};
  for (const auto& m : moves) {
    // The routine moves the point in place, so each case starts again from the origin.
    guest::store<float>(rdram, kScratch, 0.0f);
    guest::store<float>(rdram, kScratch + 4, 0.0f);
    ctx.r4 = recomp::sign_extend32(kScratch);  // every argument a word: two pointers, two floats
    ctx.r5 = recomp::sign_extend32(kScratch + 4);
    ctx.r6 = std::bit_cast<uint32_t>(m[1]);
    ctx.r7 = std::bit_cast<uint32_t>(m[0]);
    run(0x80029F9C);
    EXPECT_NEAR(guest::load<float>(rdram, kScratch), m[2], 0.05) << m[0];
    EXPECT_NEAR(guest::load<float>(rdram, kScratch + 4), m[3], 0.05) << m[0];
    // The routine must leave the stack pointer where it found it.
    EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
  }
}

}  // namespace
}  // namespace trigonometry_test
}  // namespace game
