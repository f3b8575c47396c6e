// NPC trail following over a recorded trail: what the ring keeps of the leader's path,
// the follower's speeds, its jump where the leader jumped and its wait when close.

#include <gtest/gtest.h>

#include <cmath>

#include "boot_core_testing/game_data.h"
#include "calls/effects_maps.h"
#include "effects_maps/trail_following.h"
#include "effects_maps_testing/collision_fixture.h"
#include "game_data/collision.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace trail_following_test {
namespace {

using guest::addr_t;

constexpr addr_t kNpc = 0x80640000;
constexpr addr_t kAnimations = 0x80641000;
constexpr addr_t kWorld = 0x80650000;
constexpr uint32_t kStanding = 0x10, kWalking = 0x14, kTakeOff = 0x04, kInAir = 0x08, kLanding = 0x0C;

class TrailFollowing : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    load_section(guest::kSection1);
    test_data::install_trigonometry_tables(rdram);
    for (addr_t a = 0; a < NpcRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, kNpc + a, 0);
    const TrailAnimations animations(rdram, kAnimations);
    animations.take_off() = kTakeOff;
    animations.in_air() = kInAir;
    animations.landing() = kLanding;
    animations.standing() = kStanding;
    animations.walking() = kWalking;
    world = std::make_unique<collision_testing::CollisionFixture>(rdram, kWorld);
    world->add_floor(-500, -500, 500, 500, 0.0f);
    world->add_floor(200, -50, 300, 50, 30.0f);  // a ledge the leader jumps onto
    world->install();
    npc.flags() = 0x100 | kNpcOnFloor;
    move_player(0, 0, 0);
  }

  void move_player(float x, float y, float z, bool airborne = false) {
    player_record(rdram).pos_x() = x;
    player_record(rdram).pos_y() = y;
    player_record(rdram).pos_z() = z;
    player_record(rdram).flags() = airborne ? 0x2 : 0;
  }
  void set_up_follower(float x, float z) {
    npc.pos().x() = x;
    npc.pos().z() = z;
    // Through the lookup at its address, with its last three arguments on the stack.
    call::trail_follower_init(rdram, npc, kTrailLeaderIsPlayer, TrailAnimations(rdram, kAnimations), 2.0f, 6.0f, 30,
                              120);
  }
  TrailFollowerRecord follower() const { return TrailFollowerRecord(rdram, npc.trail_buffer()); }

  NpcRecord npc{rdram, kNpc};
  std::unique_ptr<collision_testing::CollisionFixture> world;
};

TEST_F(TrailFollowing, SetUpFillsTheRingWithThePlayersPositionAndReadiesTheNpc) {
  move_player(7, 0, -3);
  set_up_follower(50, 0);
  const TrailFollowerRecord f = follower();
  EXPECT_EQ(f.head(), 0);
  EXPECT_EQ(f.tail(), 0);
  EXPECT_EQ(f.state(), kTrailWalking);
  EXPECT_EQ(f.near_distance(), 30.0f);
  EXPECT_EQ(f.far_distance(), 120.0f);
  for (int i = 0; i < kTrailPoints; ++i) {
    EXPECT_EQ(f.point(i).pos().x(), 7.0f);
    EXPECT_EQ(f.point(i).airborne(), 0);
  }
  EXPECT_EQ(npc.flags() & 0x300u, 0x200u) << "gravity on, 0x100 cleared";
  EXPECT_EQ(npc.collision_mask(), 0x10000u);
  EXPECT_EQ(npc.animation(), kStanding);
}

