/*
 * Checks the easing curves of update_lerp and the display-list words written by the rectangle
 * functions. The curve tests pin endpoints and hand-worked values, then compare random inputs with
 * lerp_model, a second implementation that reads the same constants and trigonometry tables from
 * guest memory, so the fixture must install both first. The rectangle tests point the list head at
 * a fixed address and read back what lies between it and the advanced head, which has to be
 * rewound before another drawing is compared. Both groups also run a guest entry address with
 * arguments in registers and on the stack.
 */
#include "boot_core/easing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

#include "boot_core_testing/game_data.h"
#include "data/boot_core.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace easing_test {
namespace {

using guest::addr_t;

class EasingTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    // K7 to K12, each of the tests' choosing: phases that end on a whole or half turn.
    const double constants[] = {std::numbers::pi / 2, 15.0 * std::numbers::pi / 4, 10.0 * std::numbers::pi,
                                std::numbers::pi,     std::numbers::pi / 2,        std::numbers::pi};
    // Slots 0 to 5 serve curve types 7 to 12 in that order.
    for (int32_t k = 0; k < 6; ++k)
      data::oscillation_constants(rdram, k) = constants[k];
  }
};

TEST_F(EasingTest, CurvesStartAtStartAndEndAtEnd) {
  for (int32_t type = 0; type <= 12; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(update_lerp(rdram, type, 3.0f, 11.0f, 5, 0), 11.0f);  // no duration: the end at once
    if (type <= 6) {
      EXPECT_EQ(update_lerp(rdram, type, 3.0f, 11.0f, 0, 8), 3.0f);
    }
    // Types 7 to 9 hit the end exactly because their offset is scaled by the remaining time, which
    // is zero here. Types 10 to 12 end wherever their sine or cosine puts them.
    if (type <= 9) {
      EXPECT_EQ(update_lerp(rdram, type, 3.0f, 11.0f, 8, 8), 11.0f);
    }
  }
  // An unknown type gives 0, but the zero-duration check comes first, so type 13 with no duration
  // still gives the end.
  EXPECT_EQ(update_lerp(rdram, 13, 3.0f, 11.0f, 5, 8), 0.0f);
  EXPECT_EQ(update_lerp(rdram, -1, 3.0f, 11.0f, 5, 8), 0.0f);
  EXPECT_EQ(update_lerp(rdram, 13, 3.0f, 11.0f, 5, 0), 11.0f);
}

// Types 1 to 3 raise t / D to the powers 2 to 4; types 4 to 6 do the same with the remaining time,
// measured back from the end. At half time type 2 gives 10 / 8 = 1.25 and type 5 gives 10 - 1.25 =
// 8.75.
TEST_F(EasingTest, PolynomialCurvesUseTheirPowers) {
  struct Case {
    int32_t type, t, d;
    float expected;
  } cases[] = {
      {0, 3, 4, 7.5f}, {1, 1, 2, 2.5f},  {2, 1, 2, 1.25f},  {3, 1, 2, 0.625f},
      {4, 1, 2, 7.5f}, {5, 1, 2, 8.75f}, {6, 1, 2, 9.375f}, {0, 6, 4, 15.0f},  // t past D extrapolates
  };
  for (const Case& c : cases)
    EXPECT_EQ(update_lerp(rdram, c.type, 0.0f, 10.0f, c.t, c.d), c.expected) << c.type;
}

TEST_F(EasingTest, TrigonometricCurvesFollowTheirPhase) {
  // Type 10 with K10 = pi: half the cosine's swing at t = D / 2.
  EXPECT_NEAR(update_lerp(rdram, 10, 0.0f, 10.0f, 2, 4), 5.0f, 0.01f);
  EXPECT_NEAR(update_lerp(rdram, 10, 0.0f, 10.0f, 4, 4), 10.0f, 0.01f);
  // Type 11 with K11 = pi/2: the sine's peak at t = D.
  EXPECT_NEAR(update_lerp(rdram, 11, 0.0f, 10.0f, 4, 4), 10.0f, 0.01f);
  EXPECT_NEAR(update_lerp(rdram, 11, 0.0f, 10.0f, 2, 4), 10.0f * std::sin(std::numbers::pi / 4), 0.02f);
  // Type 12 with K12 = pi: twice the delta at t = D.
  EXPECT_NEAR(update_lerp(rdram, 12, 0.0f, 10.0f, 4, 4), 20.0f, 0.02f);
  // Type 7 with K7 = pi/2: the phase at t = D / 2 is pi, so the offset is -(1/4) delta... on the far side.
  EXPECT_NEAR(update_lerp(rdram, 7, 0.0f, 10.0f, 2, 4), 10.0f + 2.5f, 0.02f);
  // Type 9 folds the cosine: the value stays on one side of end.
  for (int32_t t = 0; t <= 8; ++t)
    EXPECT_LE(update_lerp(rdram, 9, 0.0f, 10.0f, t, 8), 10.0f) << t;
  ctx.r4 = 0;  // through the entry: type, then the floats as words, then the counts
  ctx.r5 = std::bit_cast<uint32_t>(0.0f);
  ctx.r6 = std::bit_cast<uint32_t>(10.0f);
  ctx.r7 = 3;
  // The duration is the fifth argument, so it goes to sp+16, past the 16 bytes that o32 reserves
  // for the register arguments. The result is 10 * 3 / 4 = 7.5.
  guest::store<int32_t>(rdram, kStackTop + 16, 4);
  run(0x8002A3B4);
  EXPECT_EQ(ctx.f0.fl, 7.5f);
}

