// Room kkj_x504's burst and fades through the lookup with the room resident: the
// effect's spawn and the random numbers are stand-ins; each particle's values are
// worked out from the burst's rule with the game's trigonometry, the fades' amounts by
// hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "effect_overlays/thrown_flipbook_sprite.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_unique_2/kkj_x504.h"

namespace game {
namespace kkj_x504_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kInstances = 0x80330000, kData = 0x80340000;

struct Spawn {
  int32_t variant;
  float x, y, z, size;
  int32_t duration;
};
std::vector<Spawn> spawns;
std::vector<int32_t> randoms;  // handed out in turn
size_t next_random = 0;
std::vector<std::string> overlay;

// The index is taken before the push, so both addresses and the recorded entry share one number.
// Spawn 5, for example, gets the instance at 0x803300A0 and the data at 0x80340500. The data
// pointer has to be in place on return, because the native writes the particle's values through
// it.
addr_t spawn(guest::Rdram rdram, int32_t variant, float x, float y, float z, float size, int32_t duration) {
  const addr_t instance = kInstances + 0x20u * static_cast<uint32_t>(spawns.size());
  EffectObject(rdram, instance).data() = kData + 0x100u * static_cast<uint32_t>(spawns.size());
  spawns.push_back({variant, x, y, z, size, duration});
  return instance;
}
// Wraps round when the list runs out, so the list must hold at least one number before a native
// draws from it.
int32_t random_stand_in(guest::Rdram, int32_t n) {
  EXPECT_EQ(n, 10);
  return randoms[next_random++ % randoms.size()];
}
void rgb(guest::Rdram, int32_t which, int32_t r, int32_t g, int32_t b) {
  overlay.push_back("rgb " + std::to_string(which) + " " + std::to_string(r) + " " + std::to_string(g) + " " +
                    std::to_string(b));
}
// The amount is cut to an integer for the log, so a fraction would not show in the comparison.
void front(guest::Rdram, int32_t type, float amount) {
  overlay.push_back("front " + std::to_string(type) + " " + std::to_string(static_cast<int>(amount)));
}

class KkjX504 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kKkjX504Section.value));
    test_data::install_trigonometry_tables(rdram);
    using recomp::overlays::replace_function;
    replace_function(effects::spawn_effect_7a.address, &guest::entry<&spawn>);
    replace_function(call::random_number.address, &guest::entry<&random_stand_in>);
    replace_function(call::screen_overlay_set_rgb.address, &guest::entry<&rgb>);
    replace_function(call::screen_overlay_set_front.address, &guest::entry<&front>);
    spawns.clear();
    overlay.clear();
    next_random = 0;
  }
  int32_t run_native(addr_t native, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, ScriptInstance(rdram, kScript), initial);
  }
};

