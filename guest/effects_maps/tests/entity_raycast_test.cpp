// The ray cast against the world entities' boxes, with the box tables laid out as the
// main segment holds them and entities placed and turned by the tests.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "boot_core_testing/game_data.h"
#include "effects_maps/collision.h"
#include "effects_maps_testing/entity_box_tables.h"
#include "game_data/entities.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library/matrix.h"

namespace game::testing {
namespace entity_raycast_test {
namespace {

using guest::addr_t;

// Casts rays at square boxes that the tests put into an entity table in guest memory, and checks
// the slot returned and the seven output words. `place` fills a record and links it into the
// table, `cast` stores the reach and runs the query, and `out` reads the results: 0 to 2 are the
// hit point, 3 the distance, 4 to 6 the normal. The outputs stay in one fixed block, so they must
// be read before the next cast.
constexpr addr_t kOut = 0x80640000;
constexpr addr_t kTable = 0x80641000;
constexpr addr_t kEntities = 0x80642000;
class EntityRaycast : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    collision_testing::install_entity_box_tables(rdram);
    data::current_entity_table(rdram) = kTable;
    // A zero word is an empty slot, so a test meets just the entities it places.
    for (int slot = 0; slot < kEntitySlots; ++slot)
      guest::store<uint32_t>(rdram, kTable + 4u * slot, 0);
  }

  // A box of the given size at the position, turned about y by `yaw` degrees.
  Entity place(int slot, float x, float y, float z, int16_t size, int16_t height, float yaw, uint32_t flags = 0) {
    const Entity e(rdram, kEntities + Entity::kSize * static_cast<addr_t>(slot));
    guest::store<uint32_t>(rdram, kTable + 4u * slot, e.address());
    e.flags() = flags;
    e.box_size_x() = size;
    e.box_size_z() = size;
    e.box_height() = height;
    e.pos().x() = x;
    e.pos().y() = y;
    e.pos().z() = z;
    e.rotation().x() = 0;
    e.rotation().y() = yaw;
    e.rotation().z() = 0;
    // The matrix turns world directions into the box's own axes, hence the negated yaw; it must
    // agree with rotation().y().
    mtx_f_rotate_axis(rdram, e.inverse_rotation(), -yaw, 0, 1, 0);
    e.bounding_radius() = static_cast<float>(size);
    return e;
  }

  int32_t cast(std::array<float, 3> o, std::array<float, 3> d, float depth) {
    // The depth word works both ways: it limits the reach on entry and holds the hit distance on
    // return, so it has to be written again before each cast.
    guest::store<float>(rdram, kOut + 12, depth);
    return raycast_entity_colliders(rdram, o[0], o[1], o[2], d[0], d[1], d[2], kOut, kOut + 4, kOut + 8, kOut + 12,
                                    kOut + 16, kOut + 20, kOut + 24);
  }
  float out(int i) const { return guest::load<float>(rdram, kOut + 4u * static_cast<addr_t>(i)); }
};

TEST_F(EntityRaycast, ARayDownFindsTheNearestTopAndReportsItOnTheRay) {
  place(3, 100, 0, 50, 20, 10, 0);
  place(5, 100, 4, 50, 20, 10, 0);  // the same box, 4 higher: nearer from above
  // The size is the full width and the position is the centre of the base, so x 90 to 110 and z 40
  // to 60 are covered. The tops are at 10 and 14, which gives distances 20 and 16 from y = 30, and
  // slot 5 wins.
  EXPECT_EQ(cast({105, 30, 52}, {0, -1, 0}, 100), 5);
  EXPECT_NEAR(out(3), 16.0f, 1e-4);
  EXPECT_NEAR(out(0), 105.0f, 1e-4);
  EXPECT_NEAR(out(1), 14.0f, 1e-4);
  EXPECT_NEAR(out(2), 52.0f, 1e-4);
  EXPECT_EQ(out(5), 1.0f) << "the top's normal";
  EXPECT_EQ(cast({105, 30, 52}, {0, -1, 0}, 10), -1) << "beyond the depth";
  // A miss leaves the depth word at the limit passed in.
  EXPECT_EQ(out(3), 10.0f);
}

TEST_F(EntityRaycast, ATurnedBoxGivesAWorldHitPointAndItsOwnFaceNormal) {
  place(0, 0, 0, 0, 20, 10, 90);
  // Level, toward -x: in the box's own axes a face other than the world's +x.
  ASSERT_EQ(cast({50, 5, 3}, {-1, 0, 0}, 100), 0);
  // A quarter turn leaves the square footprint unchanged, so the near face is at x = 10 and the
  // distance is 50 - 10 = 40.
  EXPECT_NEAR(out(3), 40.0f, 1e-3);
  EXPECT_NEAR(out(0), 10.0f, 1e-3) << "the hit point lies on the world ray";
  EXPECT_NEAR(out(1), 5.0f, 1e-3);
  EXPECT_NEAR(out(2), 3.0f, 1e-3);
  const float nx = out(4), nz = out(6);
  EXPECT_NEAR(std::fabs(nz), 1.0f, 1e-5) << "the box's own face normal, not turned into world axes";
  EXPECT_NEAR(nx, 0.0f, 1e-5);
}

TEST_F(EntityRaycast, LeftOutEntitiesAndRaysFromInsideHitNothing) {
  place(0, 0, 0, 0, 20, 10, 0, 0x20);
  place(1, 0, 0, 40, 20, 10, 0, 0x40000000);
  // Without the flags both rays would hit a top at distance 20. The boxes span z -10 to 10 and 30
  // to 50, so each ray tests one flag alone.
  EXPECT_EQ(cast({0, 30, 0}, {0, -1, 0}, 100), -1);
  EXPECT_EQ(cast({0, 30, 40}, {0, -1, 0}, 100), -1);
  place(2, 0, 0, 80, 20, 10, 0);
  EXPECT_EQ(cast({0, 5, 80}, {0, -1, 0}, 100), -1) << "every face looks away from an origin inside";
  // The top is 20 below the origin and the direction has length 2, so the distance comes out as 20
  // / 2 = 10.
  EXPECT_EQ(cast({0, 30, 80}, {0, -2, 0}, 100), 2) << "any downward length counts as straight down";
  EXPECT_NEAR(out(3), 10.0f, 1e-4) << "in units of the given direction";
}

}  // namespace
}  // namespace entity_raycast_test
}  // namespace game::testing
