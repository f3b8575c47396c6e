// The spinning flower ride through the dispatch loop, call by call: the hover over the
// flower, the drop-off after stepping off, and the launch, climb and flight to the
// flower's target. The floor probe under the player is a small model of the room: a
// ground at height 0 and the flower's top, an entity collider, within 20 units of it.

#include <gtest/gtest.h>

#include <cmath>

#include "entity_kinds/spinning_flower.h"
#include "field_actions/action_updates.h"
#include "game_data/collision.h"
#include "game_data/display_list.h"
#include "game_data/entities.h"
#include "hazard_ride_fixture.h"

namespace game::player_testing {
namespace spinning_flower_test {
namespace {

// Runs the flower's handler one dispatch at a time and compares height, spin and drift with small
// models in the tests. A probe function stands in for the collision search and decides from the
// player's position whether the flower or the ground lies below. The fixture ties that answer to
// an entity through a table slot and enters the state, so each test starts on top of the flower.
// Tests then move the player, press the button or set the target, and check that the locks, flags
// and partner following taken by the ride are given back.
constexpr uint32_t kFlowerRom = 0xE29470, kFlowerRomEnd = 0xE2A340;
constexpr addr_t kEntityTable = 0x80303000, kFlowerEntity = 0x80304000;
constexpr int32_t kFlowerSlot = 3;
constexpr float kFlowerX = 0.0f, kFlowerZ = 0.0f, kFlowerTop = 10.0f, kFlowerRadius = 20.0f;
constexpr uint32_t kEncounterHold = 0x40;
constexpr double kMinStickStep = 0.5, kDriftAccel = 0.25, kDropGravity = 0.5;

struct Counts {
  int commands = 0, follow_mode_40 = 0, resumed = 0;
};
Counts& counts() {
  static Counts c;
  return c;
}

// The probe model: a ray from y down `length` meets the flower's top near the flower,
// else the ground.
void probe_model(uint8_t* rdram, recomp_context* ctx) {
  // These registers hold guest addresses, not values. The fifth argument, a pointer to the ray's
  // length, is on the stack at offset 16.
  const addr_t x = static_cast<addr_t>(ctx->r5), y = static_cast<addr_t>(ctx->r6), z = static_cast<addr_t>(ctx->r7);
  const addr_t length = guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 16);
  const float px = guest::load<float>(rdram, x), py = guest::load<float>(rdram, y), pz = guest::load<float>(rdram, z);
  const float reach = py - guest::load<float>(rdram, length);
  const bool on_flower = std::hypot(px - kFlowerX, pz - kFlowerZ) <= kFlowerRadius;
  // The ray must start at or above the top and end at or below it. Outside the radius, or from
  // under the top, only the ground can be hit.
  if (on_flower && py >= kFlowerTop && reach <= kFlowerTop) {
    // The height is handed back through the same pointer that delivered the start of the ray, so
    // it must be read before this write.
    guest::store<float>(rdram, y, kFlowerTop);
    ctx->r2 = static_cast<uint64_t>(kEntityColliderBit | kFlowerSlot);
  } else if (reach <= 0.0f) {
    guest::store<float>(rdram, y, 0.0f);
    ctx->r2 = 0;
  } else {
    // A miss is -1, widened to all 64 bits, and leaves the caller's height untouched.
    ctx->r2 = static_cast<uint64_t>(-1);
  }
}

class SpinningFlower : public RideRoom {
 protected:
  void SetUp() override {
    RideRoom::SetUp();
    load_section(guest::kSection2);
    world->add_floor(-400, -400, 400, 400, 0.0f);  // collider 0, the ground the probe model meets
    world->install();
    const ActionTableEntry entry = action_table(rdram, kActionSpinningFlower);
    entry.handler() = 0x802B60A4;
    entry.rom_start() = kFlowerRom;
    entry.rom_end() = kFlowerRomEnd;
    stand_in<&player_probe_floor_facing>(call::player_probe_floor_facing.address, probe_model);
    stand_in<&run_entity_commandlist>(call::run_entity_commandlist.address, [](uint8_t*, recomp_context* ctx) {
      EXPECT_EQ(static_cast<addr_t>(ctx->r4), kFlowerEntity);
      counts().commands += 1;
    });
    stand_in<&partner_set_follow_mode_40>(call::partner_set_follow_mode_40.address,
                                          [](uint8_t*, recomp_context*) { counts().follow_mode_40 += 1; });
    stand_in<&partner_resume_following>(call::partner_resume_following.address,
                                        [](uint8_t*, recomp_context*) { counts().resumed += 1; });
    // Does nothing, so no wall can push the player sideways and disturb the modelled drift.
    stand_in<&collision_lateral_probe_fan>(call::collision_lateral_probe_fan.address, [](uint8_t*, recomp_context*) {});
    counts() = {};
    for (uint32_t i = 0; i < Entity::kSize; i += 4)
      guest::store<uint32_t>(rdram, kFlowerEntity + i, 0);
    Entity(rdram, kFlowerEntity).pos().x() = kFlowerX;
    Entity(rdram, kFlowerEntity).pos().z() = kFlowerZ;
    data::current_entity_table(rdram) = kEntityTable;
    // The collider number carries slot 3, and this table entry, 12 bytes in, leads from that slot
    // to the flower's entity. The probe, the floor collider below and the table must agree on the
    // slot.
    guest::store<uint32_t>(rdram, kEntityTable + 4 * kFlowerSlot, kFlowerEntity);
    // The overlay's data, as the cartridge copy would bring it.
    data::flower_min_stick_step(rdram) = kMinStickStep;
    data::flower_drift_accel(rdram) = kDriftAccel;
    data::flower_drop_gravity(rdram) = kDropGravity;
    data::game_flags(rdram) = 0;
    // Ten units from the centre and well inside the radius of 20, so the first test can watch the
    // player being drawn inwards.
    player = place_player(10.0f, kFlowerTop, 0.0f);
    player.collision_height() = 40;  // the probe reaches 20 units under the feet
    player_contact(rdram).floor_collider() = static_cast<int16_t>(kEntityColliderBit | kFlowerSlot);
    player_contact(rdram).ceiling_collider() = -1;  // open sky
    data::loaded_action_rom(rdram) = kStandingRom;
    // Comes last, when the tables, the contact data and the player are all in place.
    player_change_action(rdram, kActionSpinningFlower);
  }
  void call_with(uint32_t pressed = 0, int8_t stick_x = 0) {
    // Written on every call, so a press lasts for one dispatch only and the next plain call
    // releases it.
    status.buttons_pressed(0) = pressed;
    status.stick_x(0) = stick_x;
    status.stick_y(0) = 0;
    player_update_action(rdram);
  }
  PlayerRecord player{nullptr, 0};
};

// The base height climbs from 10 to 20 in ten frames, the spin stops growing at 20, and the
// distance shrinks from 10 to 4 in six. The bob advances 8 degrees a frame: on frame 10 it is at
// 80 degrees, and the height is 20 + 4 x sin 80, about 23.94.
TEST_F(SpinningFlower, HoversBobbingAndSpinningWhileDrawnToTheCentre) {
  double base = kFlowerTop, bob = 0.0, spin = 0.0, d = 10.0;
  for (int f = 1; f <= 30; ++f) {
    call_with();
    spin = std::min(spin + 1.0, 20.0);
    if (f <= 10)
      base += 1.0;
    bob += 8.0;
    if (d > 4.0)
      d -= 1.0;
    ASSERT_EQ(player.action_state(), kActionSpinningFlower) << "frame " << f;
    EXPECT_EQ(player.action_substate(), 1) << "frame " << f;
    EXPECT_EQ(data::flower_spin(rdram), static_cast<float>(spin)) << "frame " << f;
    EXPECT_EQ(data::flower_base_height(rdram), static_cast<float>(base)) << "frame " << f;
    EXPECT_NEAR(player.pos_y(), base + 4.0 * std::sin(radians(std::fmod(bob, 360.0))), 0.01) << "frame " << f;
    EXPECT_NEAR(std::hypot(player.pos_x() - kFlowerX, player.pos_z() - kFlowerZ), d, 0.02) << "frame " << f;
    EXPECT_EQ(cameras(rdram, 0).focus().y(), player.pos_y().get());
  }
  EXPECT_EQ(data::flower_index(rdram), kFlowerSlot);
  EXPECT_EQ(player.action_lock_count(), 1);
  EXPECT_EQ(player.input_lock_count(), 1);
  EXPECT_EQ(data::game_flags(rdram) & kEncounterHold, kEncounterHold);
  EXPECT_EQ(counts().follow_mode_40, 1);
  EXPECT_NE(player.flags() & PlayerRecord::kParasolPose, 0u);
}

TEST_F(SpinningFlower, SteppingOffDropsThePlayerInACurveUntilItLands) {
  for (int f = 0; f < 5; ++f)
    call_with();
  // At 40 the player is outside the flower's radius, so the probe reports the ground and the next
  // call starts the drop.
  player.pos_x() = 40.0f;  // pushed off the flower's top
  call_with();
  ASSERT_EQ(player.action_substate(), 2);
  EXPECT_EQ(data::flower_drop_speed(rdram), 1.6f);
  EXPECT_NE(player.flags() & PlayerRecord::kNoInputMove, 0u);
  int frames = 0;
  double drop = 1.6, y = player.pos_y();
  while (player.action_state() == kActionSpinningFlower && frames < 60) {
    const float x_before = player.pos_x();
    call_with();
    ++frames;
    // Gravity is taken off before the move. The steps are 1.1, 0.6 and 0.1, then -0.4, so the
    // player first rises 1.8 units and then falls faster with each call.
    drop -= kDropGravity;
    // The landing call puts the player on the ground and leaves the state, so the curve no longer
    // applies to it.
    if (player.action_state() == kActionSpinningFlower) {
      y += drop;
      EXPECT_NEAR(player.pos_y(), y, 1e-3) << "drop frame " << frames;
      EXPECT_NE(player.pos_x(), x_before) << "drifting, frame " << frames;
    }
  }
  EXPECT_EQ(player.pos_y(), 0.0f) << "landed on the ground";
  EXPECT_NE(player.action_state(), kActionSpinningFlower);
  EXPECT_EQ(player.action_lock_count(), 0);
  EXPECT_EQ(player.input_lock_count(), 0);
  EXPECT_EQ(data::game_flags(rdram) & kEncounterHold, 0u);
  EXPECT_EQ(counts().resumed, 1);
  EXPECT_EQ(player.flags() & PlayerRecord::kParasolPose, 0u);
}

TEST_F(SpinningFlower, TheLaunchChargesClimbsAndFliesToTheTargetInSixtyFourSteps) {
  const SpinningFlowerTarget target = spinning_flower_target(rdram);
  target.x() = 300;
  target.y() = 20;
  target.z() = -400;
  // This call enters the hover; the launch follows from the button press on the next one.
  call_with();
  call_with(0x2000);
  EXPECT_EQ(player.action_substate(), 3) << "the launch";
  EXPECT_EQ(counts().commands, 1) << "the flower's command list runs";
  EXPECT_EQ(player_contact(rdram).floor_collider(), -1);
  int f = 0;
  while (player.action_substate() == 3 && f < 40) {
    call_with();
    ++f;
  }
  EXPECT_EQ(f, 30) << "the charge: 30 frames (the launch call counted one)";
  EXPECT_EQ(data::flower_spin(rdram), 45.0f) << "spun up to its limit";
  f = 0;
  while (player.action_substate() == 4 && f < 100) {
    call_with();
    ++f;
  }
  ASSERT_EQ(player.action_substate(), 5) << "the flight";
  // The target's height is 20, and the climb has to pass it by more than 30 before the flight
  // begins.
  EXPECT_GT(player.pos_y(), 50.0f) << "climbed above the target by 30";
  const double start_x = player.pos_x(), start_z = player.pos_z();
  const double distance = std::hypot(300.0 - start_x, -400.0 - start_z);
  // Start and steps are read after the switch to the flight but before its first move, so step i
  // must lie at the start plus i steps. From the flower's exact centre the distance would be 500,
  // or 7.8125 units a step.
  const double step_x = data::flower_step_x(rdram), step_z = data::flower_step_z(rdram);
  EXPECT_NEAR(std::hypot(step_x, step_z) * 64.0, distance, 0.5) << "the planar distance in 64 steps";
  for (int i = 1; i <= 64; ++i) {
    call_with();
    EXPECT_NEAR(player.pos_x(), start_x + step_x * i, 1e-3 * i) << "flight step " << i;
    EXPECT_NEAR(player.pos_z(), start_z + step_z * i, 1e-3 * i) << "flight step " << i;
  }
  EXPECT_NEAR(player.pos_x(), 300.0, 1.0);
  EXPECT_NEAR(player.pos_z(), -400.0, 1.0);
  EXPECT_EQ(player.action_state(), kActionSpinningFlower);
  // Reaching the target does not end the state: one call moves on to substate 11 and a second one
  // leaves for the fall.
  call_with();
  EXPECT_EQ(player.action_substate(), 11);
  call_with();
  EXPECT_EQ(player.action_state(), kActionFalling) << "the end falls with the fall curve";
  EXPECT_EQ(player.action_lock_count(), 0);
  EXPECT_EQ(player.input_lock_count(), 0);
  EXPECT_EQ(data::game_flags(rdram) & kEncounterHold, 0u);
  EXPECT_EQ(counts().resumed, 1);
  EXPECT_EQ(player.flags() & PlayerRecord::kParasolPose, 0u);
  EXPECT_NE(player.flags() & PlayerRecord::kNoInputMove, 0u);
}

}  // namespace
}  // namespace spinning_flower_test
}  // namespace game::player_testing

