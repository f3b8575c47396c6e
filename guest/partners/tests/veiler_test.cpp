// The veiler's veil frame by frame over a floor: the wait for a free player, the
// approach onto the player against the division model, the fade to half opacity, the
// hold and its end by the stick; the refusals, the loss of the floor, and the wall
// behind the player that keeps the veil on.

#include <cmath>

#include "game_data/game_status.h"
#include "game_data/shadows.h"
#include "partner_fixture.h"
#include "partners/veiler.h"

namespace game::partner_testing {
namespace veiler_test {
namespace {

constexpr addr_t kInit = 0x802BD100, kTestPushWall = 0x802BD540, kUseAbility = 0x802BD694, kPutAway = 0x802BDF08,
                 kPreBattle = 0x802BDF64;
constexpr addr_t kWhirlRecord = 0x80650000;
constexpr int16_t kFloor = 7;

class Veiler : public PartnerRoom {
 protected:
  void SetUp() override {
    PartnerRoom::SetUp();
    load_section(kVeilerSection);
    guest::store<uint32_t>(rdram, data::veiler_whirl_record.address, kWhirlRecord);
    run_npc_function(kInit);
    npc().pos().set(-30.0f, 10.0f, 6.0f);
    player().pos_x() = 0.0f;
    player().pos_y() = 0.0f;
    player().pos_z() = 0.0f;
    player().collision_height() = 38;
    player().collision_width() = 20;
    player().facing_heading() = 90.0f;
    player().alpha() = 255;
    player_contact(rdram).floor_collider() = kFloor;
    game_status(rdram).area() = 0;
  }
  int32_t frame(bool first = false) { return run_script_function(kUseAbility, first); }
  int32_t state() const { return static_cast<int32_t>(script().scratch(0).get()); }
  Shadow shadow() const { return Shadow(rdram, kShadow); }
};

TEST_F(Veiler, VeilsThePlayerFrameByFrameAndEndsOnAStickPush) {
  ASSERT_EQ(frame(true), 0);
  EXPECT_EQ(state(), kVeilerSettle);
  EXPECT_EQ(player().input_lock_count(), 1);
  EXPECT_EQ(data::veiler_input_lock(rdram), 1);
  EXPECT_EQ(player().flags() & 0x100u, 0x100u);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(state(), kVeilerSettle);
  calls().clear();
  EXPECT_EQ(frame(), 0);  // the wait is over: the set-up runs in this call
  EXPECT_EQ(state(), kVeilerApproach);
  EXPECT_EQ(data::veiler_veiled(rdram), 1);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 9);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 1);
  EXPECT_EQ(player().flags() & 0x8000u, 0x8000u);
  EXPECT_EQ(npc().state_timer(), 5);
  EXPECT_EQ(npc().animation(), 0x50002u);
  EXPECT_EQ(count_calls(call::player_turn_sideways.address), 1u);

  // The approach: each frame a 1/k share of the way to the player's middle.
  double x = -30.0, y = 10.0, z = 6.0;
  for (int k = 5; k >= 1; --k) {
    EXPECT_EQ(frame(), 0);
    x += (0.0 - x) / k;
    y += (19.0 - y) / k;
    z += (0.0 - z) / k;
    EXPECT_NEAR(npc().pos().x(), x, 1e-4) << k;
    EXPECT_NEAR(npc().pos().y(), y, 1e-4) << k;
    EXPECT_NEAR(npc().pos().z(), z, 1e-4) << k;
  }
  EXPECT_EQ(state(), kVeilerFade);
  EXPECT_EQ(data::veiler_offset(rdram, 1), -19);
  EXPECT_EQ(count_calls(call::sound_start_at_npc.address), 1u);

  // The fade: 8 less opacity a frame until it would drop below 129, then 128.
  int alpha = 255;
  for (int f = 0; f < 16; ++f) {
    EXPECT_EQ(state(), kVeilerFade) << f;
    EXPECT_EQ(frame(), 0);
    alpha = alpha - 8 < 129 ? 128 : alpha - 8;
    EXPECT_EQ(player().alpha(), alpha) << f;
    EXPECT_EQ(shadow().alpha(), alpha >> 1) << f;
  }
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(state(), kVeilerVeiled);
  EXPECT_EQ(npc().render_mode(), 22);
  EXPECT_EQ(player().flags() & 0x100u, 0u);

