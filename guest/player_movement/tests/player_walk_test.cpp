// The player in a small room, frame by frame through update_player: standing, walking
// into a wall, stepping up, walking off an edge, jumping to the apex and landing. The
// positions and states expected are worked out here from the rules of the movement, and
// the action overlays are the real ones, brought in through the cartridge stand-in.

#include <gtest/gtest.h>

#include <vector>

#include "player_fixture.h"

namespace game::player_testing {
namespace player_walk_test {
namespace {

constexpr float kRadius = 13.0f;  // half the collision width of 26

class PlayerWalk : public PlayerRoom {};

TEST_F(PlayerWalk, StandingOnTheFloorStaysPutAndLoadsTheStandingOverlayOnce) {
  const int32_t floor = world->add_floor(-200, -200, 200, 200, 0.0f);
  world->install();
  const PlayerRecord player = place_player(5.0f, 0.0f, -3.0f);
  for (int i = 0; i < 4; ++i) {
    frame();
    EXPECT_EQ(player.action_state(), kActionStanding);
    EXPECT_EQ(player.pos_x(), 5.0f);
    EXPECT_EQ(player.pos_y(), 0.0f);
    EXPECT_EQ(player.pos_z(), -3.0f);
  }
  EXPECT_EQ(rom_loads(), (std::vector<RomLoad>{{kStandingRom, kWalkingRom, 0x802B6000}}));
  EXPECT_EQ(data::loaded_action_rom(rdram), kStandingRom);
  EXPECT_EQ(player_contact(rdram).floor_collider(), floor);
  EXPECT_EQ(player.safe_pos_x(), 5);
  EXPECT_EQ(player.safe_pos_z(), -3);
  EXPECT_EQ(player_stats(rdram).stand_frames(), 4) << "one per frame with the stick centred";
  EXPECT_EQ(player.flags() & PlayerRecord::kActionChanged, 0u);
  EXPECT_EQ(cameras(rdram, 0).focus().x(), 5.0f) << "the camera follows";
  EXPECT_EQ(status.player_pos_z(), -3.0f);
}

TEST_F(PlayerWalk, WalkingIntoAWallStopsTheEdgeOfThePlayerAtIt) {
  world->add_floor(-200, -200, 200, 200, 0.0f);
  const int32_t wall = world->add_wall_x(40.0f, -100, 100, -10, 100, true);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  // A stick of 40 toward +x walks (40² < 3026): the walking speed and the stick's nudge,
  // 40 / 32 × 0.25 on the ground, along heading 90.
  const float step = kWalkSpeed + 40.0f * 0.03125f * 0.25f;
  for (int i = 1; i <= 16; ++i) {
    frame(40);
    EXPECT_EQ(player.action_state(), kActionWalking) << "frame " << i;
    const float expected = std::min(step * static_cast<float>(i), 40.0f - kRadius);
    EXPECT_NEAR(player.pos_x(), expected, 0.02f) << "frame " << i;
    EXPECT_NEAR(player.pos_z(), 0.0f, 0.02f) << "frame " << i;
  }
  EXPECT_EQ(player_contact(rdram).pushing_wall(), wall);
  EXPECT_EQ(player.facing_heading(), 90.0f);
  EXPECT_EQ(player.speed(), kWalkSpeed);
  EXPECT_EQ(rom_loads(),
            (std::vector<RomLoad>{{kStandingRom, kWalkingRom, 0x802B6000}, {kWalkingRom, kJumpingRom, 0x802B6000}}))
      << "standing hands over to walking in the first frame";
  // Releasing the stick stands the player again, with the standing overlay copied back.
  frame(0);
  EXPECT_EQ(player.action_state(), kActionStanding);
  EXPECT_EQ(rom_loads().back(), (RomLoad{kStandingRom, kWalkingRom, 0x802B6000}));
}

TEST_F(PlayerWalk, AStrongStickRunsAndALowStepIsWalkedOnto) {
  world->add_floor(-200, -200, 40, 200, 0.0f);
  const int32_t step = world->add_floor(40, -200, 200, 200, 4.0f);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  frame(60);
  EXPECT_EQ(player.action_state(), kActionRunning) << "60² ≥ 3026: through walking to running at once";
  EXPECT_EQ(player.speed(), kRunSpeed);
  int frames = 1;
  while (player.pos_y() == 0.0f && frames < 40) {
    frame(60);
    ++frames;
  }
  EXPECT_EQ(player.pos_y(), 4.0f) << "a floor less than 6 above the feet is snapped onto";
  EXPECT_EQ(player.action_state(), kActionRunning);
  EXPECT_EQ(player_contact(rdram).floor_collider(), step);
  // The five-ray cross reaches 26 × 0.28 to either side along x.
  EXPECT_GE(player.pos_x(), 40.0f - 26.0f * 0.28f - 0.01f);
  EXPECT_LT(player.pos_x(), 40.0f - 26.0f * 0.28f + kRunSpeed + 1.0f);
}

TEST_F(PlayerWalk, AHighStepIsHoppedUpAlongAFixedCurve) {
  world->add_floor(-200, -200, 40, 200, 0.0f);
  world->add_floor(40, -200, 200, 200, 10.0f);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  int frames = 0;
  while (player.action_state() != kActionSteppingUp && frames < 40) {
    frame(40);
    ++frames;
  }
  ASSERT_EQ(player.action_state(), kActionSteppingUp);
  EXPECT_EQ(player.pos_y(), 0.0f) << "the step up starts from the lower floor";
  EXPECT_EQ(data::step_up_target_y(rdram), 10.0f);
  // The hop: the curve 17.7566, -11.3862, 3.5, -0.75 stepped once a frame, 3 units
  // forward, the floor tested only while descending.
  float v0 = 17.7566f, v1 = -11.3862f, v2 = 3.5f;
  const float v3 = -0.75f;
  float y = 0.0f;
  float x = player.pos_x();
  for (int hop = 1; hop <= 3; ++hop) {
    frame(40);
    v2 += v3;
    v1 += v2;
    v0 += v1;
    x += 3.0f;
    if (v0 < 0.0f && y + v0 <= 10.0f)
      y = 10.0f;
    else
      y += v0;
    EXPECT_NEAR(player.pos_y(), y, 1e-3f) << "hop frame " << hop;
    if (hop < 3) {
      EXPECT_NEAR(player.pos_x(), x, 0.05f) << "hop frame " << hop;
    }
  }
  EXPECT_EQ(player.action_state(), kActionWalking) << "the floor is met: walking again in the same frame";
  frame(40);
  EXPECT_EQ(player.action_state(), kActionWalking);
  EXPECT_EQ(player.pos_y(), 10.0f);
}

TEST_F(PlayerWalk, WalkingOffAnEdgeFallsAndLands) {
  world->add_floor(-200, -200, 20, 200, 0.0f);
  world->add_floor(20, -200, 200, 200, -60.0f);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  int frames = 0;
  while (player.action_state() != kActionFalling && frames < 40) {
    frame(40);
    ++frames;
  }
  ASSERT_EQ(player.action_state(), kActionFalling) << "no floor within reach below: a fall";
  EXPECT_EQ(player.pos_y(), 0.0f);
  // The fall: the fall coefficients loaded by the floor check, then one step a frame
  // with the floor test of a vertical move.
  float v0 = kFallCoefficients[0], v1 = kFallCoefficients[1];
  float y = 0.0f;
  bool landed = false;
  for (int i = 0; i < 40 && !landed; ++i) {
    frame(0);
    v1 += 0.0f;
    v0 += v1;
    if (y + v0 <= -60.0f) {
      y = -60.0f;
      landed = true;
    } else {
      y += v0;
    }
    EXPECT_NEAR(player.pos_y(), y, 1e-3f) << "fall frame " << i;
  }
  ASSERT_TRUE(landed);
  EXPECT_EQ(player.action_state(), kActionLanding) << "landed with the stick centred";
  EXPECT_EQ(player.flags() & (PlayerRecord::kJumping | PlayerRecord::kFalling), 0u);
  EXPECT_EQ(sounds().back(), 0x148) << "the landing thump";
  frame(0);
  EXPECT_EQ(player.action_state(), kActionStanding) << "a landing lasts one call";
}

// The jump's rise and fall, worked out from the integrator's rules.
struct JumpModel {
  float v0 = kJumpCoefficients[0], v1 = kJumpCoefficients[1], v2 = kJumpCoefficients[2], v3 = kJumpCoefficients[3];
  float y = 0.0f;
  bool falling = false, landed = false;
  void step() {
    v2 += v3;
    v1 += v2;
    v0 += v1;
  }
  void next_frame() {
    if (!falling) {
      step();
      if (v0 <= 0.0f) {
        v0 = kFallCoefficients[0];
        v1 = kFallCoefficients[1];
        v2 = kFallCoefficients[2];
        v3 = kFallCoefficients[3];
        step();
        falling = true;
      }
      if (v0 > kMaxVerticalSpeed)
        v0 = kMaxVerticalSpeed;
      y += v0;
      return;
    }
    step();
    if (v0 < 0.0f && y + v0 <= 0.0f) {
      y = 0.0f;
      landed = true;
    } else {
      y += v0;
    }
  }
};

TEST_F(PlayerWalk, AJumpRisesToItsApexFallsAndLands) {
  world->add_floor(-200, -200, 200, 200, 0.0f);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  frame();
  frame(0, kButtonA, kButtonA);
  EXPECT_EQ(player.action_state(), kActionJumping);
  EXPECT_EQ(sounds().front(), 0x2081) << "the jump sound";
  JumpModel model;
  model.next_frame();
  EXPECT_NEAR(player.pos_y(), model.y, 1e-4f);
  float apex = 0.0f;
  int frames = 1;
  while (!model.landed && frames < 60) {
    frame(0, kButtonA);
    model.next_frame();
    ++frames;
    apex = std::max(apex, player.pos_y().get());
    EXPECT_NEAR(player.pos_y(), model.y, 1e-4f) << "frame " << frames;
    if (!model.landed) {
      EXPECT_EQ(player.action_state(), model.falling ? kActionFalling : kActionJumping) << "frame " << frames;
    }
  }
  ASSERT_TRUE(model.landed);
  EXPECT_EQ(apex, 45.0f) << "10 + 9 + ... + 1";
  EXPECT_EQ(player.action_state(), kActionLanding);
  frame();
  EXPECT_EQ(player.action_state(), kActionStanding);
  // Standing, jumping (falling shares its overlay), landing, standing again.
  EXPECT_EQ(rom_loads(), (std::vector<RomLoad>{{kStandingRom, kWalkingRom, 0x802B6000},
                                               {kJumpingRom, kSteppingUpRom, 0x802B6000},
                                               {kLandingRom, kLandingRomEnd, 0x802B6000},
                                               {kStandingRom, kWalkingRom, 0x802B6000}}));
}

TEST_F(PlayerWalk, ReleasingAOnTheWayUpCutsTheJumpShort) {
  world->add_floor(-200, -200, 200, 200, 0.0f);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  frame();
  frame(0, kButtonA, kButtonA);  // up 9
  frame(0, kButtonA);            // up 8
  frame(0, 0);                   // released: action 5, and two steps this frame (up 6)
  EXPECT_EQ(player.action_state(), kActionJumpReleased);
  EXPECT_NEAR(player.pos_y(), 23.0f, 1e-4f);
  frame(0, 0);  // 6 - 4.5
  EXPECT_NEAR(player.pos_y(), 24.5f, 1e-4f);
  EXPECT_EQ(player.action_state(), kActionJumpReleased);
  frame(0, 0);  // 1.5 - 4.5 < 0: the drop, and the fall starts
  EXPECT_NEAR(player.pos_y(), 21.5f, 1e-4f);
  EXPECT_EQ(player.action_state(), kActionFalling);
}

TEST_F(PlayerWalk, ACeilingStopsTheRise) {
  world->add_floor(-200, -200, 200, 200, 0.0f);
  world->add_floor(-200, -200, 200, 200, 70.0f);  // two-sided: a ceiling from below
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  frame();
  frame(0, kButtonA, kButtonA);
  float highest = 0.0f;
  bool met = false;
  for (int i = 0; i < 12; ++i) {
    frame(0, kButtonA);
    highest = std::max(highest, player.pos_y().get());
    if (!met && player_contact(rdram).ceiling_collider() >= 0) {
      met = true;
      // Met within the frame's rise (at 35, the head's probe from 35 + 18.5 reaching the
      // ceiling 16.5 above): the four-ray test leaves the probe's origin, the player is
      // put 3/5 of its height under it, and the rise ends.
      EXPECT_FLOAT_EQ(player.pos_y(), 35.0f + 18.5f - 37.0f * 3.0f / 5.0f);
      EXPECT_EQ(player.jump_v0(), 0.0f);
    }
  }
  EXPECT_TRUE(met);
  EXPECT_LE(highest + 37.0f * 0.6f, 70.0f + 1e-3f) << "the head stays under the ceiling";
  EXPECT_EQ(player.action_state(), kActionFalling);
}

TEST_F(PlayerWalk, TheInputHistoryKeepsTheRealInputWhileLocked) {
  world->add_floor(-200, -200, 200, 200, 0.0f);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  player_begin_input_lock(rdram);
  for (int i = 0; i < 11; ++i)
    frame(40, kButtonA, kButtonA);
  EXPECT_EQ(player.hist_index(), 1) << "wraps from 9 to 0";
  EXPECT_EQ(player.hist_stick_x(1), 40);
  EXPECT_EQ(player.hist_buttons_pressed(1), kButtonA);
  EXPECT_EQ(player.stick_x(), 0);
  EXPECT_EQ(player.buttons_pressed(), 0u);
  EXPECT_EQ(player.action_state(), kActionStanding) << "no input reaches the actions";
  EXPECT_EQ(player.pos_x(), 0.0f);
}

TEST_F(PlayerWalk, AFallOutOfTheWorldPutsThePlayerBackAtTheSafePosition) {
  world->add_floor(-200, -200, 200, 200, 0.0f);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  player.safe_pos_x() = 12;
  player.safe_pos_y() = 0;
  player.safe_pos_z() = -7;
  player.pos_y() = -2000.5f;
  player.air_frames() = 3;
  frame();
  EXPECT_EQ(player.pos_x(), 12.0f);
  EXPECT_EQ(player.pos_z(), -7.0f);
  EXPECT_EQ(player.pos_y(), 0.0f);
  player.air_frames() = 100;
  player.pos_x() = 1.0f;
  frame();
  EXPECT_EQ(player.pos_x(), 1.0f) << "100 airborne frames do not reset yet";
  player.air_frames() = 101;
  player.flags2() |= PlayerRecord::kNoFalloutReset;
  frame();
  EXPECT_EQ(player.pos_x(), 1.0f) << "the room forbids the reset";
}

}  // namespace
}  // namespace player_walk_test
}  // namespace game::player_testing
