// The steed over a small collision world: the stick's heading and speed, the landing
// point of a dismount, the mount's glide frame by frame against the division model, the
// ride's movement along the floor, into a wall and off an edge, the dismount jump, the
// battle hooks, the rider's placement and the carry to a point.

#include <algorithm>
#include <bit>
#include <cmath>

#include "game_data/game_status.h"
#include "partner_fixture.h"
#include "partners/steed.h"

namespace game::partner_testing {
namespace steed_test {
namespace {

// Guest addresses inside the steed's overlay, valid once its section is loaded.
constexpr addr_t kCarryRider = 0x802BD100, kInit = 0x802BD21C, kReadStick = 0x802BD6BC, kCanDismount = 0x802BD7DC,
                 kUseAbility = 0x802BE724, kPutAway = 0x802BF4F0, kPreBattle = 0x802BFA00, kPostBattle = 0x802BFAA8,
                 kCarryToPoint = 0x802BFBA0;
// Free guest memory: a record for the overlay's pointer to aim at, and two floats for the stick
// function to write, the heading and 4 bytes further the speed.
constexpr addr_t kWhirlRecord = 0x80650000, kOut = 0x80660000;

// A room with the steed's overlay loaded and its init function run. Its helpers step the ability
// by single frames, so a test can check the state between any two of them.
class Steed : public PartnerRoom {
 protected:
  void SetUp() override {
    PartnerRoom::SetUp();
    load_section(kSteedSection);
    guest::store<uint32_t>(rdram, data::steed_whirl_record.address, kWhirlRecord);
    // Added to the fall speed on each airborne frame. The edge test's numbers rest on it: 12 / 0.5
    // = 24 frames to the cap.
    data::steed_fall_increment(rdram) = 0.5;
    results()[call::find_npc_by_id.address] = [](recomp_context*) { return kNpc; };
    // The glide test's model starts from this point, 30 to the side of the player and 20 above.
    npc().pos().set(-30.0f, 20.0f, 0.0f);
    run_npc_function(kInit);
    player().pos_x() = 0.0f;
    player().pos_y() = 0.0f;
    player().pos_z() = 0.0f;
    player().collision_height() = 38;
    player().collision_width() = 24;
    player().facing_heading() = 90.0f;
    player().run_speed() = 4.0f;
    game_status(rdram).steed_state() = 0;
  }
  // The result is the script's code: 0 while the ability goes on, 1 when it has ended, 2 when the
  // mount was given up before it began.
  int32_t frame(bool first = false) { return run_script_function(kUseAbility, first); }
  int32_t state() const { return data::steed_ride_state(rdram); }
  // One frame of the ride as the game runs it: the ability, then the player's action code
  // puts the rider on top while the riding bit is set.
  int32_t ride_frame() {
    // The riding bit is read after the ability ran, so the frame that sets it already places the
    // rider and the frame that clears it leaves the player alone.
    const int32_t r = frame();
    if ((player().flags2() & 0x400000u) != 0)
      run(kCarryRider);
    return r;
  }
  // From the first call to the first frame of riding.
  void mount() {
    // With a free player this takes 18 frames after the first call: 3 of waiting, 12 of gliding
    // and 3 after landing. The limit of 40 only stops a mount that hangs. A failed ASSERT returns
    // from this helper alone, and the calling test carries on.
    ASSERT_EQ(frame(true), 0);
    for (int i = 0; i < 40 && state() != kSteedRiding; ++i)
      ASSERT_EQ(ride_frame(), 0) << "state " << state();
    ASSERT_EQ(state(), kSteedRiding);
  }
};

// Speed depends on the stick's length, heading on its angle plus the camera's yaw. A length of
// exactly 55 is still slow: (33, 44) has length 55 and gives 3, while (34, 44) has about 55.6 and
// gives 6. A heading of -1 in a case means that only the model checks it.
TEST_F(Steed, TheStickGivesAHeadingAndOneOfThreeSpeeds) {
  struct Case {
    int16_t sx, sy;
    float camera_yaw;
    float heading, speed;
  };
  for (const Case& c :
       {Case{0, 0, 0.0f, 0.0f, 0.0f}, Case{0, 60, 0.0f, 0.0f, 6.0f}, Case{0, 55, 0.0f, 0.0f, 3.0f},
        Case{33, 44, 0.0f, -1.0f, 3.0f}, Case{34, 44, 0.0f, -1.0f, 6.0f}, Case{20, 0, 30.0f, 120.0f, 3.0f},
        Case{-1, 0, 0.0f, 270.0f, 3.0f}, Case{0, -70, 90.0f, 270.0f, 6.0f}}) {
    partner_action(rdram).stick_x() = c.sx;
    partner_action(rdram).stick_y() = c.sy;
    cameras(rdram, 0).yaw() = c.camera_yaw;
    // No heading can be -99, so a function that leaves the value unwritten fails, also for the
    // centred stick, where 0 is expected.
    guest::store<float>(rdram, kOut, -99.0f);
    ctx.r4 = recomp::sign_extend32(kOut);
    ctx.r5 = recomp::sign_extend32(kOut + 4);
    run(kReadStick);
    // Heading 0 is -z, 90 is +x: the stick's up is away from the camera.
    const double model = std::fmod(std::atan2(c.sx, c.sy) * 180.0 / M_PI + c.camera_yaw + 720.0, 360.0);
    // A centred stick has no angle to model, so only the literal check below covers it. In the
    // model, 720 keeps the sum positive for fmod: (-1, 0) gives -90 + 720 = 630, which leaves 270.
    if (c.sx != 0 || c.sy != 0) {
      EXPECT_NEAR(guest::load<float>(rdram, kOut), model, 0.1) << c.sx << "," << c.sy;
    }
    if (c.heading >= 0.0f) {
      EXPECT_NEAR(guest::load<float>(rdram, kOut), c.heading, 0.05) << c.sx << "," << c.sy;
    }
    EXPECT_EQ(guest::load<float>(rdram, kOut + 4), c.speed) << c.sx << "," << c.sy;
  }
}

// The check does more than answer: on success it moves the steed's target to the landing point,
// which the dismount jump then aims for. Surfaces 3 and 5 refuse, 0 and 4 allow.
TEST_F(Steed, ADismountNeedsAFloorOfAnAllowedSurfaceBesideTheRider) {
  struct Case {
    const char* what;
    bool floor;
    uint32_t surface;
    uint32_t flags2;
    int32_t expected;
  };
  for (const Case& c : {Case{"plain floor", true, 0, 0, 1}, Case{"hurting floor", true, 3, 0, 0},
                        Case{"surface 5", true, 5, 0, 0}, Case{"surface 4", true, 4, 0, 1},
                        Case{"no floor", false, 0, 0, 0}, Case{"one free dismount", false, 0, 0x20000000, 1}}) {
    // A fresh room for each case, or the floor of an earlier case would still be there for "no
    // floor".
    SetUp();
    if (c.floor)
      world->add_floor(-100.0f, -100.0f, 100.0f, 100.0f, -5.0f, c.surface);
    world->install();
    // Marker values that differ from any landing point here, so an untouched target can be told
    // from a moved one.
    npc().target().set(7.0f, 0.0f, 9.0f);
    player().pos_x() = 10.0f;
    player().flags2() = c.flags2;
    EXPECT_EQ(static_cast<int32_t>(run(kCanDismount)), c.expected) << c.what;
    // The free-dismount bit is good for one use: the check clears it as it grants the dismount.
    EXPECT_EQ(player().flags2(), 0u) << c.what;
    // The free dismount is granted without a look at the floor, so the target keeps its old value.
    // With a floor it becomes the player's x of 10, z 0 - 2 = -2 and the floor's height of -5.
    const bool moved = c.expected == 1 && c.flags2 == 0;
    EXPECT_EQ(npc().target().x(), moved ? 10.0f : 7.0f) << c.what;
    EXPECT_NEAR(npc().target().z(), moved ? -2.0f : 9.0f, 1e-5) << c.what << ": 2 along the camera's yaw";
    EXPECT_EQ(npc().target().y(), moved ? -5.0f : 0.0f) << c.what;
  }
}

TEST_F(Steed, TheMountGlidesUnderTheHoppingPlayerAndLands) {
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
  world->install();
  ASSERT_EQ(frame(true), 0);
  EXPECT_EQ(state(), kSteedSettle);
  EXPECT_EQ(player().input_lock_count(), 1);
  // The wait covers three frames: two that change nothing and a third that takes the action lock
  // and sets up the glide.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(state(), kSteedSettle);
  }
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(state(), kSteedGlideStart);
  EXPECT_EQ(data::steed_ridden(rdram), 1);
  EXPECT_EQ(player().action_lock_count(), 1);
  EXPECT_EQ(npc().state_timer(), 12);
  // The glide, against the model: a 1/k share toward the target, the player rising by the
  // vertical speed that falls by 1.4 a frame, and 2 against the camera's yaw at k = 2.
  float nx = -30.0f, ny = 20.0f, nz = 0.0f, py = 0.0f, vs = 8.0f;
  // Shares of 1/12, 1/11 and so on down to 1/1 make equal steps: x starts at -30 and gains 2.5
  // each frame, -27.5 after the first.
  for (int k = 12; k >= 1; --k) {
    EXPECT_EQ(frame(), 0) << k;
    nx += (0.0f - nx) / static_cast<float>(k);
    nz += (0.0f - nz) / static_cast<float>(k);
    ny += (0.0f - ny) / static_cast<float>(k);
    // The position takes the old speed before the speed drops, so the rises are 8, 6.6, 5.2 and so
    // on. Swapping the two would put the model 1.4 off from the first frame.
    py += vs;
    vs -= 1.4f;
    if (k == 2)
      nz += 2.0f;
    EXPECT_NEAR(npc().pos().x(), nx, 1e-4) << k;
    EXPECT_NEAR(npc().pos().y(), ny, 1e-4) << k;
    EXPECT_NEAR(npc().pos().z(), nz, 1e-4) << k;
    // In the last frame the player is set onto the steed, so the hop's curve no longer gives the
    // height; the checks after the loop cover that frame.
    if (k > 1) {
      EXPECT_NEAR(player().pos_y(), py, 1e-4) << k;
    }
  }
  EXPECT_EQ(npc().pos().x(), 0.0f) << "the last share reaches the target";
  EXPECT_EQ(npc().pos().z(), 0.0f);
  EXPECT_EQ(state(), kSteedLanded);
  // 10 is the rider's seat above the steed's position while the bob is 0.
  EXPECT_NEAR(player().pos_y(), npc().pos().y() + 10.0f, 1e-5);
  EXPECT_NEAR(player().pos_z(), -2.0f, 1e-5) << "the rider sits 2 along the camera's yaw";
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 8);
  EXPECT_EQ(npc().move_speed(), 4.0f);
  EXPECT_EQ(player().flags2() & 0x400000u, 0x400000u);
  // Three frames pass between landing and riding. The third looks up the floor and lifts the steed
  // to its riding height.
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(state(), kSteedLanded);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(state(), kSteedRiding);
  EXPECT_EQ(npc().pos().y(), 2.0f) << "2 above the floor found under the rider";
}

// The wait under the input lock gives up for a player hurt meanwhile (the lock goes) and
// for one another system locked too (its own lock goes after the wait): no mount.
TEST_F(Steed, TheWaitBeforeTheMountGivesUpForAHurtOrALockedPlayer) {
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
  world->install();
  ASSERT_EQ(frame(true), 0);
  ASSERT_EQ(state(), kSteedSettle);
  // The hurt bit is looked at on each waiting frame, so the very next call gives up and releases
  // the lock, without waiting out the three frames.
  player().flags() |= 0x800;
  EXPECT_EQ(frame(), 2);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(data::steed_input_lock(rdram), 0);
  EXPECT_EQ(player().flags() & 0x100u, 0u);

  // The second half runs in the same room, so the hurt bit has to go before the ability is started
  // again.
  player().flags() &= ~0x800u;
  ASSERT_EQ(frame(true), 0);
  ASSERT_EQ(state(), kSteedSettle);
  // The count is now 2. Unlike a hurt, a foreign lock is noticed only when the wait is over, hence
  // two more frames of 0 before the 2.
  player().input_lock_count() += 1;  // another system's lock
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(frame(), 2);
  EXPECT_EQ(state(), kSteedSettle);
  // Only the steed's own lock was given back, 2 - 1 = 1; the other system still holds its own.
  EXPECT_EQ(player().input_lock_count(), 1);
  EXPECT_EQ(data::steed_input_lock(rdram), 0);
  EXPECT_EQ(player().flags() & 0x100u, 0u);
  EXPECT_EQ(data::steed_ridden(rdram), 0);
}

TEST_F(Steed, RidesAlongTheFloorBobsPlaysTheEngineAndStopsAtAWall) {
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
  // The returned id is compared later with the wall that the player is recorded as pushing.
  const int32_t wall = world->add_wall_z(-100.0f, -500.0f, 500.0f, -10.0f, 200.0f, true);
  world->install();
  mount();
  partner_action(rdram).stick_y() = 60;  // straight ahead (-z) at full speed
  calls().clear();
  // Read rather than taken as 0, as the mount may already have moved the phase.
  const int32_t bob0 = data::steed_bob(rdram);
  float z = npc().pos().z();
  // Eight steps of 6 make 48 units, so the wall at -100 plays no part yet and z must follow the
  // model exactly.
  for (int f = 1; f <= 8; ++f) {
    ASSERT_EQ(ride_frame(), 0) << f;
    z -= 6.0f;
    EXPECT_NEAR(npc().pos().z(), z, 1e-4) << f;
    EXPECT_EQ(npc().pos().y(), 2.0f) << f;
    EXPECT_EQ(npc().yaw(), 0.0f);
    EXPECT_EQ(player().facing_heading(), 0.0f);
    EXPECT_EQ(player().pos_x(), npc().pos().x());
    EXPECT_NEAR(player().pos_z(), npc().pos().z() - 2.0f, 1e-4);
    // The phase runs up to 9 and then wraps by 18: 10 becomes -8. As only its absolute value lifts
    // the rider, the height climbs to 9 steps and comes back down without a jump.
    const int32_t b = bob0 + f > 9 ? bob0 + f - 18 : bob0 + f;
    EXPECT_EQ(data::steed_bob(rdram), b) << f;
    // 12 is the steed's 2 above the floor plus the seat's 10. At phase 9 the rider is at 12 + 9 *
    // 0.34 = 15.06.
    EXPECT_NEAR(player().pos_y(), 12.0 + std::abs(b) * 0.34, 1e-4) << f;
    EXPECT_EQ(player_contact(rdram).floor_collider(), 0);
    // The safe position is kept in whole units, so the expected value is cut the same way.
    EXPECT_EQ(player().safe_pos_z(), static_cast<int16_t>(npc().pos().z()));
  }
  // The engine: once, on the eighth moving frame, at the linear pitch of phase 8.
  ASSERT_EQ(count_calls(call::sound_start_ex.address), 1u);
  for (const Call& c : calls()) {
    if (c.address == call::sound_start_ex.address) {
      EXPECT_EQ(c.a0, 661u);
      // 100 * 8 / 60 is 13.33, and the cast cuts it to 13.
      EXPECT_EQ(c.a3, static_cast<uint32_t>(100.0 * 8 / 60));
    }
  }
  // Thirty more frames would cover 180 units, far more than the 52 left before the wall, so only
  // the collision can hold the steed within the bounds checked next.
  for (int f = 0; f < 30; ++f)
    ride_frame();
  EXPECT_GT(npc().pos().z(), -100.0f + 10.0f) << "held out of the wall";
  EXPECT_LT(npc().pos().z(), -100.0f + 40.0f) << "but up to it";
  EXPECT_EQ(player_contact(rdram).pushing_wall(), wall);
  EXPECT_EQ(state(), kSteedRiding);
}

TEST_F(Steed, OffAnEdgeTheRideFallsFasterUpToTwelve) {
  // The floor ends at z = -30. At 6 units a frame the steed is over the edge after a handful of
  // frames, which leaves enough of the 40 for the whole fall.
  world->add_floor(-100.0f, -30.0f, 100.0f, 100.0f, 0.0f);
  world->install();
  mount();
  partner_action(rdram).stick_y() = 60;
  float ground = 0.0f, fall = 0.0f;
  int falling = 0;
  for (int f = 0; f < 40; ++f) {
    ASSERT_EQ(ride_frame(), 0);
    // Frames still on the floor are skipped, but only before the first airborne one: nothing lies
    // below the edge to land on.
    if (npc().floor_collider() >= 0) {
      ASSERT_EQ(falling, 0) << "no floor comes back";
      continue;
    }
    // The drop uses the speed of the frame before, and only then does the speed grow. The first
    // airborne frame therefore drops 0, the second 0.5 and the third 1, which puts the ground
    // height at 0, -0.5 and -1.5.
    ground -= fall;
    fall = std::min(fall + 0.5f, 12.0f);
    ++falling;
    EXPECT_EQ(npc().jump_scale(), fall) << f;
    // The target holds the ground height itself, while the steed's position stays 2 above it in
    // the air too.
    EXPECT_EQ(npc().target().y(), ground) << f;
    EXPECT_EQ(npc().pos().y(), ground + 2.0f) << f;
    EXPECT_EQ(player_contact(rdram).floor_collider(), -1);
    EXPECT_EQ(player().air_frames(), falling);
  }
  // The speed reaches 12 on the 24th falling frame, so it takes at least one more to show that it
  // stays there.
  EXPECT_GT(falling, 24) << "long enough to reach the cap";
  EXPECT_EQ(fall, 12.0f);
}

TEST_F(Steed, TheDismountJumpsOntoTheFloorAndEndsTheRide) {
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
  world->install();
  mount();
  // Set for one frame and cleared after it, like a real button press, so the later frames of the
  // jump see no new request.
  partner_action(rdram).pressed_buttons() = 0x4000;
  calls().clear();
  ASSERT_EQ(ride_frame(), 0);
  EXPECT_EQ(state(), kSteedDismount);
  partner_action(rdram).pressed_buttons() = 0;
  ASSERT_EQ(ride_frame(), 0);
  EXPECT_EQ(state(), kSteedJumpStart);
  EXPECT_EQ(npc().state_timer(), 14);
  EXPECT_EQ(npc().vertical_speed(), 6.0f) << "the landing point is no higher";
  int frames = 0;
  int32_t r = 0;
  // Ends at the clean-up state or at a result other than 0; the limit of 60 keeps a jump that
  // never lands from hanging the test.
  while ((r = ride_frame()) == 0 && state() != kSteedCleanUp && frames < 60)
    ++frames;
  ASSERT_EQ(state(), kSteedCleanUp);
  // The ride is over and the action lock returned before the clean-up frame. The input lock goes
  // only in that last call, the one that returns 1.
  EXPECT_EQ(data::steed_ridden(rdram), 0);
  EXPECT_EQ(player().action_lock_count(), 0);
  EXPECT_NEAR(player().pos_y(), 0.0f, 1e-4) << "on the floor";
  EXPECT_EQ(ride_frame(), 1);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 0);
  EXPECT_EQ(count_calls(call::partner_set_follow_substate.address), 1u);
}