  // Held while the player walks along with it; a push of exactly 10 keeps it.
  player().pos_x() = 12.0f;
  partner_action(rdram).stick_x() = 6;
  partner_action(rdram).stick_y() = 8;
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(state(), kVeilerVeiled);
  EXPECT_EQ(npc().pos().x(), 12.0f);
  EXPECT_EQ(npc().pos().y(), 19.0f);
  partner_action(rdram).stick_y() = 9;
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(state(), kVeilerEnding);
  for (int f = 0; f < 3; ++f)
    EXPECT_EQ(frame(), 0) << f;
  calls().clear();
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(player().alpha(), 255);
  EXPECT_EQ(shadow().alpha(), 127);
  EXPECT_EQ(npc().render_mode(), 17);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(data::veiler_veiled(rdram), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 0);
  EXPECT_EQ(player().flags() & 0x8102u, 0u);
  ASSERT_EQ(count_calls(call::player_change_action.address), 1u);
  for (const Call& c : calls()) {
    if (c.address == call::player_change_action.address) {
      EXPECT_EQ(c.a0, 0u);
    }
  }
}

TEST_F(Veiler, RefusesABusyPlayerAndDropsTheVeilWithTheFloor) {
  struct Case {
    const char* what;
    uint32_t flags2;
    uint32_t can_start;
    int8_t locks;
  };
  for (const Case& c : {Case{"refused by the player", 0x100000, 1, 0}, Case{"the manager says no", 0, 0, 0},
                        Case{"already locked", 0, 1, 1}}) {
    SetUp();
    player().flags2() = c.flags2;
    player().input_lock_count() = c.locks;
    results()[call::partner_can_start_ability.address] = [&](recomp_context*) { return c.can_start; };
    EXPECT_EQ(frame(true), 2) << c.what;
    EXPECT_EQ(player().input_lock_count(), c.locks) << c.what;
    EXPECT_EQ(data::veiler_veiled(rdram), 0) << c.what;
  }
  // Straight to the set-up; the floor goes during the approach.
  SetUp();
  player().flags2() = 0x200000;
  EXPECT_EQ(frame(true), 0);
  EXPECT_EQ(state(), kVeilerApproach);
  EXPECT_EQ(player().flags2(), 0u);
  EXPECT_EQ(player().input_lock_count(), 1);
  EXPECT_EQ(frame(), 0);
  player_contact(rdram).floor_collider() = -1;
  EXPECT_EQ(frame(), 2);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(data::veiler_veiled(rdram), 0);
  EXPECT_EQ(player().alpha(), 255);
}

TEST_F(Veiler, AWallBehindThePushedPlayerKeepsTheVeil) {
  // A wall 8 units along +x, facing the player.
  world->add_floor(-500.0f, -500.0f, 500.0f, 500.0f, 0.0f);
  const int32_t wall = world->add_wall_x(8.0f, -100.0f, 100.0f, -10.0f, 200.0f, true);
  world->install();
  player().push_x() = 1.0f;
  player().push_z() = 0.0f;
  struct Case {
    int16_t area;
    float push_x, push_z;
    int32_t expected;
  };
  for (const Case& c :
       {Case{16, 1.0f, 0.0f, wall}, Case{15, 1.0f, 0.0f, -1}, Case{16, 0.0f, 0.0f, -1}, Case{16, 0.0f, 1.0f, -1}}) {
    game_status(rdram).area() = c.area;
    player().push_x() = c.push_x;
    player().push_z() = c.push_z;
    EXPECT_EQ(static_cast<int32_t>(run(kTestPushWall)), c.expected) << c.area << " " << c.push_x;
  }
  // Veiled, the stick pushes but the wall holds the veil on.
  game_status(rdram).area() = 16;
  player().push_x() = 1.0f;
  player().flags2() = 0x200000;
  frame(true);
  while (state() != kVeilerVeiled)
    ASSERT_EQ(frame(), 0);
  partner_action(rdram).stick_x() = 50;
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(state(), kVeilerVeiled);
  player().push_x() = 0.0f;
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(state(), kVeilerEnding);
}

TEST_F(Veiler, PutAwayAndBattleEndTheVeil) {
  player().flags2() = 0x200000;
  frame(true);
  EXPECT_EQ(data::veiler_veiled(rdram), 1);
  calls().clear();
  run_npc_function(kPreBattle);
  EXPECT_EQ(data::veiler_veiled(rdram), 0);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(data::veiler_input_lock(rdram), 1) << "the battle hook leaves the word as it is";
  EXPECT_EQ(count_calls(call::partner_reset_follow_trail.address), 1u);
  calls().clear();
  run_npc_function(kPreBattle);
  EXPECT_TRUE(calls().empty()) << "nothing veiled";
  // Put away without a veil: no sound, the veil's end all the same.
  data::veiler_input_lock(rdram) = 0;
  results()[call::partner_put_away_update.address] = [](recomp_context*) { return 1u; };
  player().flags() = 0x800;
  EXPECT_EQ(run_script_function(kPutAway, true), 1);
  EXPECT_EQ(count_calls(call::sound_start_at_npc.address), 0u);
  ASSERT_EQ(count_calls(call::player_change_action.address), 1u);
  EXPECT_EQ(calls().back().address, call::partner_put_away_update.address);
  for (const Call& c : calls()) {
    if (c.address == call::player_change_action.address) {
      EXPECT_EQ(c.a0, 23u) << "hurt";
    }
  }
}

}  // namespace
}  // namespace veiler_test
}  // namespace game::partner_testing
