// The munchwort's throw, frame by frame against a model of its parabola.

#include <gtest/gtest.h>

#include <cmath>

#include "game_data/display_list.h"
#include "hazard_ride_fixture.h"

namespace game::player_testing {
namespace munchwort_release_test {
namespace {

// Runs the munchwort action one frame at a time beside a small arithmetic model of the throw,
// comparing position, camera target, substates and locks. The action goes from substate 1, the
// throw, through 2, the fall, and 3, the landing pose, to 5, the recovery, after which the player
// stands and the locks are released. A second test takes the floor away to show that the fall
// needs one to end.
constexpr uint32_t kEncounterHold = 0x40;

class MunchwortRelease : public RideRoom {
 protected:
  void SetUp() override {
    RideRoom::SetUp();
    world->add_floor(-400, -400, 400, 400, 0.0f);
    world->install();
  }
};

TEST_F(MunchwortRelease, ThrowsAlongTheEntryHeadingLandsRecoversAndStands) {
  struct Case {
    const char* what;
    float heading, start_y;
  };
  const Case cases[] = {
      {"thrown toward +x from the floor", 90.0f, 0.0f},
      {"thrown toward -z", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayerRecord player = place_player(0.0f, c.start_y, 0.0f);
    player.facing_heading() = c.heading;
    data::game_flags(rdram) = 0;
    // SetUp runs once for both cases, so the count is reset here; otherwise the second landing
    // would read 2.
    builtin_scripts = 0;
    player_change_action(rdram, kActionMunchwort);
    frame();
    EXPECT_EQ(player.action_substate(), 1) << "the entry call starts the throw without moving";
    EXPECT_EQ(player.pos_y(), c.start_y);
    EXPECT_EQ(player.action_lock_count(), 1);
    EXPECT_EQ(data::game_flags(rdram) & kEncounterHold, kEncounterHold);
    // The model: y += v, v -= 1, 1.875 along the heading each frame; the floor probe
    // only once the velocity is no longer positive, meeting the floor at 0 within |v|.
    double x = 0.0, z = 0.0, y = c.start_y, v = 16.0;
    // Worked through from the floor: the velocity reaches 0 after frame 16 at height 136. At frame
    // 32 height and speed are both 16, and the strict comparison below lets the fall go on; frame
    // 33 brings the height to 0 and lands.
    bool falling = false, landed = false;
    int frames = 0;
    while (!landed && frames < 60) {
      player.facing_heading() = c.heading + 45.0f;  // later changes do not steer the throw
      frame();
      ++frames;
      y += v;
      v -= 1.0;
      x += 1.875 * std::sin(radians(c.heading));
      z -= 1.875 * std::cos(radians(c.heading));
      if (falling && y - std::fabs(v) < 0.0) {  // the probe reaches just short of its length
        y = 0.0;
        landed = true;
      }
      // Tested after the probe, so the model first probes on frame 17, one frame after the
      // velocity reached 0.
      if (!falling && v <= 0.0)
        falling = true;
      // The tolerance grows with the frame count because the position is a running sum and small
      // differences in each step add up.
      EXPECT_NEAR(player.pos_x(), x, 0.01 * frames) << "frame " << frames;
      EXPECT_NEAR(player.pos_z(), z, 0.01 * frames) << "frame " << frames;
      EXPECT_NEAR(player.pos_y(), y, 1e-3) << "frame " << frames;
      const Vec3f target = cameras(rdram, 0).focus();
      EXPECT_EQ(target.y(), player.pos_y().get()) << "the camera target follows, frame " << frames;
    }
    ASSERT_TRUE(landed);
    EXPECT_EQ(player.action_substate(), 3);
    EXPECT_EQ(sounds().back(), 0x162);
    EXPECT_EQ(player.sprite_anim() & 0xFFFFFF, 0x80003u);
    EXPECT_EQ(builtin_scripts, 1) << "the landing pose's puff";
    frame();
    EXPECT_EQ(player.action_substate(), 3) << "the landing pose waits for its animation";
    player.anim_notify() = 1;
    frame();
    EXPECT_EQ(player.action_substate(), 5);
    EXPECT_EQ(player.sprite_anim() & 0xFFFFFF, 0x10030u);
    for (int i = 0; i < 15; ++i) {
      frame();
      EXPECT_EQ(player.action_state(), kActionMunchwort) << "recovery frame " << i;
    }
    EXPECT_EQ(player.action_lock_count(), 1);
    frame();
    EXPECT_EQ(player.action_state(), kActionStanding);
    EXPECT_EQ(player.action_lock_count(), 0) << "the locks end with the state";
    EXPECT_EQ(player.input_lock_count(), 0);
    EXPECT_EQ(data::game_flags(rdram) & kEncounterHold, 0u);
  }
}

TEST_F(MunchwortRelease, WithoutAFloorTheThrowNeverEndsAndKeepsItsLocks) {
  world = std::make_unique<CollisionFixture>(rdram, kWorld);
  // At 1.875 units a frame the player is past x = 10 after 6 frames, long before the fall begins,
  // so no probe finds this patch.
  world->add_floor(-10, -10, 10, 10, 0.0f);  // the plant's patch; nothing below the throw
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  player.facing_heading() = 90.0f;
  player_change_action(rdram, kActionMunchwort);
  // The throw over a wide floor lands on the 34th frame counting the entry call, so 50 frames are
  // enough to show that this one does not.
  for (int i = 0; i < 50; ++i)
    frame();
  EXPECT_EQ(player.action_state(), kActionMunchwort);
  EXPECT_EQ(player.action_substate(), 2);
  EXPECT_EQ(player.action_lock_count(), 1);
  EXPECT_EQ(player.input_lock_count(), 1);
}

}  // namespace
}  // namespace munchwort_release_test
}  // namespace game::player_testing
