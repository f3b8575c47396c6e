// Sliding in a small room, frame by frame through update_player: a slide surface that
// gives onto ordinary ground, against a model of the slide's speed, its braking by thirds
// and its pause, written here from the slide's rules and the room's parameter record.

#include <gtest/gtest.h>

#include <cmath>

#include "../../player_movement/tests/player_fixture.h"
#include "field_actions/spin_and_hazard_actions.h"

namespace game::player_testing {
namespace sliding_test {
namespace {

// Runs a whole slide in the fixture's room and compares every frame with a small model kept in the
// test. The fixture plants the sliding handler, its constants and a parameter record; the test
// starts the slide and steps the game and the model together. The model goes through phases 0, 1,
// 6 and 7, which must equal the player's substate, and its speed must match exactly.
constexpr uint32_t kSlidingRom = 0xE27510, kKnockbackRom = 0xE27C90;
constexpr addr_t kSlideParams = 0x80280000;
constexpr double kAccelGain = 0.25, kBrakeStop = 0.2, kFinalStop = 0.2;
constexpr float kAccelMax = 0.5f, kBrake = -0.5f, kSpeedMax = 6.0f, kSlideEndZ = 100.0f;
constexpr uint32_t kSlideSurface = 5;

class Sliding : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    const ActionTableEntry entry = action_table(rdram, kActionSliding);
    entry.handler() = 0x802B6060;
    entry.rom_start() = kSlidingRom;
    entry.rom_end() = kKnockbackRom;
    data::slide_accel_gain(rdram) = kAccelGain;
    data::slide_brake_stop(rdram) = kBrakeStop;
    data::slide_final_stop(rdram) = kFinalStop;
    // Eight consecutive floats. The model takes only the acceleration and speed limits from them;
    // the 180 in front is the heading, which sends the player along +z.
    const float params[8] = {180.0f, kAccelMax, kBrake, kSpeedMax, 4.0f, -1.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < 8; ++i)
      guest::store<float>(rdram, kSlideParams + 4 * i, params[i]);
  }
};

TEST_F(Sliding, TheSlideSpeedsUpOnItsSurfaceBrakesByThirdsOffItAndStands) {
  world->add_floor(-100, -50, 100, kSlideEndZ, 0.0f, kSlideSurface);
  world->add_floor(-100, kSlideEndZ, 100, 600, 0.0f);
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  frame();
  player.slide_params() = kSlideParams;
  call::player_change_action(rdram, kActionSliding);
  float z = 0.0f, speed = 0.0f, accel = 0.0f;
  int phase = 0, pause = 0, frames = 0, slide_frames = 0;
  bool stood = false;
  while (!stood && frames < 200) {
    frame();
    ++frames;
    // The position moves by the speed of the frame before, so the first frame does not move the
    // player. Adding the new speed instead would put the model one frame ahead.
    z += speed;
    if (phase == 0) {
      // The sum is formed in double and then narrowed to float, because the speed is later
      // compared for exact equality. The acceleration is 0.25 on the first frame and 0.5 from the
      // second on.
      accel = std::min(static_cast<float>(accel + kAccelGain), kAccelMax);
      speed = std::min(speed + accel, kSpeedMax);
      ++slide_frames;
      // The speed reaches 6 on frame 13 with z at 36. From there z grows by 6 a frame and first
      // passes 100 on frame 24, at 102.
      if (z >= kSlideEndZ)
        phase = 1;
    } else if (phase == 1) {
      const float third = static_cast<float>(speed / 3.0);
      // Thirds alone would never reach 0. From 6 the speed falls to 4, 2.67, 1.78, 1.19, 0.79 and
      // 0.53; a third of that is below 0.2, so the seventh braking frame stops the player.
      if (kBrakeStop > third)
        speed = 0.0f;
      speed -= third;
      if (speed <= 0.0f) {
        speed = 0.0f;
        phase = 6;
        pause = 15;
      }
    } else if (phase == 6) {
      if (--pause == 0)
        phase = 7;
    } else {
      stood = true;
    }
    // The tolerance grows with the frame number because rounding in the position adds up.
    ASSERT_NEAR(player.pos_z(), z, 1e-3f * frames) << "frame " << frames;
    ASSERT_NEAR(player.pos_x(), 0.0f, 1e-3f) << "the heading never changes";
    ASSERT_NEAR(player.pos_y(), 0.0f, 1e-3f);
    // On the frame that stands up the state has already changed, so the sliding checks no longer
    // apply and those after the loop take over.
    if (!stood) {
      ASSERT_EQ(player.action_state(), kActionSliding) << "frame " << frames;
      ASSERT_EQ(player.action_substate(), phase) << "frame " << frames;
      ASSERT_EQ(player.speed(), speed) << "frame " << frames;
    }
  }
  ASSERT_TRUE(stood);
  EXPECT_GT(slide_frames, 5);
  EXPECT_EQ(player.action_state(), kActionStanding);
  EXPECT_EQ(player.speed(), 0.0f);
  EXPECT_EQ(sounds().back(), 0x172) << "the stop";
}

}  // namespace
}  // namespace sliding_test
}  // namespace game::player_testing
