// The partner change stepped frame by frame: the camera's framing, the ten-frame wait and
// the move's cost, the leave script, the new partner created small above the player with
// the old one's place as its goal, the arrival and phase scripts and the state that follows.

#include <gtest/gtest.h>

#include <bit>
#include <utility>
#include <vector>

#include "closing_state_fixture.h"

namespace game {
namespace battle_state_change_partner_test {
namespace {

using guest::addr_t;
using namespace closing_testing;

constexpr addr_t kNewPartner = 0x801BE000;  // where the stand-in creates the new partner
constexpr int8_t kNewPartnerId = 4;
// Differs from the old partner's height of 0, so the check on the goal's y shows which of the two
// actors it was taken from.
constexpr float kCreatedY = 12.5f;

// Creates the current partner the way the actor code does: an actor in the battle record
// with its action script running and its phase script as a source.
void stand_in_spawn_partner(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::spawn_partner_actor.address);
  // Clears the whole actor word by word first, so any field not set below reads as zero.
  for (uint32_t i = 0; i < BattleActor::kSize; i += 4)
    guest::store<uint32_t>(rdram, kNewPartner + i, 0);
  const BattleActor partner(rdram, kNewPartner);
  partner.id() = actor_id::kPartner;
  partner.type() = static_cast<uint8_t>(player_stats(rdram).current_partner());
  partner.position().set(100.0f, kCreatedY, 100.0f);
  partner.scale().set(1.0f, 1.0f, 1.0f);
  // Copied at creation, so a test must choose the phase script before the state creates the
  // partner. Zero here means an actor without a phase script.
  partner.script_source(3) = world().new_partner_phase;
  const ScriptInstance action = launch_script(rdram, ClosingStateTest::script_at(kNewPartnerAction), 10, 0);
  // Address and id are stored together. The state can then tell this running script from a later
  // one that reuses the same address.
  partner.script(1) = action.address();
  partner.script_id(1) = action.scriptId();
  // Replaces the old partner in the battle record. From here on the old actor can only be reached
  // through the address the fixture kept.
  battle_record(rdram).partner_actor() = kNewPartner;
}

// The camera point asked for: x and y travel in the float registers, z in the third word.
float camera_point[3];
void stand_in_set_point(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::btl_cam_set_point.address);
  camera_point[0] = ctx->f12.fl;
  camera_point[1] = ctx->f14.fl;
  // The third argument arrives as a raw word, so its bits are reinterpreted. A numeric conversion
  // would turn the float's bit pattern into a huge, meaningless number.
  camera_point[2] = std::bit_cast<float>(guest::abi::read_word(rdram, ctx, 2));
}

class ChangePartnerTest : public ClosingStateTest {
 protected:
  void SetUp() override {
    ClosingStateTest::SetUp();
    stand_in(call::spawn_partner_actor.address, stand_in_spawn_partner);
    stand_in(call::btl_cam_set_point.address, stand_in_set_point);
    world().new_partner_phase = script_at(kNewPartnerPhase);
    player = add_player();
    old_partner = add_partner();
    player.position().set(-60.0f, 2.0f, 8.0f);
    old_partner.position().set(-20.0f, 0.0f, -14.0f);
    battle().new_partner() = kNewPartnerId;
  }
  BattleActor player{nullptr, 0};
  BattleActor old_partner{nullptr, 0};
};

TEST_F(ChangePartnerTest, TheOldPartnerLeavesAndTheNewOneFliesToItsPlace) {
  const BattleActor enemy = add_enemy(3, 0, BattleActor::kTimedFlag | BattleActor::kStatusShown | 0x1);
  player.flags() = BattleActor::kStatusShown | 0x1;
  // The extra 0x1 on the player, the enemy and flags1 must survive the first frame, which shows
  // that single bits are cleared and not whole words.
  old_partner.flags() = BattleActor::kStatusShown;
  battle().flags1() = BattleRecord::kEnemyHpBarsShown | 0x1;
  battle().hold_counter() = 5;
  enter(29);
  frame();
  EXPECT_EQ(where(), std::make_pair(29, 2));
  EXPECT_EQ(data::btl_state_timer(rdram), 9) << "the first wait step follows in the same frame";
  EXPECT_EQ(player.flags(), 0x1u);
  EXPECT_EQ(old_partner.flags(), 0u);
  EXPECT_EQ(enemy.flags(), 0x1u);
  EXPECT_EQ(battle().flags1(), 0x1u);
  EXPECT_EQ(battle().flags2(), BattleRecord::kPartnerChanging);
  EXPECT_EQ(battle().hold_counter(), 0);
  EXPECT_EQ(battle().slot_bytes_b(0), 0xFF);
  const auto calls = recorded();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].address, call::btl_cam_use_preset_unless_locked.address);
  EXPECT_EQ(calls[0].arg(0), 19);
  EXPECT_EQ(calls[1].address, call::btl_cam_set_point.address);
  EXPECT_EQ(camera_point[0], -89.0f);
  EXPECT_EQ(camera_point[1], 40.0f);
  EXPECT_EQ(camera_point[2], -99.0f);
  EXPECT_EQ(calls[2].address, call::btl_cam_set_boom_length.address);
  EXPECT_EQ(calls[2].arg(0), 372);
  EXPECT_EQ(calls[3].address, call::btl_cam_set_boom_pitch.address);
  EXPECT_EQ(calls[3].arg(0), 0);
  // Drops the camera calls already checked, so that the next list holds only what the wait and its
  // end produce.
  take_calls();

  // With 9 on the timer, nine more frames still leave the state in substate 2. The frame after
  // them pays the cost and starts the leave script.
  frames(9);
  EXPECT_TRUE(calls_to(call::deduct_move_fp_cost.address).empty()) << "the cost is paid when the wait ends";
  EXPECT_EQ(where(), std::make_pair(29, 2));
  frame();
  EXPECT_EQ(where(), std::make_pair(29, 3));
  EXPECT_EQ(take_calls(), (std::vector<addr_t>{call::deduct_move_fp_cost.address}));
  EXPECT_EQ(ScriptInstance(rdram, battle().running_script()).scriptId(), battle().running_script_id());
  // The player's goal copy takes the old partner's position (-20, 0, -14) while that actor still
  // exists. It is deleted in the next substate.
  EXPECT_EQ(player.motion().goal_copy().x(), -20.0f);
  EXPECT_EQ(player.motion().goal_copy().y(), 0.0f);
  EXPECT_EQ(player.motion().goal_copy().z(), -14.0f);
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kLeaveScript, 0x100, 0}}));

  frames(3);
  EXPECT_EQ(where(), std::make_pair(29, 3));
  release(kLeaveScript);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(29, 4));
  const auto deleted = calls_to(call::btl_delete_actor.address);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(static_cast<addr_t>(deleted[0].arg(0)), old_partner.address());
  EXPECT_EQ(player_stats(rdram).current_partner(), kNewPartnerId);
  ASSERT_EQ(battle().partner_actor(), kNewPartner);
  const BattleActor partner(rdram, kNewPartner);
  EXPECT_EQ(partner.type(), kNewPartnerId);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(guest::load<float>(rdram, partner.scale().address() + 4u * axis), 0.1f);
  EXPECT_EQ(partner.motion().goal().x(), -20.0f);
  // The goal mixes two sources: x and z are the old partner's place, while y stays at the height
  // the new actor was created with, 12.5 and not 0.
  EXPECT_EQ(partner.motion().goal().y(), kCreatedY);
  EXPECT_EQ(partner.motion().goal().z(), -14.0f);
  EXPECT_EQ(partner.position().x(), -60.0f);
  // The start is the player's place raised by 25: the player stands at y 2, which gives 27, with x
  // and z unchanged.
  EXPECT_EQ(partner.position().y(), 27.0f);
  EXPECT_EQ(partner.position().z(), 8.0f);

  take_seen();
  frames(3);
  EXPECT_EQ(where(), std::make_pair(29, 4)) << "the new partner's action script still runs";
  release(kNewPartnerAction);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(29, 5));
  // The slot is emptied once the action script has ended, so the finished script is not waited for
  // again.
  EXPECT_EQ(partner.script(1), 0u);
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kArriveScript, 0x100, 0}}));
  release(kArriveScript);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(29, 6));
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kNewPartnerPhase, 0x100, 10}}));
  // Empties the call record before the phase script ends, so the single preset counted below must
  // come from the step into substate 7.
  take_calls();
  frames(3);
  EXPECT_EQ(where(), std::make_pair(29, 6));
  release(kNewPartnerPhase);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(29, 7));
  const auto presets = calls_to(call::btl_cam_use_preset_unless_locked.address);
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].arg(0), 2);
  // Raised before the next frame runs, because substate 7 leaves as soon as the count is zero.
  battle().hold_counter() = 1;
  frames(3);
  EXPECT_EQ(where(), std::make_pair(29, 7));
  battle().hold_counter() = 0;
  frame();
  EXPECT_EQ(where(), std::make_pair(22, 0));
  // The partner-changing bit set in the first frame is cleared on the way out.
  EXPECT_EQ(battle().flags2(), 0u);
}

