// The status bar's sparkle burst: its spawn, a particle's flight against a plain model
// of the update, its single life, and the display-list words the draw appends.

#include <gtest/gtest.h>

#include <vector>

#include "boot_core_testing/game_data.h"
#include "call_recorder.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "data/player_data.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_data/status_bar_sparkles.h"

namespace game {
namespace status_bar_sparkles_test {
namespace {

using testing::CallRecorder;

// Drives the sparkle burst through its spawn, update and draw calls in game memory and compares
// the results exactly with a plain model or with literal words. The fixture puts small computed
// patterns in the tables, so a particle's path follows from its slot number. Each test spawns
// burst 0 and then reads, steps or draws it. The records are views of the same memory, so one
// taken right after the spawn also shows what later updates change.
constexpr guest::addr_t kBurst = 0x8010D000, kListStart = 0x80300000, kPool = 0x80164000;

class SparkleTest : public guest::testing::GuestTest {
 protected:
  // The section load comes before the table writes, so it cannot overwrite them.
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    gs = test_data::install_game_status(rdram);
    recorder.stand_in(call::random_number.address, 10);
    for (guest::addr_t a = 0; a < SparkleBurstRecord::kSize; ++a)
      guest::store<uint8_t>(rdram, kBurst + a, 0);
    for (guest::addr_t k = 0; k < 56; ++k) {
      // Pair k holds (k % 7 - 3, k % 5 - 2), so k = 8, the pair of slot 9, gives (-2, 1).
      guest::store<int8_t>(rdram, data::kSparkleVelocities + 2 * k, static_cast<int8_t>(k % 7 - 3));
      guest::store<int8_t>(rdram, data::kSparkleVelocities + 2 * k + 1, static_cast<int8_t>(k % 5 - 2));
    }
    // Thirty entries serve ages 0 to 29; the last, 3 * 29 + 1 = 88, still fits a byte.
    for (guest::addr_t a = 0; a < 30; ++a)
      guest::store<uint8_t>(rdram, data::kSparkleScaleCurve + a, static_cast<uint8_t>(3 * a + 1));
    data::sparkle_speed_factor(rdram) = 1.5;
    data::sparkle_drag(rdram) = 0.9;
    data::sparkle_scale_factor(rdram) = 0.05;
  }
  CallRecorder recorder;
  GameStatusRecord gs{nullptr, 0};
};

TEST_F(SparkleTest, OnlyBurstZeroSpawnsAndItsParticlesWaitForTheFirstUpdate) {
  call::status_bar_sparkle_spawn(rdram, 1, 5.0f, 6.0f, 2.0f);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kBurst), 0);
  call::status_bar_sparkle_spawn(rdram, 0, 5.0f, 6.0f, 2.0f);
  const SparkleBurstRecord burst = status_bar_sparkles(rdram);
  EXPECT_EQ(burst.active(), 1);
  EXPECT_EQ(burst.life(), 40);
  EXPECT_EQ(burst.x(), 5.0f);
  EXPECT_EQ(burst.scale(), 2.0f);
  // Particle slots are counted from 1 here; the first update takes the age from -1 to 0.
  for (int32_t k = 1; k <= 56; ++k)
    EXPECT_EQ(burst.slot(k).age(), -1);
}