// The curves as their table gives them, with the counts' powers and differences in
// wrapping 32-bit arithmetic; the table sine and cosine are the trigonometry's own.
float lerp_model(guest::Rdram rdram, int32_t type, float start, float end, int32_t t, int32_t d) {
  if (d == 0)
    return end;
  // The unsigned cast turns negative types into large values, so one comparison rejects both sides
  // of the range.
  if (static_cast<uint32_t>(type) > 12)
    return 0.0f;
  // Goes through the signed type, so a wrapped power can turn negative: 50000 squared is
  // 2500000000, which becomes -1794967296.
  const auto f = [](uint32_t v) { return static_cast<float>(static_cast<int32_t>(v)); };
  // Multiplies unsigned because signed overflow is undefined in C++, while the curves need
  // wrapping.
  const auto pow = [](int32_t v, int n) {
    uint32_t p = 1;
    while (n-- > 0)
      p *= static_cast<uint32_t>(v);
    return p;
  };
  const auto k = [&](int32_t curve) { return data::oscillation_constants(rdram, curve - 7).get(); };
  const float delta = end - start;
  const uint32_t left = static_cast<uint32_t>(d) - static_cast<uint32_t>(t);
  const float fd = f(static_cast<uint32_t>(d)), ft = f(static_cast<uint32_t>(t)), fl = f(left);
  switch (type) {
    case 0:
      return (delta * ft) / fd + start;
    case 1:
    case 2:
    case 3:
      // Keep the multiplication ahead of the division: the random test compares bits, and another
      // order can round differently.
      return (f(pow(t, type + 1)) * delta) / f(pow(d, type + 1)) + start;
    case 4:
    case 5:
    case 6:
      return (delta + start) - (f(pow(static_cast<int32_t>(left), type - 2)) * delta) / f(pow(d, type - 2));
    case 7:
    case 8: {
      // Type 7 divides in single precision and only then widens. Type 8 uses t squared over D, so
      // its swings get faster as t grows.
      const double phase = type == 7 ? static_cast<double>(ft / fd) * k(7) * 4.0
                                     : static_cast<double>(f(pow(t, 2)) / fd) * k(8) * 4.0 / 15.0;
      const float c = cosine_radians(rdram, static_cast<float>(phase));
      return end - ((fl * (delta * c)) * fl) / (fd * fd);
    }
    case 9: {
      const float c =
          cosine_radians(rdram, static_cast<float>(static_cast<double>(f(pow(t, 2)) / fd) * k(9) * 4.0 / 40.0));
      // With the absolute value taken before scaling by delta, the curve touches the end but does
      // not cross it.
      return end - delta * std::fabs(((fl * c) * fl) / (fd * fd));
    }
    case 10: {
      const float c =
          cosine_radians(rdram, static_cast<float>(static_cast<double>(ft) * k(10) / static_cast<double>(fd)));
      // Computed in double and narrowed once at the end, unlike the single-precision curves above.
      return static_cast<float>(static_cast<double>(start) + 0.5 * (static_cast<double>(delta) * (1.0 - c)));
    }
    case 11:
      return start +
             delta * sine_radians(rdram, static_cast<float>(static_cast<double>(ft) * k(11) / static_cast<double>(fd)));
    // Only type 12 arrives here, since the range was checked at the top.
    default: {
      const float c =
          cosine_radians(rdram, static_cast<float>(static_cast<double>(ft) * k(12) / static_cast<double>(fd)));
      return static_cast<float>(static_cast<double>(start) + static_cast<double>(delta) * (1.0 - c));
    }
  }
}

