// The whirl ride around a catching entity, frame by frame against a model of its circle.

#include <gtest/gtest.h>

#include <cmath>

#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "hazard_ride_fixture.h"
#include "player_data/partner_npc.h"

namespace game::player_testing {
namespace whirl_ride_test {
namespace {

// Steps the guest's ride and a small independent model side by side for 120 frames, comparing
// place, radius, turning speed and locks, then runs one more frame to check the release. The
// fixture prepares guest memory, and each case places the entity and player again before seeding
// the model from the same coordinates. Both cases share that memory, so state one leaves behind
// must be reset for the next.
constexpr addr_t kWhirlEntity = 0x80300000, kWhirlBlock = 0x80301000, kPartnerNpc = 0x80302000;
constexpr double kAngularAccel = 0.75;

class WhirlRide : public RideRoom {
 protected:
  void SetUp() override {
    RideRoom::SetUp();
    load_section(guest::kSection2);
    world->add_floor(-400, -400, 400, 400, 0.0f);
    world->install();
    // Zeroed word by word, so any field the test does not set reads as 0.
    for (uint32_t i = 0; i < Entity::kSize; i += 4)
      guest::store<uint32_t>(rdram, kWhirlEntity + i, 0);
    for (uint32_t i = 0; i < NpcRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, kPartnerNpc + i, 0);
    data::partner_npc(rdram) = kPartnerNpc;
    data::player_holding_entity(rdram) = kWhirlEntity;
    // The overlay's data, as the cartridge copy would bring it.
    data::whirl_block_pointer(rdram) = kWhirlBlock;
    data::whirl_angular_accel(rdram) = kAngularAccel;
  }
  Entity entity() { return Entity(rdram, kWhirlEntity); }
};

// The ride from its rules: place on the circle, turn, settle the radius, climb, speed up.
struct WhirlModel {
  double ex, ez, radius, angle, speed = 6.0, lift = 50.0;
  double x = 0.0, y = 0.0, z = 0.0;
  void next_frame() {
    // Angle 0 points toward -z and 90 toward +x. The place is taken before the turn, so frame 1
    // gives the starting point: 10 + 50 = 60 in the first case.
    x = ex + std::sin(radians(angle)) * radius;
    z = ez - std::cos(radians(angle)) * radius;
    // Adding 360 first keeps the angle from going negative: 3 - 6 becomes 357.
    angle = std::fmod(angle - speed + 360.0, 360.0);
    // Radii from 19 to 20 are left alone; 50 reaches 20 after 30 frames, 8 reaches 19 after 11.
    if (radius > 20.0)
      radius -= 1.0;
    else if (radius < 19.0)
      radius += 1.0;
    // The sine stays positive from 50 to 150 degrees, so the height rises every frame, fastest
    // near 90.
    y += 3.0 * std::sin(radians(lift));
    lift = std::min(lift + 3.0, 150.0);
    speed = std::min(speed + kAngularAccel, 40.0);
  }
};

TEST_F(WhirlRide, CirclesTheEntitySettlingTheRadiusThenReleasesAndStands) {
  struct Case {
    const char* what;
    float ex, ez, px, pz;
    uint32_t bound_script;
  };
  const Case cases[] = {
      {"caught at 50 units: pulled in", 10.0f, -5.0f, 60.0f, -5.0f, 0x80400000},
      {"caught at 8 units: pushed out", 0.0f, 0.0f, 0.0f, 8.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entity().pos().x() = c.ex;
    entity().pos().z() = c.ez;
    // Clears the mark left by the first case, which the second expects to be absent.
    entity().flags() = 0;
    entity().bound_script_source() = c.bound_script;
    const PlayerRecord player = place_player(c.px, 0.0f, c.pz);
    player_change_action(rdram, kActionCarriedByWhirl);
    WhirlModel model{c.ex, c.ez, std::hypot(c.px - c.ex, c.pz - c.ez), heading_between(c.ex, c.ez, c.px, c.pz)};
    for (int f = 1; f <= 120; ++f) {
      frame();
      model.next_frame();
      // The allowance grows from 0.07 on frame 1 to 2.45 on frame 120.
      const double drift = 0.05 + 0.02 * f;  // the guest's sines and headings come from tables
      EXPECT_NEAR(player.pos_x(), model.x, drift) << "frame " << f;
      EXPECT_NEAR(player.pos_z(), model.z, drift) << "frame " << f;
      EXPECT_NEAR(player.pos_y(), model.y, 0.01 * f) << "frame " << f;
      const WhirlBlock block(rdram, kWhirlBlock);
      // Exact comparison works because both radii start whole and change by 1.
      EXPECT_EQ(block.radius(), static_cast<float>(model.radius)) << "frame " << f;
      EXPECT_NEAR(block.angular_speed(), model.speed, 1e-4) << "frame " << f;
      // The outer remainder turns 360 into 0 when the block's angle is 0.
      EXPECT_NEAR(player.sprite_rotation(), std::fmod(360.0 - block.angle(), 360.0), 1e-3) << "frame " << f;
      EXPECT_EQ(player.action_state(), kActionCarriedByWhirl) << "frame " << f;
      EXPECT_EQ(player.action_substate(), f == 120 ? 1 : 0) << "frame " << f;
      EXPECT_EQ(player.action_lock_count(), 1);
      EXPECT_EQ(player.input_lock_count(), 1);
    }
    EXPECT_GE(model.radius, 19.0);
    EXPECT_LE(model.radius, 20.0);
    EXPECT_EQ((entity().flags() & kEntityStartScript) != 0, c.bound_script != 0)
        << "the entity is marked when it has a script bound";
    frame();
    EXPECT_EQ(player.action_state(), kActionStanding) << "released one call after the count ran out";
    EXPECT_EQ(player.blink_timer(), 50) << "the blinking keeps the entity from catching the player again";
    EXPECT_EQ(player.flags() & (PlayerRecord::kParasolPose | PlayerRecord::kAirborneSuppressed), 0u);
    EXPECT_EQ(player.action_lock_count(), 0);
    EXPECT_EQ(player.input_lock_count(), 0);
  }
}

}  // namespace
}  // namespace whirl_ride_test
}  // namespace game::player_testing