TEST_F(ChangePartnerTest, ANewPartnerWithoutPhaseScriptSkipsItsCue) {
  world().new_partner_phase = 0;
  enter(29, 3);  // no leave script runs
  frame();
  EXPECT_EQ(where(), std::make_pair(29, 4));
  release(kNewPartnerAction);
  frames(2);
  release(kArriveScript);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(29, 6));
  // With no script to wait for, substate 6 passes in a single frame.
  frame();
  EXPECT_EQ(where(), std::make_pair(29, 7));
  for (const Seen& s : take_seen())
    EXPECT_NE(s.tag, kNewPartnerPhase);
}

TEST_F(ChangePartnerTest, TheAbilityBringsTheMenusBackWhoeverActed) {
  struct Case {
    bool partner_acting;
    bool ability;
    int32_t next;
  };
  // The ability decides first and leads to 12 for either actor. Without it the acting side
  // decides: 23 after the partner, 22 after the player.
  for (const Case c : {Case{true, true, 12}, Case{true, false, 23}, Case{false, true, 12}, Case{false, false, 22}}) {
    SCOPED_TRACE(::testing::Message() << c.partner_acting << c.ability);
    restart();
    battle().flags1() = c.partner_acting ? BattleRecord::kSecondControllerInput : 0;
    // Filled only for cases with the ability. The second case follows one that had it, so it
    // relies on restart() to drop the earlier list.
    if (c.ability)
      battle_testing::stand_ins().active_abilities = {26};
    enter(29, 7);
    frame();
    EXPECT_EQ(where(), std::make_pair(c.next, 0));
    const auto asked = calls_to(call::actor_side_has_ability.address);
    ASSERT_EQ(asked.size(), 1u);
    // The question is put to the player's actor even when the partner is the one acting.
    EXPECT_EQ(static_cast<addr_t>(asked[0].arg(0)), player.address());
    EXPECT_EQ(asked[0].arg(1), 26);
  }
}

}  // namespace
}  // namespace battle_state_change_partner_test
}  // namespace game