// Every curve against the model, bit for bit, over random types, counts (frame counts
// of a game, then counts whose powers and differences wrap), ends and constants.
TEST_F(EasingTest, RandomCurvesMatchTheirTable) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(124);
  std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
  for (int32_t k = 0; k < 6; ++k)
    data::oscillation_constants(rdram, k) = std::uniform_real_distribution<double>(0.1, 40.0)(random);
  for (int i = 0; i < 20000; ++i) {
    // Gives -1 to 13, one invalid type on either side of the range.
    const int32_t type = static_cast<int32_t>(random() % 15) - 1;
    // t runs from -5 to 84 and d from -10 to 69, so negative times, zero durations and times past
    // the end all occur.
    int32_t t = static_cast<int32_t>(random() % 90) - 5, d = static_cast<int32_t>(random() % 80) - 10;
    if (i % 4 == 0) {
      t = static_cast<int32_t>(random());
      d = static_cast<int32_t>(random());
    }
    const float start = value(random), end = value(random);
    const float got = update_lerp(rdram, type, start, end, t, d);
    const float expected = lerp_model(rdram, type, start, end, t, d);
    // Comparing bits tells -0.0 from 0.0 and lets equal NaNs match. Wrapped powers can divide by
    // zero: a d of 65536 squares to 0 in 32 bits.
    ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected))
        << "type " << type << " t " << t << " d " << d << " start " << start << " end " << end << ": " << got << " vs "
        << expected;
  }
}

class RectangleTest : public guest::testing::GuestTest {
 protected:
  static constexpr addr_t kList = 0x80120000;
  void SetUp() override {
    GuestTest::SetUp();
    data::display_list_head(rdram) = kList;
  }
  // Relies on the drawing functions moving the head past what they wrote.
  std::vector<uint32_t> words() const {
    std::vector<uint32_t> out;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 4)
      out.push_back(guest::load<uint32_t>(rdram, a));
    return out;
  }
};

TEST_F(RectangleTest, ARectangleIsNineCommandsWithItsCornersOrdered) {
  // The corners come in reverse order, and the red 0x112 keeps only its low byte, 0x12.
  draw_solid_rect(rdram, 10, 20, 5, 2, 0x112, 0x34, 0x56, 255);
  const std::vector<uint32_t> opaque = {0xE7000000,
                                        0,
                                        0xDE000000,
                                        data::kSolidRectSetup,
                                        0xE200001C,
                                        0x0F0A4000,
                                        0xFCFFFFFF,
                                        0xFFFDFCFE,
                                        0xFA000000,
                                        0x123456FF,
                                        0xF6000000 | 10u << 14 | 20u << 2,
                                        5u << 14 | 2u << 2,
                                        0xE7000000,
                                        0,
                                        0xE200001C,
                                        0x0F0A7008,
                                        0xFCFFFFFF,
                                        0xFFFCF279};
  EXPECT_EQ(words(), opaque);
  // Rewinding makes the second drawing overwrite the first, so words() returns just its commands.
  data::display_list_head(rdram) = kList;
  draw_filled_rect(rdram, 5, 2, 10, 20, 0x12, 0x34, 0x56, 255);
  EXPECT_EQ(words(), opaque);

  data::display_list_head(rdram) = kList;
  // An alpha of 254 is enough to select different mode and combiner words from those of the opaque
  // case.
  draw_solid_rect(rdram, -1, 0, 1030, 3, 1, 2, 3, 254);
  const std::vector<uint32_t> w = words();
  ASSERT_EQ(w.size(), 18u);
  EXPECT_EQ(w[5], 0x00504240u);
  EXPECT_EQ(w[7], 0xFFFDF6FBu);
  EXPECT_EQ(w[9], 0x010203FEu);
  // Corners are sorted as signed numbers before being cut to ten bits, so 1030 becomes 6 here.
  EXPECT_EQ(w[10], 0xF6000000u | (1030u & 0x3FF) << 14 | 3u << 2);  // -1 sorts first and arrives as 1023
  EXPECT_EQ(w[11], 0x3FFu << 14);
}

TEST_F(RectangleTest, TheEntryTakesColoursFromTheStack) {
  ctx.r4 = 1;
  ctx.r5 = 2;
  ctx.r6 = 3;
  ctx.r7 = 4;
  // The last value, 0x1FF, is wider than a byte and must arrive as 0xFF.
  const uint32_t colour[] = {0xAA, 0xBB, 0xCC, 0x1FF};
  for (addr_t i = 0; i < 4; ++i)
    guest::store<uint32_t>(rdram, kStackTop + 16 + 4 * i, colour[i]);
  run(0x8002AAC4);
  const std::vector<uint32_t> w = words();
  ASSERT_EQ(w.size(), 18u);
  EXPECT_EQ(w[9], 0xAABBCCFFu);
  EXPECT_EQ(w[10], 0xF6000000u | 3u << 14 | 4u << 2);
  EXPECT_EQ(w[11], 1u << 14 | 2u << 2);
}

}  // namespace
}  // namespace easing_test
}  // namespace game
