// The ray casts against the map's colliders, against a small world laid out in guest
// memory.

#include <gtest/gtest.h>

#include "effects_maps/collision.h"
#include "effects_maps_testing/collision_fixture.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace world_raycast_test {
namespace {

using collision_testing::CollisionFixture;
using guest::addr_t;

class WorldRaycast : public guest::testing::GuestTest {
 protected:
  static constexpr addr_t kOut = 0x80190000;
  void SetUp() override {
    GuestTest::SetUp();
    world = std::make_unique<CollisionFixture>(rdram, kOut + 0x100);
  }
  // The collider hit from (x, y, z) along (dx, dy, dz) within `depth`, or -1.
  int32_t cast(uint32_t mask, float x, float y, float z, float dx, float dy, float dz, float depth) {
    guest::store<float>(rdram, kOut + 12, depth);
    return raycast_world_colliders(rdram, mask, x, y, z, dx, dy, dz, kOut, kOut + 4, kOut + 8, kOut + 12, kOut + 16,
                                   kOut + 20, kOut + 24);
  }
  float out(int i) { return guest::load<float>(rdram, kOut + 4u * static_cast<addr_t>(i)); }
  std::unique_ptr<CollisionFixture> world;
};

TEST_F(WorldRaycast, DownwardLevelAndGeneralRaysFindTheNearestCollider) {
  world->add_floor(-10, -10, 10, 10, 0.0f);
  const int32_t upper = world->add_floor(-10, -10, 10, 10, 5.0f);
  const int32_t wall = world->add_wall_x(20.0f, -10, 10, -10, 10, true);
  world->install();
  EXPECT_EQ(cast(0, 1, 10, 1, 0, -1, 0, 100), upper);
  EXPECT_EQ(out(1), 5.0f);
  EXPECT_EQ(out(3), 5.0f);
  EXPECT_EQ(out(5), 1.0f) << "the normal";
  EXPECT_EQ(cast(0, 0, 1, 0, 1, 0, 0, 100), wall);
  EXPECT_EQ(out(0), 20.0f);
  EXPECT_EQ(out(3), 20.0f);
  EXPECT_EQ(out(4), -1.0f);
  // A diagonal ray down onto the lower floor from between the two.
  EXPECT_EQ(cast(0, 0, 4, 0, 0.6f, -0.8f, 0, 100), 0);
  EXPECT_NEAR(out(3), 5.0f, 1e-5);
  EXPECT_NEAR(out(0), 3.0f, 1e-5);
  // (0, -2, 0) is a general ray: distances in units of that vector.
  EXPECT_EQ(cast(0, 1, 10, 1, 0, -2, 0, 100), upper);
  EXPECT_NEAR(out(3), 2.5f, 1e-6);
}

TEST_F(WorldRaycast, HitsAtTheDepthTheMaskAndTheDegenerateRay) {
  world->add_floor(-10, -10, 10, 10, 0.0f, 0x10000);
  const int32_t second = world->add_floor(-10, -10, 10, 10, 0.0f);
  world->install();
  EXPECT_EQ(cast(0, 0, 4, 0, 0, -1, 0, 4.0f), -1) << "a hit at exactly the depth is not reported";
  EXPECT_EQ(out(3), 4.0f) << "nothing written on a miss";
  EXPECT_EQ(cast(0, 0, 4, 0, 0, -1, 0, 4.01f), 0) << "equal distances: the lower collider";
  EXPECT_EQ(cast(0x10000, 0, 4, 0, 0, -1, 0, 10), second);
  EXPECT_EQ(cast(0, 0, 4, 0, 0, 0, 0, 10), -1);
  EXPECT_EQ(cast(0, 0, -4, 0, 0, 1, 0, 10), 0) << "two-sided: hit from below";
  EXPECT_EQ(cast(0, 30, 4, 0, 0, -1, 0, 10), -1) << "outside the triangles";
}

TEST_F(WorldRaycast, TheCollidersFlagsAndEntityIds) {
  world->add_floor(-10, -10, 10, 10, 0.0f, 0x00000007);
  world->install();
  EXPECT_EQ(collider_flags_of(rdram, 0), 7u);
  EXPECT_EQ(collider_flags_of(rdram, 0x4000), 0u);
  EXPECT_EQ(collider_flags_of(rdram, 0xFFFF), 0u) << "no floor (-1 as a halfword) counts as an entity";
}

}  // namespace
}  // namespace world_raycast_test
}  // namespace game