TEST_F(KkjX504, TheBurstSpawnsTwentyEightParticlesLaidOutByTheTable) {
  // These are powers of two, exact in binary, so multiplying by them adds no rounding and the
  // results can be compared for equality.
  constexpr double k1 = 0.25, k2 = 2.0, k3 = 0.5, k4 = 0.125;
  data::kkj_x504_velocity_scale(rdram) = k1;
  data::kkj_x504_spread_scale(rdram) = k2;
  data::kkj_x504_size_step(rdram) = k3;
  data::kkj_x504_random_factor(rdram) = k4;
  for (int32_t i = 0; i < 28; ++i) {
    // Each entry is a pair, a length and then an angle in degrees. Entry 2 is (12, 26); entry 5
    // has length 0 to test the centre.
    data::kkj_x504_burst_layout(rdram, 2 * i) = static_cast<int16_t>(i == 5 ? 0 : 10 + i);
    data::kkj_x504_burst_layout(rdram, 2 * i + 1) = static_cast<int16_t>(13 * i);
  }
  // Two numbers are drawn per particle from a list of five, so the pairs shift along: particle 3
  // takes draws 6 and 7, which are 9 and 10.
  randoms = {3, 9, 10, 0, 7};
  EXPECT_EQ(run_native(call::kkj_x504_SpawnParticleBurst.address, true), 2);
  // Stops the test on a wrong count, since the loop below indexes the spawns up to 27.
  ASSERT_EQ(spawns.size(), 28u);
  for (int32_t i = 0; i < 28; ++i) {
    const float a = i == 5 ? 0.0f : static_cast<float>(10 + i), b = static_cast<float>(13 * i);
    // The product is rounded to float first, then widened to double for the scale and narrowed
    // again. The exact comparisons below need this same order of rounding. The horizontal spread
    // uses the room's scale, the vertical one a fixed 1.5.
    const float hx = static_cast<float>(static_cast<double>(a * call::cosine_degrees(rdram, b)) * k2);
    const float hy = static_cast<float>(static_cast<double>(a * call::sine_degrees(rdram, b)) * 1.5);
    const Spawn& s = spawns[static_cast<size_t>(i)];
    // Variants alternate between 2 and 3, while size and duration repeat every four particles:
    // particle 7 has variant 3, size 2.5 and duration 42.
    EXPECT_EQ(s.variant, 2 + i % 2) << i;
    EXPECT_EQ(s.x, hx + 600.0f) << i;
    EXPECT_EQ(s.y, hy + 100.0f) << i;
    EXPECT_EQ(s.z, -150.0f) << i;
    EXPECT_EQ(s.size, 1.0f + 0.5f * static_cast<float>(i % 4)) << i;
    EXPECT_EQ(s.duration, 30 + 4 * (i % 4)) << i;
    const Effect7aPart p(rdram, kData + 0x100u * static_cast<uint32_t>(i));
    const int32_t r1 = randoms[(2 * i) % 5], r2 = randoms[(2 * i + 1) % 5];
    // Loaded as a raw word, so just the all-zero pattern passes; a float comparison would accept
    // -0.0 as well.
    EXPECT_EQ(guest::load<int32_t>(rdram, p.phase().address()), 0) << i;
    // For particle 3 the first draw is 9, giving 9 x 0.125 + 0.25 = 1.375; its second draw, 10,
    // gives a spin rate of 5.
    EXPECT_EQ(p.phase_rate(), static_cast<float>(r1 * k4 + k1)) << i;
    EXPECT_EQ(p.spin(), static_cast<float>(35 * i)) << i;
    EXPECT_EQ(p.spin_rate(), static_cast<float>(r2 - 5)) << i;
    // The sideways drift takes its angle from the entry's length, not from its angle: length 12
    // gives 180 degrees and so about -5. The outward part, the offset times the velocity scale, is
    // added to it.
    EXPECT_EQ(p.velocity_x(),
              5.0f * call::cosine_degrees(rdram, 15.0f * a) + static_cast<float>(static_cast<double>(hx) * k1))
        << i;
    EXPECT_EQ(p.velocity_y(), static_cast<float>(static_cast<double>(hy) * k1)) << i;
    EXPECT_EQ(p.velocity_z(), 2.0f) << i;
    EXPECT_EQ(p.gravity(), -0.1f) << i;
  }
  // An entry of length 0 sits at the centre with velocity (5, 0).
  EXPECT_EQ(spawns[5].x, 600.0f);
  EXPECT_EQ(spawns[5].y, 100.0f);
  EXPECT_EQ(Effect7aPart(rdram, kData + 0x500).velocity_x(), 5.0f);
  EXPECT_EQ(Effect7aPart(rdram, kData + 0x500).velocity_y(), 0.0f);
}

TEST_F(KkjX504, EachFadeTakesFourCalls) {
  struct Case {
    addr_t native;
    std::vector<int> amounts;
  };
  // Steps of 64, held at the ends: upward 192 + 64 would be 256 and stops at 255, downward 63 - 64
  // would be -1 and stops at 0.
  const Case cases[] = {{call::kkj_x504_FadeInOverlay.address, {64, 128, 192, 255}},
                        {call::kkj_x504_FadeOutOverlay.address, {191, 127, 63, 0}}};
  for (const Case& c : cases) {
    std::vector<std::string> want;
    for (size_t k = 0; k < c.amounts.size(); ++k) {
      overlay.clear();
      // The initial flag is true on the first call alone; later calls must continue from the level
      // kept by the native. Status 0 asks for another call and 2 comes together with the last
      // amount.
      EXPECT_EQ(run_native(c.native, k == 0), k + 1 == c.amounts.size() ? 2 : 0) << k;
      EXPECT_EQ(overlay, (std::vector<std::string>{"rgb 0 160 160 160", "front 1 " + std::to_string(c.amounts[k])}))
          << k;
    }
  }
}

}  // namespace
}  // namespace kkj_x504_test
}  // namespace game