TEST_F(Steed, AHurtRiderIsThrownOffAndARefusedDismountIsHeard) {
  // Surface 3 still carries the steed, so the mount works; it only refuses the rider a place to
  // step off.
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f, 3);  // a floor nobody steps off onto
  world->install();
  mount();
  // The button stays pressed for the next frame as well. That makes a second refused request,
  // which would sound again if the quiet bit didn't swallow it.
  partner_action(rdram).pressed_buttons() = 0x4;
  calls().clear();
  ASSERT_EQ(ride_frame(), 0);
  EXPECT_EQ(state(), kSteedRiding);
  EXPECT_EQ(count_calls(call::sound_start_at_npc.address), 1u);
  player().flags2() |= 0x40000000;
  ASSERT_EQ(ride_frame(), 0);
  EXPECT_EQ(count_calls(call::sound_start_at_npc.address), 1u) << "the quiet bit silences one";
  EXPECT_EQ(player().flags2() & 0x40000000u, 0u);
  // Being hurt ends the ride in a single call, with both locks returned, although this floor
  // refuses a normal dismount.
  player().flags() |= 0x800;
  EXPECT_EQ(ride_frame(), 1);
  EXPECT_EQ(data::steed_ridden(rdram), 0);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(player().action_lock_count(), 0);
  // The player's action may be changed more than once in that call; the last change is what the
  // player is left with.
  uint32_t last_action = 0;
  for (const Call& c : calls()) {
    if (c.address == call::player_change_action.address)
      last_action = c.a0;
  }
  EXPECT_EQ(last_action, 21u) << "thrown off";
}

