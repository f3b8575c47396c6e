// The NPC move tests and the floor probes against a small world of colliders.

#include <gtest/gtest.h>

#include <cmath>

#include "boot_core_testing/game_data.h"
#include "effects_maps_testing/collision_fixture.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_movement/collision_probes.h"
#include "game_data/collision.h"

namespace game {
namespace collision_probes_test {
namespace {

using collision_testing::CollisionFixture;
using guest::addr_t;

class CollisionProbes : public guest::testing::GuestTest {
 protected:
  static constexpr addr_t kData = 0x80190000;
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    test_data::install_game_status(rdram);
    test_data::install_trigonometry_tables(rdram);
    collider_set(rdram).count() = 0;
    world = std::make_unique<CollisionFixture>(rdram, kData + 0x100);
  }
  // A point at (x, y, z) for a probe; returns the probe's result.
  using MoveTest = int32_t (*)(guest::Rdram, uint32_t, addr_t, addr_t, addr_t, float, float, float, float);
  int32_t move(MoveTest test, float& x, float y, float& z, float length, float yaw, float height, float width) {
    guest::store<float>(rdram, kData, x);
    guest::store<float>(rdram, kData + 4, y);
    guest::store<float>(rdram, kData + 8, z);
    const int32_t result = test(rdram, 0, kData, kData + 4, kData + 8, length, yaw, height, width);
    x = guest::load<float>(rdram, kData);
    z = guest::load<float>(rdram, kData + 8);
    EXPECT_EQ(guest::load<float>(rdram, kData + 4), y) << "y is never changed";
    return result;
  }
  std::unique_ptr<CollisionFixture> world;
};

TEST_F(CollisionProbes, WithoutAWallTheMoveIsWhole) {
  world->install();
  float x = 0.0f, z = 0.0f;
  EXPECT_EQ(move(npc_test_move_wall, x, 0.0f, z, 5.0f, 90.0f, 0.0f, 20.0f), 0);
  EXPECT_NEAR(x, 5.0f, 1e-2);
  EXPECT_NEAR(z, 0.0f, 1e-2);
  x = 0.0f;
  EXPECT_EQ(move(npc_test_move_wall, x, 0.0f, z, -5.0f, 90.0f, 0.0f, 20.0f), 0) << "a negative length moves forward";
  EXPECT_NEAR(x, 5.0f, 1e-2);
}

TEST_F(CollisionProbes, AWallAheadStopsThePointItsRadiusInFront) {
  const int32_t wall = world->add_wall_x(8.0f, -100, 100, -10, 100, true);
  world->install();
  float x = 0.0f, z = 0.0f;
  EXPECT_EQ(move(npc_test_move_wall, x, 0.0f, z, 5.0f, 90.0f, 0.0f, 20.0f), 1);
  EXPECT_NEAR(x, -2.0f, 1e-3);  // 10 (half the width) in front of the wall
  EXPECT_NEAR(z, 0.0f, 1e-3);
  EXPECT_EQ(data::last_collider_hit(rdram), wall);
}

TEST_F(CollisionProbes, AWallMetAtAnAngleIsSlidAlong) {
  world->add_wall_x(8.0f, -100, 100, -10, 100, true);
  world->install();
  float x = 0.0f, z = 0.0f;
  EXPECT_EQ(move(npc_test_move_wall, x, 0.0f, z, 4.0f, 45.0f, 0.0f, 20.0f), 1);
  // The diagonal ray (s = c = 0.707), from 5 behind the point with a reach of 19, meets
  // the wall d = (8 + 5 s) / s along: the point goes k = d - 19 along the ray, the step
  // of 4, and half the step's part along the wall (none in x, -2 c in z).
  const float s = std::sqrt(0.5f), k = (8.0f + 5.0f * s) / s - 19.0f;
  EXPECT_NEAR(x, (k + 4.0f) * s, 2e-2);
  EXPECT_NEAR(z, (-2.0f - k - 4.0f) * s, 2e-2);
}

TEST_F(CollisionProbes, TheTwiceAndTallTestsProbeAtTheirHeights) {
  // A low wall met only at 10.01 above the feet; a band met only at 20.
  const int32_t low = world->add_wall_x(8.0f, -100, 100, 5.0f, 12.0f, true);
  world->add_wall_x(-8.0f, -100, 100, 18.0f, 22.0f, false);
  world->install();
  float x = 0.0f, z = 0.0f;
  EXPECT_EQ(move(npc_test_move_wall_twice, x, 0.0f, z, 5.0f, 90.0f, 40.0f, 20.0f), 1);
  EXPECT_NEAR(x, -2.0f, 1e-3) << "the position the second probe produced";
  EXPECT_EQ(data::last_collider_hit(rdram), low);
  x = 0.0f;
  EXPECT_EQ(move(npc_test_move_wall_tall, x, 0.0f, z, 5.0f, 270.0f, 40.0f, 20.0f), 3);
  // The 20 probe stopped it 10 from the band's wall; the 10.01 probe started from there
  // and moved it on, the low wall being behind it.
  EXPECT_NEAR(x, 2.0f - 5.0f, 1e-3);
}

TEST_F(CollisionProbes, TheThreeRayFloorTakesTheHighestAndKeepsYOnAMiss) {
  world->add_floor(-100, -100, 100, 100, 0.0f);
  world->add_floor(-3, -14, 3, -6, 5.0f);  // under the ray at yaw 0 only (radius 25 / 2.5)
  world->install();
  guest::store<float>(rdram, kData, 0.0f);
  guest::store<float>(rdram, kData + 4, 20.0f);
  guest::store<float>(rdram, kData + 8, 0.0f);
  guest::store<float>(rdram, kData + 12, 30.0f);
  EXPECT_EQ(test_floor_three_rays(rdram, 0, kData, kData + 4, kData + 8, kData + 12, 0.0f, 25.0f), 1);
  EXPECT_EQ(guest::load<float>(rdram, kData + 4), 5.0f);
  EXPECT_EQ(guest::load<float>(rdram, kData + 12), 15.0f);
  guest::store<float>(rdram, kData, 500.0f);
  guest::store<float>(rdram, kData + 4, 20.0f);
  EXPECT_EQ(test_floor_three_rays(rdram, 0, kData, kData + 4, kData + 8, kData + 12, 0.0f, 25.0f), 0);
  EXPECT_EQ(guest::load<float>(rdram, kData + 4), 20.0f);
}

}  // namespace
}  // namespace collision_probes_test
}  // namespace game