namespace game::player_testing {
namespace spinning_flower_test {
namespace {

// Both events fall on one call: the probe no longer finds the flower, yet the button is down. The
// command list must still run once.
TEST_F(SpinningFlower, ALaunchOnTheFrameThePlayerStepsOffStillLaunches) {
  call_with();
  player.pos_x() = 40.0f;
  call_with(0x2000);
  EXPECT_EQ(player.action_substate(), 3) << "the launch wins over the drop-off";
  EXPECT_EQ(counts().commands, 1);
}

TEST_F(SpinningFlower, WithTheTargetNearTheClimbEndsInAShortClimbAndAFall) {
  const SpinningFlowerTarget target = spinning_flower_target(rdram);
  // About 14 units from the flower's centre, well inside the 40 below which no flight takes place.
  target.x() = 10;
  target.y() = 0;
  target.z() = 10;
  // Entry and launch happen in this one call, which is why the count starts at 1.
  call_with(0x2000);
  int calls = 1;
  while (player.action_state() == kActionSpinningFlower && calls < 200) {
    // Kept from before the call, so that the switch from 4 to 10 can be caught on the very call
    // that makes it, while the timer still shows its full 20.
    const int8_t phase = player.action_substate();
    call_with();
    ++calls;
    EXPECT_NE(player.action_substate(), 5) << "no flight to a target within 40 units";
    if (phase == 4 && player.action_substate() == 10) {
      EXPECT_EQ(player.action_timer(), 20);
    }
  }
  // 30 charge calls, 31 climb calls (the 30 frames the charge left, then the switch),
  // 21 short-climb calls: the end falls on the last of them.
  EXPECT_EQ(calls, 1 + 30 + 31 + 21);
  EXPECT_EQ(player.action_state(), kActionFalling);
  EXPECT_EQ(player.action_lock_count(), 0);
  EXPECT_EQ(counts().resumed, 1);
}

}  // namespace
}  // namespace spinning_flower_test
}  // namespace game::player_testing