TEST_F(Steed, PutAwayJumpsTheRiderOffFirst) {
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
  world->install();
  results()[call::partner_put_away_update.address] = [](recomp_context*) { return 1u; };
  // Nobody rides: straight to the clean-up, the player's floor looked at.
  EXPECT_EQ(run_script_function(kPutAway, true), 0);
  EXPECT_EQ(data::steed_put_away_step(rdram), 4);
  EXPECT_EQ(count_calls(call::player_check_floor_contact.address), 1u);
  EXPECT_EQ(run_script_function(kPutAway, false), 0);
  EXPECT_EQ(run_script_function(kPutAway, false), 1);
  EXPECT_EQ(count_calls(call::partner_put_away_init.address), 1u);

  // Ridden high above the floor: the jump falls no faster than 10 and lands on the floor.
  SetUp();
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
  world->install();
  results()[call::partner_put_away_update.address] = [](recomp_context*) { return 1u; };
  mount();
  // High enough for the fall to reach its greatest speed well before the floor.
  player().pos_y() = 300.0f;
  calls().clear();
  EXPECT_EQ(run_script_function(kPutAway, true), 0);
  EXPECT_EQ(data::steed_put_away_step(rdram), 1);
  EXPECT_EQ(npc().vertical_speed(), 6.0f);
  float slowest = 0.0f;
  int frames = 0;
  while (data::steed_put_away_step(rdram) < 3 && frames++ < 200) {
    EXPECT_EQ(run_script_function(kPutAway, false), 0);
    // Despite its name this keeps the lowest vertical speed, that is the fastest fall. The field
    // is a view onto guest memory, so get() is needed to give std::min two plain floats.
    slowest = std::min(slowest, npc().vertical_speed().get());
  }
  EXPECT_EQ(slowest, -10.0f);
  EXPECT_EQ(player().pos_y(), 0.0f) << "on the floor";
  EXPECT_EQ(player().flags() & 0x4u, 0x4u);
  // The loop waits for step 3 but finds 4, as the landing call goes through step 3 itself.
  EXPECT_EQ(data::steed_put_away_step(rdram), 4) << "the landing call also hands the player its falling action";
  EXPECT_EQ(run_script_function(kPutAway, false), 0);
  EXPECT_EQ(data::steed_ridden(rdram), 0);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(player().action_lock_count(), 0);
  EXPECT_EQ(run_script_function(kPutAway, false), 1);
}

