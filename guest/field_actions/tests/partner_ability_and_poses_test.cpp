// The partner-ability state, the slope slide and the short and held poses, each run
// through the dispatch loop call by call over a table of cases.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/game_data.h"
#include "data/player_movement.h"
#include "field_actions/action_updates.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/partner_overlays.h"
#include "hazard_ride_fixture.h"

namespace game::player_testing {
namespace partner_ability_and_poses_test {
namespace {

// States of the handlers whose numbers only the action table gives, as this test plants it.
constexpr int32_t kSlopeSlideState = 35, kShortPauseState = 36, kFaceStickState = 37, kFixedPoseState = 19;
constexpr uint32_t kPosesRom = 0xE28A30, kPosesRomEnd = 0xE291A0;
// Every handler comes from the same cartridge range, and only the entry address differs. SetUp
// copies these rows into the action table, which the dispatch loop uses to find the code of a
// state.
constexpr ActionBinding kPoseBindings[] = {
    {kActionPartnerAbility, 0x802B6000, kPosesRom, kPosesRomEnd},
    {kSlopeSlideState, 0x802B609C, kPosesRom, kPosesRomEnd},
    {kShortPauseState, 0x802B6350, kPosesRom, kPosesRomEnd},
    {kActionContactHit, 0x802B63D4, kPosesRom, kPosesRomEnd},
    {kActionHoldPose, 0x802B6478, kPosesRom, kPosesRomEnd},
    {kFaceStickState, 0x802B6508, kPosesRom, kPosesRomEnd},
    {kFixedPoseState, 0x802B6638, kPosesRom, kPosesRomEnd},
};

// Compared member by member, so a test fails when the right animation is set through the wrong
// function.
struct Anim {
  uint32_t anim;
  char how;  // 'p' plain, 'h' held, 'd' handed to the disguise NPC
  bool operator==(const Anim&) const = default;
};
std::vector<Anim>& anims() {
  static std::vector<Anim> set;
  return set;
}
int& partner_calls() {
  static int calls;
  return calls;
}

class PartnerAbilityAndPoses : public RideRoom {
 protected:
  void SetUp() override {
    RideRoom::SetUp();
    for (const ActionBinding& binding : kPoseBindings) {
      const ActionTableEntry entry = action_table(rdram, binding.state);
      entry.handler() = binding.handler;
      entry.rom_start() = binding.rom_start;
      entry.rom_end() = binding.rom_end;
    }
    using recomp::overlays::replace_function;
    stand_in<&player_set_anim>(call::player_set_anim.address, [](uint8_t*, recomp_context* ctx) {
      anims().push_back({static_cast<uint32_t>(ctx->r4), 'p'});
    });
    stand_in<&player_set_anim_held>(call::player_set_anim_held.address, [](uint8_t*, recomp_context* ctx) {
      anims().push_back({static_cast<uint32_t>(ctx->r4), 'h'});
    });
    stand_in<&player_set_disguise_anim>(call::player_set_disguise_anim.address, [](uint8_t*, recomp_context* ctx) {
      anims().push_back({static_cast<uint32_t>(ctx->r4), 'd'});
    });
    // The standing state the poses end in updates the second character's disguise.
    stand_in<&player_update_disguise>(call::player_update_disguise.address, [](uint8_t*, recomp_context*) {});
    stand_in<&player_sync_disguise_npc>(call::player_sync_disguise_npc.address, [](uint8_t*, recomp_context*) {});
    // The overlay function is replaced by a counter, so no partner code runs and nothing but the
    // handler under test can end the partner-ability state.
    replace_function(kPartnerOverlayAddress, [](uint8_t*, recomp_context*) { partner_calls() += 1; });
    anims().clear();
    partner_calls() = 0;
    world->add_floor(-400, -400, 400, 400, 0.0f);
    world->install();
    player = place_player(0.0f, 0.0f, 0.0f);
    data::loaded_action_rom(rdram) = kStandingRom;
  }
  // Enters `state` and runs the dispatch loop `calls` times; the call on which the
  // state left for another, 0 when it never did.
  int run(int32_t state, int calls) {
    // Entering does not count as a call: the handler's first execution is call 1. Returning at
    // once on a change leaves the player as that call left it, so the previous state can still be
    // checked.
    player_change_action(rdram, state);
    for (int i = 1; i <= calls; ++i) {
      player_update_action(rdram);
      if (player.action_state() != state)
        return i;
    }
    return 0;
  }
  PlayerRecord player{nullptr, 0};
};

TEST_F(PartnerAbilityAndPoses, TimedPosesEndOnTheirCountAndHeldOnesOnTheirCondition) {
  // A first animation whose how is 0 switches the animation check off for that case; it does not
  // claim that none was set.
  struct Case {
    const char* what;
    int32_t state;
    uint32_t flags2;
    uint8_t in_battle;
    int ends_on;  // the call that changes to standing, 0 never within 60
    Anim first_anim;
  };
  const Case cases[] = {
      {"the short pause ends on its fifth call", kShortPauseState, 0, 0, 5, {0, 0}},
      {"the second character's short pause never counts to 0",
       kShortPauseState,
       PlayerRecord::kAltCharacter,
       0,
       0,
       {0, 0}},
      {"the contact hit holds the hurt pose 30 frames", kActionContactHit, 0, 0, 31, {0x10017, 'h'}},
      {"the contact hit lasts while a battle runs", kActionContactHit, 0, 1, 0, {0x10017, 'h'}},
      {"the pose held while its flag is set", kActionHoldPose, PlayerRecord::kHoldPose, 0, 0, {0x1001F, 'h'}},
      {"the held pose ends once the flag is clear", kActionHoldPose, 0, 0, 1, {0x1001F, 'h'}},
      {"the face-stick pose times out with its bit", kFaceStickState, 0x800000, 0, 5, {0x60004, 'p'}},
      {"the face-stick pose stays without it", kFaceStickState, 0, 0, 0, {0x60004, 'p'}},
      {"the fixed pose lasts until other code ends it", kFixedPoseState, 0, 0, 0, {0x80007, 'h'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player = place_player(0.0f, 0.0f, 0.0f);
    player.flags2() = c.flags2;
    status.in_battle() = c.in_battle;
    anims().clear();
    // A limit of 60 lies well past the longest timed pose, which ends on call 31, so a 0 here
    // means that the pose is held and not merely slow.
    EXPECT_EQ(run(c.state, 60), c.ends_on);
    if (c.first_anim.how != 0) {
      ASSERT_FALSE(anims().empty());
      // Only the first entry is compared, as the pose or the state that follows it may set further
      // animations.
      EXPECT_EQ(anims().front(), c.first_anim);
    }
    if (c.ends_on != 0) {
      // A pose that ended must have gone straight to the next state and taken flag 80000 with it;
      // the held pose below keeps that flag for as long as it lasts.
      EXPECT_EQ(player.prev_action_state(), c.state);
      EXPECT_EQ(player.flags() & PlayerRecord::kFlag80000, 0u);
    } else if (c.state == kActionHoldPose) {
      EXPECT_NE(player.flags() & PlayerRecord::kFlag80000, 0u) << "kept by the held pose";
    }
  }
  status.in_battle() = 0;
}

// The same state as in the face-stick cases above, but a sideways stick selects another animation
// and sets it held instead of plain. With flags2 at 0 the timer does not run, so it still shows
// its starting value of 5 after the first call.
TEST_F(PartnerAbilityAndPoses, FacingTheStickSidewaysHoldsTheSidePose) {
  player.flags2() = 0;
  player.stick_x() = 60;  // heading 90
  player.stick_y() = 0;
  run(kFaceStickState, 1);
  ASSERT_FALSE(anims().empty());
  EXPECT_EQ(anims().front(), (Anim{0x80020, 'h'}));
  EXPECT_EQ(player.action_timer(), 5);
}

TEST_F(PartnerAbilityAndPoses, TheSecondCharactersFixedPoseUsesItsDisguiseOrItsOwnAnimations) {
  // Marker values that exist only in the planted table row, so seeing them in the list proves that
  // the animation was looked up there.
  constexpr uint32_t kDisguiseStand = 0x00AA0001, kDisguisePose = 0x00AA0002;
  struct Case {
    const char* what;
    uint32_t flags2;
    uint8_t idle_hold;
    std::vector<Anim> entry, after_count;
  };
  const Case cases[] = {
      {"its own", PlayerRecord::kAltCharacter, 0, {{0xC0000, 'h'}}, {{0xA0001, 'h'}, {0xA0001, 'h'}}},
      {"disguised",
       PlayerRecord::kAltCharacter | PlayerRecord::kDisguised,
       0,
       {{kDisguisePose, 'd'}},
       {{kDisguiseStand, 'd'}, {kDisguiseStand, 'd'}}},
      {"while its idle hold runs nothing changes", PlayerRecord::kAltCharacter, 1, {}, {}},
  };
  action_table(rdram, kFixedPoseState).alt_enabled() = 1;  // the second character's dispatch runs it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player = place_player(0.0f, 0.0f, 0.0f);
    player.flags2() = c.flags2;
    player.alt_idle_hold() = c.idle_hold;
    player.disguise() = 3;
    // A row is 24 bytes long and is chosen by the disguise number. For disguise 3 the row starts
    // at byte 72, with the standing animation in its first word and the pose at byte 84. The
    // number must match the disguise set above, or the planted values are not found.
    guest::store<uint32_t>(rdram, data::kDisguiseAnimTable + 24 * 3 + 0x00, kDisguiseStand);
    guest::store<uint32_t>(rdram, data::kDisguiseAnimTable + 24 * 3 + 0x0C, kDisguisePose);
    anims().clear();
    // The result 0 says that the state did not end. During these 30 calls only the entry animation
    // may appear; with the idle hold set, not even that one does.
    EXPECT_EQ(run(kFixedPoseState, 30), 0);
    EXPECT_EQ(anims(), c.entry) << "30 calls: the count runs down from 30 first";
    EXPECT_EQ(player.action_timer(), 0);
    anims().clear();
    // Two calls past the end of the count must add one animation each, which tells a pose set
    // every frame from one set once.
    player_update_action(rdram);
    player_update_action(rdram);
    EXPECT_EQ(anims(), c.after_count) << "then the pose every frame";
  }
}

// Three dispatches give three overlay calls for partners 7 and 8, so the function runs once per
// frame. Both conditions are needed: partner 7 without riding and partner 4 with riding give none.
TEST_F(PartnerAbilityAndPoses, OnlyTwoPartnersRidingTheirPartnerRunTheirOverlayFunction) {
  struct Case {
    const char* what;
    bool riding;
    uint8_t partner;
    int calls;
  };
  const Case cases[] = {
      {"partner 7 riding", true, 7, 3},
      {"partner 8 riding", true, 8, 3},
      {"partner 7 not riding", false, 7, 0},
      {"another partner riding", true, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player = place_player(0.0f, 0.0f, 0.0f);
    player.flags2() = c.riding ? PlayerRecord::kRidingPartner : 0;
    // Starts above 0 so that the check below shows the handler stopping the player, which it does
    // even when no partner code runs.
    player.speed() = 3.0f;
    partner_action(rdram).partner_ability_id() = c.partner;
    partner_calls() = 0;
    EXPECT_EQ(run(kActionPartnerAbility, 3), 0) << "only the partner code ends the state";
    EXPECT_EQ(partner_calls(), c.calls);
    EXPECT_EQ(player.speed(), 0.0f);
  }
}

TEST_F(PartnerAbilityAndPoses, TheSlopeSlideStepsDownTheSlopeAndFallsOnAGentleFloor) {
  // The floor under the player is level: the probe of the first slide frame leaves a
  // slope of 0, under either limit, so each slide lasts one step.
  constexpr double kMinStep = 0.2, kMinStepZ = 0.15;
  struct Case {
    const char* what;
    float slope, heading;
  };
  const Case cases[] = {
      {"steep, toward +x", 70.0f, 90.0f},
      {"steep, diagonal", 80.0f, 225.0f},
      {"shallow: both components raised", 2.0f, 30.0f},
      {"shallow along -z: the x component raised, z kept", 4.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player = place_player(10.0f, 2.0f, -4.0f);  // the probe reaches 5 units down to the floor
    data::slope_slide_min_step(rdram) = kMinStep;
    data::slope_slide_min_step_z(rdram) = kMinStepZ;
    data::player_floor_slope(rdram) = c.slope;
    data::player_floor_yaw(rdram) = c.heading;
    // The model of one slide step.
    const double k = std::sin(radians(c.slope)) * 3.0;
    double dx = std::sin(radians(c.heading)) * k, dz = std::cos(radians(c.heading)) * k;
    double threshold = kMinStep;
    // A component that is too small becomes 0.1 with its sign kept, not the minimum itself. A
    // raised x also lowers the limit for z from 0.2 to 0.15. At slope 2 and heading 30, x is about
    // 0.05 and z about 0.09, so both become 0.1.
    if (std::fabs(dx) < kMinStep) {
      dx = dx < 0.0 ? -0.1 : 0.1;
      threshold = kMinStepZ;
    }
    if (std::fabs(dz) < threshold)
      dz = dz < 0.0 ? -0.1 : 0.1;
    EXPECT_EQ(run(kSlopeSlideState, 1), 1);
    EXPECT_EQ(player.action_state(), kActionFalling);
    EXPECT_NEAR(player.pos_x(), 10.0 + dx, 5e-3);
    // Heading 0 points along -z, so the z component is subtracted.
    EXPECT_NEAR(player.pos_z(), -4.0 - dz, 5e-3);
    EXPECT_EQ(player.pos_y(), 0.0f) << "onto the floor the probe found";
    // The heading is kept as given, even when raised components make the actual step point
    // elsewhere.
    EXPECT_EQ(data::slope_slide_heading(rdram), c.heading);
    EXPECT_EQ(player.jump_v0(), kFallCoefficients[0]) << "a fresh integrator";
  }
}

}  // namespace
}  // namespace partner_ability_and_poses_test
}  // namespace game::player_testing