TEST_F(TrailFollowing, TheRingKeepsWhatTheLeadersPathNeeds) {
  set_up_follower(0, 0);
  const TrailFollowerRecord f = follower();
  trail_follower_record(rdram, npc);
  EXPECT_EQ(f.head(), 0) << "within the near distance of the follower: nothing";
  move_player(100, 0, 0);
  trail_follower_record(rdram, npc);
  EXPECT_EQ(f.head(), 1);
  trail_follower_record(rdram, npc);
  EXPECT_EQ(f.head(), 1) << "an unchanged position is not kept";
  move_player(110, 10, 0, true);
  trail_follower_record(rdram, npc);
  EXPECT_EQ(f.head(), 2);
  EXPECT_EQ(f.point(2).airborne(), 1) << "the take-off";
  move_player(130, 25, 0, true);
  trail_follower_record(rdram, npc);
  EXPECT_EQ(f.head(), 2) << "the path in the air is not kept";
  move_player(10, 0, 0);  // lands right beside the follower: a landing is always kept
  trail_follower_record(rdram, npc);
  EXPECT_EQ(f.head(), 3);
  EXPECT_EQ(f.point(3).airborne(), 0);

  // A full ring keeps no more until the follower takes a point.
  for (int i = 0; i < 60; ++i) {
    move_player(200.0f + static_cast<float>(i), 0, 0);
    trail_follower_record(rdram, npc);
  }
  EXPECT_EQ(f.head(), kTrailPoints - 1);
  EXPECT_EQ(f.point(kTrailPoints - 1).pos().x(), 235.0f);
}

TEST_F(TrailFollowing, TheFollowerCatchesUpAtItsSpeedsAndWaitsWhenClose) {
  set_up_follower(0, 0);
  // A point 50 ahead along +x, the leader 40 away: the follower walks at the distance it
  // is beyond the near distance plus one.
  move_player(50, 0, 0);
  trail_follower_record(rdram, npc);
  move_player(40, 0, 0);
  trail_follower_update(rdram, npc);
  EXPECT_FLOAT_EQ(npc.move_speed(), 2.0f) << "10 beyond the near distance is more than the walk speed";
  EXPECT_EQ(npc.animation(), kWalking);
  EXPECT_NEAR(npc.yaw(), 90.0f, 0.1);
  EXPECT_NEAR(npc.pos().x(), 2.0f, 1e-3);
  move_player(33.5f, 0, 0);
  trail_follower_update(rdram, npc);
  EXPECT_NEAR(npc.move_speed(), 33.5f - 2.0f - 30.0f + 1.0f, 1e-3) << "just outside: about a unit a step";
  // Far behind: the run speed.
  move_player(400, 0, 0);
  trail_follower_update(rdram, npc);
  EXPECT_FLOAT_EQ(npc.move_speed(), 6.0f);
  // Close to the leader with no point left: stand and wait.
  set_up_follower(0, 0);
  move_player(10, 0, 0);
  trail_follower_update(rdram, npc);
  EXPECT_EQ(npc.move_speed(), 0.0f);
  EXPECT_EQ(npc.animation(), kStanding);
  EXPECT_EQ(follower().state(), kTrailWalking) << "the tail is the head: it stands in state 0";
}

TEST_F(TrailFollowing, TheFollowerJumpsWhereTheLeaderJumpedAndLandsOnTheFloor) {
  set_up_follower(0, 0);
  const TrailFollowerRecord f = follower();
  const auto lead = [&](float x, float y, bool airborne) {
    move_player(x, y, 0, airborne);
    trail_follower_record(rdram, npc);
  };
  lead(100, 0, false);
  lead(180, 0, false);
  lead(185, 10, true);   // take-off
  lead(250, 30, false);  // landing on the ledge
  lead(290, 30, false);
  int frames = 0, jump_frames = 0;
  bool jumped = false;
  while (frames < 400 && !(jumped && f.state() == kTrailWalking)) {
    trail_follower_update(rdram, npc);
    if (f.state() == kTrailJumping) {
      jumped = true;
      ++jump_frames;
      EXPECT_EQ(npc.flags() & kNpcGravity, 0u) << "the follower moves itself in the air";
    }
    // The NPC system's gravity keeps the follower on the ground floor while walking.
    if (f.state() != kTrailJumping && (npc.flags() & kNpcGravity) != 0)
      npc.flags() = npc.flags() | kNpcOnFloor;
    ++frames;
  }
  ASSERT_TRUE(jumped) << "the follower never took off";
  EXPECT_EQ(f.state(), kTrailWalking);
  EXPECT_GE(jump_frames, 10) << "a jump lasts at least 10 frames";
  EXPECT_EQ(npc.pos().y(), 30.0f) << "landed on the ledge the leader landed on";
  EXPECT_EQ(npc.animation(), kLanding);
  EXPECT_NEAR(npc.target().x(), 250.0f, 1e-3) << "aimed at the leader's landing point";
}

}  // namespace
}  // namespace trail_following_test
}  // namespace game::testing