TEST_F(Steed, TheBattleHooksKeepTheRideAcrossABattle) {
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 4.0f);
  world->install();
  run_npc_function(kPreBattle);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 8) << "also when nobody rides";
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 0);
  run_npc_function(kPostBattle);
  EXPECT_EQ(game_status(rdram).steed_state(), 0) << "nothing to resume";

  // The ride is set up by hand instead of mounted. The lock words and the player's counts have to
  // agree, since the hook gives back a lock for each word that is set.
  data::steed_ridden(rdram) = 1;  // ridden, holding both locks
  data::steed_input_lock(rdram) = 1;
  data::steed_action_lock(rdram) = 1;
  data::steed_bob(rdram) = 5;
  player().input_lock_count() = 1;
  player().action_lock_count() = 1;
  // Values to recognise after the battle: the record is wiped below, and only the copy made by the
  // hook can bring them back.
  npc().pos().set(1.0f, 2.0f, 3.0f);
  npc().animation() = 0x80005;
  run_npc_function(kPreBattle);
  EXPECT_EQ(data::steed_bob(rdram), 0);
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 1);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(player().action_lock_count(), 0);
  // The whole NPC record is saved word for word inside the partner action record, from offset 0x18
  // on.
  for (addr_t a = 0; a < NpcRecord::kSize; a += 4)
    ASSERT_EQ(guest::load<uint32_t>(rdram, partner_action.address + 0x18 + a), guest::load<uint32_t>(rdram, kNpc + a))
        << a;
  npc().pos().set(0.0f, 0.0f, 0.0f);
  npc().animation() = 0;
  calls().clear();
  run_npc_function(kPostBattle);
  EXPECT_EQ(npc().pos().y(), 2.0f);
  EXPECT_EQ(npc().animation(), 0x80005u);
  // After the battle the hook asks for the ability again and takes the input lock, so the player
  // can't act before the ride resumes.
  EXPECT_EQ(game_status(rdram).steed_state(), 1);
  EXPECT_EQ(player().input_lock_count(), 1);
  EXPECT_EQ(count_calls(call::partner_try_use_ability.address), 1u);
  // The ability asked for again resumes mounted at once.
  npc().target().y() = 4.0f;
  // The player is put elsewhere so that the resumed ride shows where it starts: at the player's x
  // of 30, not at the x of 1 saved before the battle.
  player().pos_x() = 30.0f;
  ASSERT_EQ(frame(true), 0);
  // The flag that asks for a resumed ride is used up, so a later start of the ability goes through
  // the normal mount.
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 0);
  EXPECT_EQ(data::steed_ridden(rdram), 1);
  EXPECT_EQ(npc().pos().x(), 30.0f);
  EXPECT_EQ(player().action_lock_count(), 1);
  EXPECT_EQ(player().input_lock_count(), 1) << "the lock the hook took is the ride's";
}

