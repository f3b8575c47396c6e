// The NPCs' physical steps against a small world of colliders: walls, gravity and
// landing, floor snapping, the player push, separation and moving along a heading.

#include <gtest/gtest.h>

#include <cmath>

#include "effects_maps_testing/collision_fixture.h"
#include "game_states/npc_motion.h"
#include "npc_fixture.h"
#include "player_data/partner_npc.h"
#include "player_movement/collision_probes.h"

namespace game::npc_testing {
namespace npc_collision_test {
namespace {

class NpcCollision : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    world = std::make_unique<CollisionFixture>(rdram, alloc(0x8000));
  }
  std::unique_ptr<CollisionFixture> world;
};

// A model of the fall: one unit a frame faster, a floor within the fall plus 16 units
// below the point 13 above the feet stops it.
struct Fall {
  float y, speed = 0.0f;
  bool landed = false;
  void frame(float floor) {
    speed -= 1.0f;
    y += speed;
    const float origin = y + 13.0f;
    if (origin >= floor && origin - floor <= std::fabs(speed) + 16.0f) {
      y = floor;
      speed = 0.0f;
      landed = true;
    } else {
      landed = false;
    }
  }
};

TEST_F(NpcCollision, GravityFallsFasterEachFrameUntilItLands) {
  const int32_t floor = world->add_floor(-100, -100, 100, 100, 0.0f);
  world->install();
  for (const float start : {10.0f, 40.0f, 3.5f, 120.0f}) {
    SCOPED_TRACE(start);
    const NpcRecord npc = make_npc(kNpcGravity, 20.0f, start, -20.0f);
    Fall model{start};
    for (int frame = 0; frame < 20; ++frame) {
      npc_fall_under_gravity(rdram, npc);
      model.frame(0.0f);
      ASSERT_EQ(npc.pos().y(), model.y) << "frame " << frame;
      EXPECT_EQ(npc.vertical_speed(), model.speed);
      EXPECT_EQ((npc.flags() & kNpcOnFloor) != 0, model.landed);
      EXPECT_EQ(npc.jump_scale(), 1.0f);
      if (model.landed) {
        EXPECT_EQ(npc.floor_collider(), floor);
      }
    }
    EXPECT_TRUE(model.landed);
    delete_npc(rdram, npc);
  }
}

TEST_F(NpcCollision, GravityLeavesNpcsWithoutFloorHandlingAndWithoutTheFlagAlone) {
  world->add_floor(-100, -100, 100, 100, 0.0f);
  world->install();
  const NpcRecord none = make_npc(0, 0.0f, 5.0f, 0.0f);
  npc_fall_under_gravity(rdram, none);
  EXPECT_EQ(none.pos().y(), 5.0f);
  const NpcRecord held = make_npc(kNpcGravity | kNpcNoFloorHandling | kNpcOnFloor, 0.0f, 5.0f, 0.0f);
  npc_fall_under_gravity(rdram, held);
  EXPECT_EQ(held.pos().y(), 5.0f);
  EXPECT_EQ(held.flags() & kNpcOnFloor, 0u);
}

TEST_F(NpcCollision, DroppingToTheFloorTakesFloorsFrom13AboveTo3BelowTheFeet) {
  const int32_t floor = world->add_floor(-100, -100, 100, 100, 0.0f);
  world->install();
  struct Case {
    uint32_t flags;
    float y;
    int32_t result;
    float after;
  } cases[] = {
      // 16 units down from 13 above the feet, a hit at the full length not counting.
      {0, 2.0f, 1, 0.0f},
      {0, 2.9f, 1, 0.0f},
      {0, 3.0f, 0, 3.0f},
      {0, -12.5f, 1, 0.0f},
      {0, -13.5f, 0, -13.5f},  // the floor above the ray's start is not seen
      {kNpcGravity, 1.0f, 0, 1.0f},
      {kNpcNoDropToFloor, 1.0f, 0, 1.0f},
      {kNpcNoFloorHandling | kNpcOnFloor, 1.0f, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.flags << " at " << c.y);
    const NpcRecord npc = make_npc(c.flags, 10.0f, c.y, 10.0f);
    EXPECT_EQ(npc_drop_to_floor(rdram, npc, 0.0f), c.result);
    EXPECT_EQ(npc.pos().y(), c.after);
    if ((c.flags & (kNpcGravity | kNpcNoDropToFloor)) == 0) {
      EXPECT_EQ((npc.flags() & kNpcOnFloor) != 0, c.result == 1);
    }
    if (c.result == 1) {
      EXPECT_EQ(npc.floor_collider(), floor);
    }
    delete_npc(rdram, npc);
  }
  // A longer reach asked for takes a floor farther below.
  const NpcRecord npc = make_npc(0, 10.0f, 8.0f, 10.0f);
  EXPECT_EQ(npc_drop_to_floor(rdram, npc, -6.0f), 1);
  EXPECT_EQ(npc.pos().y(), 0.0f);
}

TEST_F(NpcCollision, LargeBodiesStandOnTheHighestOfTheirThreeRays) {
  world->add_floor(-100, -100, 100, 100, 0.0f);
  const int32_t step = world->add_floor(-3, -14, 3, -6, 5.0f);  // under the forward ray only
  world->install();
  const NpcRecord npc = make_npc(kNpcLargeBody, 0.0f, 2.0f, 0.0f);
  npc.collision_diameter() = 25;  // rays 10 units from the centre
  EXPECT_EQ(npc_drop_to_floor(rdram, npc, 0.0f), 1);
  EXPECT_EQ(npc.pos().y(), 5.0f);
  EXPECT_EQ(data::floor_probe_hit_a(rdram), step);
}

TEST_F(NpcCollision, TheTwoRayFloorProbeAndItsHits) {
  const int32_t back = world->add_floor(-5, -15, 5, -5, 2.0f);  // under the -z ray only
  world->install();
  data::floor_probe_hit_b(rdram) = 77;
  const addr_t p = alloc(16);
  const auto at = [&](float x, float y, float z, float length) {
    guest::store<float>(rdram, p, x);
    guest::store<float>(rdram, p + 4, y);
    guest::store<float>(rdram, p + 8, z);
    guest::store<float>(rdram, p + 12, length);
    return test_floor_two_rays(rdram, 0, p, p + 4, p + 8, p + 12);
  };
  EXPECT_EQ(at(0.0f, 10.0f, 0.0f, -20.0f), 1) << "a negative length is taken as its size";
  EXPECT_EQ(guest::load<float>(rdram, p + 4), 2.0f);
  EXPECT_EQ(guest::load<float>(rdram, p + 12), 8.0f);
  EXPECT_EQ(guest::load<float>(rdram, p), 0.0f) << "x is never written";
  EXPECT_EQ(data::floor_probe_hit_a(rdram), back);
  EXPECT_EQ(data::floor_probe_hit_b(rdram), 77);
  EXPECT_EQ(data::last_collider_hit(rdram), back);
  EXPECT_EQ(at(40.0f, 10.0f, 0.0f, 20.0f), 0);
  EXPECT_EQ(guest::load<float>(rdram, p + 4), 10.0f);
  EXPECT_EQ(guest::load<float>(rdram, p + 12), 20.0f);
}

TEST_F(NpcCollision, AWallAheadHoldsTheNpcItsRadiusAwayAndSetsTheFrontFlags) {
  const int32_t wall = world->add_wall_z(-30.0f, -100, 100, -10, 100, true);
  world->install();
  const NpcRecord npc = make_npc(0, 0.0f, 0.0f, -20.0f);  // moved toward the wall, yaw 0 (-z)
  npc_resolve_wall_contacts(rdram, npc);
  EXPECT_FLOAT_EQ(npc.pos().z(), -14.0f);  // 16 (the radius) in front of the wall
  EXPECT_FLOAT_EQ(npc.pos().x(), 0.0f);
  EXPECT_EQ(npc.pos().y(), 0.0f);
  EXPECT_EQ(npc.flags() & (kNpcFrontWallHit | kNpcSideWallHit), kNpcFrontWallHit)
      << "the side probes, 45 degrees off, miss from there";
  EXPECT_EQ(npc.wall_collider(), wall);
  // Standing still with nothing asked for: no probe, the flags stay.
  npc.previous_pos().z() = npc.pos().z().get();
  npc.pos().z() = -20.0f;
  npc.previous_pos().z() = -20.0f;
  npc.flags() &= ~(kNpcFrontWallHit | kNpcSideWallHit);
  npc_resolve_wall_contacts(rdram, npc);
  EXPECT_EQ(npc.pos().z(), -20.0f);
  // Without wall collision the test is kept due, and runs once allowed.
  npc.flags() |= kNpcNoWallCollision;
  npc_resolve_wall_contacts(rdram, npc);
  EXPECT_EQ(npc.flags() & kNpcWallTestDue, kNpcWallTestDue);
  EXPECT_EQ(npc.pos().z(), -20.0f);
  npc.flags() &= ~kNpcNoWallCollision;
  npc_resolve_wall_contacts(rdram, npc);
  EXPECT_EQ(npc.flags() & kNpcWallTestDue, 0u);
  EXPECT_FLOAT_EQ(npc.pos().z(), -14.0f);
}

TEST_F(NpcCollision, ASideWallSetsOnlyTheSideFlagOfTheLastProbe) {
  // A wall to the right (+x): only the probe at yaw + 45 from a yaw of 45 meets it
  // straight; probe C (yaw - 45) runs last and misses.
  world->add_wall_x(20.0f, -100, 100, -10, 100, true);
  world->install();
  const NpcRecord npc = make_npc(0, 10.0f, 0.0f, 0.0f);
  npc.yaw() = 45.0f;
  npc_resolve_wall_contacts(rdram, npc);
  EXPECT_FLOAT_EQ(npc.pos().x(), 4.0f);  // the +x probe held it 16 from the wall
  EXPECT_EQ(npc.flags() & kNpcSideWallHit, 0u);
  // Turned so that probe C (yaw - 45) faces the wall, the last probe hits.
  npc.yaw() = 135.0f;
  npc.pos().x() = 10.0f;
  npc_resolve_wall_contacts(rdram, npc);
  EXPECT_EQ(npc.flags() & kNpcSideWallHit, kNpcSideWallHit);
  EXPECT_FLOAT_EQ(npc.pos().x(), 4.0f);
}

TEST_F(NpcCollision, LargeBodiesProbeBehindThemselvesToo) {
  // A wall behind and to the right: probe D (yaw + 225) meets it, probe E (yaw + 135)
  // does not, so the side flag ends clear although D moved the NPC.
  world->add_wall_x(20.0f, -100, 100, -10, 100, true);
  world->install();
  const NpcRecord npc = make_npc(kNpcLargeBody, 10.0f, 0.0f, 0.0f);
  npc.yaw() = 225.0f;  // D = 90: toward +x
  npc_resolve_wall_contacts(rdram, npc);
  EXPECT_FLOAT_EQ(npc.pos().x(), 4.0f);
  EXPECT_EQ(npc.flags() & (kNpcSideWallHit | kNpcFrontWallHit), 0u);
  npc.yaw() = 315.0f;  // E = 90
  npc.pos().x() = 10.0f;
  npc_resolve_wall_contacts(rdram, npc);
  EXPECT_EQ(npc.flags() & kNpcSideWallHit, kNpcSideWallHit);
}

class PlayerPush : public NpcCollision {
 protected:
  void SetUp() override {
    NpcCollision::SetUp();
    player = player_record(rdram);
    player.collision_width() = 26;
    player.collision_height() = 37;
    npc = make_npc();
  }
  void place_player(float x, float y, float z, float heading = 0.0f) {
    player.pos_x() = x;
    player.pos_y() = y;
    player.pos_z() = z;
    player.facing_heading() = heading;
  }
  PlayerRecord player{nullptr, 0};
  NpcRecord npc{nullptr, 0};
};

TEST_F(PlayerPush, ThePlayerMovesOutAlongTheLineFromTheNpcsPreviousPosition) {
  // Radii 16 + 13 = 29.
  struct Case {
    float z;
    float heading;
    uint32_t flags;
    float moved_to;
  } cases[] = {
      {20.0f, 0.0f, 0, 29.0f},                       // head-on: the whole overlap
      {20.0f, 90.0f, 0, 24.5f},                      // from the side: half
      {20.0f, 0.0f, PlayerRecord::kJumping, 23.6f},  // airborne: 0.4
      {29.0f, 0.0f, 0, 29.0f},                       // exactly at the radii: touching
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    place_player(0.0f, 0.0f, c.z, c.heading);
    player.flags() = c.flags;
    player.flags2() = 0;
    npc.pos().z() = 3.0f;  // moved since its previous position (0, 0, 0)
    EXPECT_EQ(npc_push_player_away(rdram, npc), 1);
    EXPECT_NEAR(player.pos_z(), c.moved_to, 1e-4);
    EXPECT_NEAR(player.pos_x(), 0.0f, 1e-4);
    EXPECT_EQ(player.flags2() & PlayerRecord::kFlag2_8000, PlayerRecord::kFlag2_8000);
    EXPECT_EQ(npc.pos().z(), 0.0f) << "back at its previous position";
  }
}

TEST_F(PlayerPush, RidingMovesThePartnerAlong) {
  const NpcRecord partner = make_npc(0, 5.0f, 0.0f, 50.0f);
  data::partner_npc(rdram) = partner.address();
  place_player(0.0f, 0.0f, 20.0f, 90.0f);
  player.flags() = PlayerRecord::kJumping;  // not read while riding
  player.flags2() = PlayerRecord::kRidingPartner;
  EXPECT_EQ(npc_push_player_away(rdram, npc), 1);
  EXPECT_NEAR(player.pos_z(), 24.5f, 1e-4);
  EXPECT_NEAR(partner.pos().z(), 54.5f, 1e-4);
}

TEST_F(PlayerPush, NoPushOutOfReachOrWhenSwitchedOff) {
  struct Case {
    float x, y, z;
    uint32_t npc_flags;
    uint8_t push_switch;
  } cases[] = {
      {0.0f, 0.0f, 29.5f, 0, 1},    // beyond the radii
      {0.0f, -38.0f, 10.0f, 0, 1},  // the player's top below the NPC's feet
      {0.0f, 65.0f, 10.0f, 0, 1},   // the NPC's top below the player's feet
      {0.0f, 0.0f, 10.0f, kNpcNoPush, 1}, {0.0f, 0.0f, 10.0f, kNpcLargeBody, 1}, {0.0f, 0.0f, 10.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << " " << c.z << " " << c.npc_flags);
    place_player(c.x, c.y, c.z);
    player.flags2() = 0;
    npc.flags() = kNpcInUse | c.npc_flags;
    data::npc_player_push_switch(rdram) = c.push_switch;
    EXPECT_EQ(npc_push_player_away(rdram, npc), 0);
    EXPECT_EQ(player.pos_z(), c.z);
    EXPECT_EQ(player.flags2() & PlayerRecord::kFlag2_8000, 0u);
  }
}

TEST_F(NpcCollision, OverlappingNpcsMoveApartByATenthOfTheOverlap) {
  const NpcRecord a = make_npc(0, 0.0f, 0.0f, 0.0f), b = make_npc(0, 20.0f, 0.0f, 0.0f);
  npc_separate_from_npcs(rdram, a);
  EXPECT_NEAR(a.pos().x(), -1.2f, 1e-4);  // overlap 32 - 20 = 12
  EXPECT_NEAR(a.pos().z(), 0.0f, 1e-4);
  EXPECT_EQ(a.flags() & kNpcOverlapped, kNpcOverlapped);
  // One that takes no part is neither pushed nor pushes.
  b.flags() |= kNpcNoPush;
  a.pos().x() = 0.0f;
  npc_separate_from_npcs(rdram, a);
  EXPECT_EQ(a.pos().x(), 0.0f);
  EXPECT_EQ(a.flags() & kNpcOverlapped, 0u);
  npc_separate_from_npcs(rdram, b);
  EXPECT_EQ(b.pos().x(), 20.0f);
  // Heights that do not overlap keep them apart; a large body during a partner
  // ability is not pushed but still counts as overlapping.
  b.flags() &= ~kNpcNoPush;
  b.pos().y() = 65.0f;
  npc_separate_from_npcs(rdram, a);
  EXPECT_EQ(a.flags() & kNpcOverlapped, 0u);
  b.pos().y() = 0.0f;
  b.flags() |= kNpcLargeBody;
  guest::store<uint8_t>(rdram, 0x8010EBB0, 1);
  npc_separate_from_npcs(rdram, a);
  EXPECT_EQ(a.pos().x(), 0.0f);
  EXPECT_EQ(a.flags() & kNpcOverlapped, kNpcOverlapped);
}

TEST_F(NpcCollision, MovingAlongAHeading) {
  struct Case {
    float heading, distance, dx, dz;
  } cases[] = {{90.0f, 2.0f, 2.0f, 0.0f},
               {0.0f, 3.0f, 0.0f, -3.0f},
               {180.0f, 1.0f, 0.0f, 1.0f},
               {270.0f, 4.0f, -4.0f, 0.0f},
               {45.0f, 2.0f, 1.41421f, -1.41421f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const NpcRecord npc = make_npc(0, 10.0f, 1.0f, 10.0f);
    npc_move_along_heading(rdram, npc, c.distance, c.heading);
    EXPECT_NEAR(npc.pos().x(), 10.0f + c.dx, 5e-3);  // the sine table's precision
    EXPECT_NEAR(npc.pos().z(), 10.0f + c.dz, 5e-3);
    EXPECT_EQ(npc.pos().y(), 1.0f);
    delete_npc(rdram, npc);
  }
}

}  // namespace
}  // namespace npc_collision_test
}  // namespace game::npc_testing