TEST_F(SparkleTest, EachParticleFliesOnceAlongItsDraggedVelocity) {
  call::status_bar_sparkle_spawn(rdram, 0, 100.0f, 50.0f, 1.0f);
  const SparkleBurstRecord burst = status_bar_sparkles(rdram);
  const SparkleParticle p = burst.slot(9);  // the ninth velocity pair: (-2, 1)
  // The table's y of 1 is negated, so the start velocity is (-3, -1.5).
  float x = 100.0f, y = 50.0f, vx = static_cast<float>(-2 * 1.5), vy = static_cast<float>(-1 * 1.5);
  for (int frame = 0; frame < 30; ++frame) {
    call::status_bar_sparkle_update(rdram);
    ASSERT_EQ(p.age(), frame);
    // The move uses the velocity from before the drag: the first update gives x = 97 and y = 48.5,
    // and the second, with vx down to -2.7, gives x = 94.3.
    x += vx;
    y += vy;
    // The product is taken in double and rounded to float every frame, because the position checks
    // are exact and the rounding carries forward.
    vx = static_cast<float>(vx * 0.9);
    vy = static_cast<float>(vy * 0.9);
    EXPECT_EQ(p.x(), x) << frame;
    EXPECT_EQ(p.y(), y) << frame;
    EXPECT_EQ(p.scale(), static_cast<float>((3 * frame + 1) * 0.05)) << frame;
  }
  EXPECT_EQ((std::vector<int>{p.color(0), p.color(1), p.color(2), p.color(3)}), (std::vector<int>{138, 138, 138, 255}));
  call::status_bar_sparkle_update(rdram);  // the 31st: life 9, so it retires
  EXPECT_EQ(p.age(), -31);
  // These nine calls make 40 updates and use up the life of 40, yet the burst is still active; it
  // takes one more call to clear it.
  for (int frame = 31; frame < 40; ++frame)
    call::status_bar_sparkle_update(rdram);
  EXPECT_EQ(burst.active(), 1);
  call::status_bar_sparkle_update(rdram);
  EXPECT_EQ(burst.active(), 0);
}

TEST_F(SparkleTest, TheDrawAppendsItsSetUpAlwaysAndFourCommandsAParticle) {
  data::display_list_head(rdram) = kListStart;
  data::display_list_pool(rdram) = kPool;
  data::matrix_slot_count(rdram) = 3;
  call::status_bar_sparkle_draw(rdram);
  const uint32_t slot3 = kPool + 0x11630 + 64 * 3;
  const std::vector<uint32_t> setup = {0xE7000000, 0,          0xDB060000, 0,          0xED000000,
                                       0x005003C0, 0xDC080008, 0x801096B0, 0xDA380007, slot3,
                                       0xDE000000, 0x80109710, 0xFB000000, 0x7F7F7F7F};
  // Fourteen words make seven two-word commands, 56 bytes, appended although no burst has been
  // spawned yet.
  ASSERT_EQ(data::display_list_head(rdram), kListStart + 4 * setup.size());
  for (size_t i = 0; i < setup.size(); ++i)
    EXPECT_EQ(guest::load<uint32_t>(rdram, kListStart + 4 * static_cast<uint32_t>(i)), setup[i]) << i;

  call::status_bar_sparkle_spawn(rdram, 0, 100.0f, 50.0f, 1.0f);
  for (int i = 0; i < 3; ++i)
    call::status_bar_sparkle_update(rdram);  // every particle at age 2
  // Rewinding the head puts the second list over the first, so its offsets count from kListStart
  // again.
  data::display_list_head(rdram) = kListStart;
  data::matrix_slot_count(rdram) = 0;
  call::status_bar_sparkle_draw(rdram);
  ASSERT_EQ(data::display_list_head(rdram), kListStart + 56 + 56 * 32);
  for (uint32_t k = 0; k < 56; ++k) {
    // This 56 is the set-up's size in bytes, not the particle count.
    const guest::addr_t at = kListStart + 56 + 32 * k;
    EXPECT_EQ(guest::load<uint32_t>(rdram, at), 0xDA380000u);
    // The set-up took matrix slot 0, so particle k has slot k + 1.
    EXPECT_EQ(guest::load<uint32_t>(rdram, at + 4), kPool + 0x11630 + 64 * (k + 1));
    EXPECT_EQ(guest::load<uint32_t>(rdram, at + 8), 0xFA000000u | 78);
    // 0x8A is 138, the colour the flight test reads from the particle.
    EXPECT_EQ(guest::load<uint32_t>(rdram, at + 12), 0x8A8A8AFFu);
    EXPECT_EQ(guest::load<uint32_t>(rdram, at + 16), 0xDE000000u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, at + 20), 0x801097D8u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, at + 24), 0xD8380002u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, at + 28), 0x40u);
  }
}

}  // namespace
}  // namespace status_bar_sparkles_test
}  // namespace game