// Covers the two ways the steed is moved without the stick: pulled along by a forced move of the
// player, and driven by a script toward a point.
TEST_F(Steed, TheRiderSitsOnTopAndIsCarriedToAPoint) {
  // A forced slow move carries the steed half the player's speed.
  npc().pos().set(0.0f, 5.0f, 0.0f);
  player().flags() = 0x4000 | 0x40000;
  // Half of 4 along heading 90 moves the steed from x 0 to x 2.
  player().speed() = 4.0f;
  player().move_heading() = 90.0f;
  // A negative phase lifts the rider just like a positive one: 5 + 10 + 5 * 0.34 = 16.7.
  data::steed_bob(rdram) = -5;
  run(kCarryRider);
  EXPECT_NEAR(npc().pos().x(), 2.0f, 1e-5);
  EXPECT_NEAR(player().pos_y(), 5.0 + 10.0 + 5 * 0.34, 1e-5);
  EXPECT_NEAR(player().pos_z(), -2.0f, 1e-5);

  // One frame of carrying with the rider, then the ride asked for again.
  player().flags() = 0;
  player().pos_x() = 0.0f;
  player().pos_y() = 0.0f;
  player().pos_z() = 0.0f;
  script().localWords(1) = 100;
  script().localWords(3) = 0;
  script().localWords(4) = 1;
  // The script's words are integers, so the float 3.0 goes in as its bit pattern. One frame at
  // that speed ends at x 3, far from the point at 100.
  script().localWords(5) = static_cast<int32_t>(std::bit_cast<uint32_t>(3.0f));
  script().localWords(12) = 1;
  EXPECT_EQ(run_script_function(kCarryToPoint, true), 0);
  EXPECT_NEAR(npc().yaw(), 90.0f, 0.05);
  EXPECT_EQ(npc().facing_side(), 1);
  EXPECT_EQ(npc().facing_target(), 90);
  EXPECT_EQ(data::steed_wall_report(rdram), 0);
  EXPECT_EQ(game_status(rdram).steed_state(), 1);
  EXPECT_EQ(player().pos_y(), 10.0f);
  EXPECT_EQ(player().input_lock_count(), 1);
  // The result 2 ends the carry here, with the input lock returned. The set flag and the one
  // request for the ability then let the ride resume already mounted, as after a battle.
  EXPECT_EQ(run_script_function(kCarryToPoint, false), 2);
  EXPECT_NEAR(npc().pos().x(), 3.0f, 1e-4);
  EXPECT_NEAR(player().pos_x(), 3.0f, 1e-4);
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 1);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(player().action_lock_count(), 0);
  EXPECT_EQ(count_calls(call::partner_try_use_ability.address), 1u);
}

}  // namespace
}  // namespace steed_test
}  // namespace game::partner_testing
