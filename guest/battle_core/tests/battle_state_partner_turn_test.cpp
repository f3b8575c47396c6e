// The partner's turn begins (state 8), stepped frame by frame over a formation laid out
// here: who may act, the camera's move, the count of the partner's disabling status, its
// event and phase scripts, and the state that follows.

#include <gtest/gtest.h>

#include "battle_turn_fixture.h"

namespace game {
namespace battle_state_partner_turn_test {
namespace {

using turn_testing::BattleTurnTest;
using turn_testing::calls_to;
using turn_testing::world;

// Steps state 8 and follows flags2, whose bits record which turns are used and whether an event
// script runs. A partner that may go on passes through sub-state 100 while the camera moves, then
// 1 if an event script was started, then 9 for the phase script. A missing or barred partner sends
// the battle straight to state 9. Tests hold a step by keeping camera_done at 0 or a lasting
// script alive, and release it before the next frame.
constexpr uint32_t kTurnUsed = 0x2, kPartnerTurnUsed = 0x4, kEventRuns = 0x8, kTurnStarts = 0x100000;

class PartnerTurnTest : public BattleTurnTest {
 protected:
  void SetUp() override {
    BattleTurnTest::SetUp();
    enter(8);
  }
};

TEST_F(PartnerTurnTest, TheFirstFrameDecidesWhetherThePartnerMayAct) {
  struct Case {
    const char* what;
    bool partner;
    uint32_t flags2;
    uint32_t partner_flags;
    int32_t state, substate;
    uint32_t flags2_after;
    bool camera;
  };
  // A missing partner has its turn marked as used, 0x2 becoming 0x6, but one barred by 0x200000 is
  // passed over with flags2 unchanged. The last two cases show that the player's bit alone makes
  // no difference.
  const Case cases[] = {
      {"no partner passes its turn", false, kTurnUsed, 0, 9, 0, kTurnUsed | kPartnerTurnUsed, false},
      {"both turns used", true, kTurnUsed | kPartnerTurnUsed, 0, 9, 0, kTurnUsed | kPartnerTurnUsed, false},
      {"a partner that takes no turn", true, kTurnUsed, 0x200000, 9, 0, kTurnUsed, false},
      {"the player's turn alone used", true, kTurnUsed, 0, 8, 100, kTurnUsed, true},
      {"no turn used", true, 0, 0, 8, 100, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_battle(8);
    if (c.partner)
      add_partner().flags() = c.partner_flags;
    battle().flags2() = c.flags2;
    // The camera is kept busy so that the state stops in sub-state 100; otherwise the same frame
    // would go on past it.
    world().camera_done = 0;
    frame();
    EXPECT_EQ(data::battle_state(rdram), c.state);
    EXPECT_EQ(data::battle_substate(rdram), c.substate);
    EXPECT_EQ(battle().flags2(), c.flags2_after);
    EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address), c.camera ? std::vector<int32_t>{2} : std::vector<int32_t>{});
    EXPECT_EQ(args_to(call::btl_cam_start_move.address), c.camera ? std::vector<int32_t>{5} : std::vector<int32_t>{});
    EXPECT_TRUE(world().launches.empty());
  }
}

// A partner whose disabling status counts down: it cannot act this turn whatever is left,
// its phase script still reacts with cue 12, and the state waits 20 frames before it hands
// the turn on; a status that runs out raises event 52 and waits for the event script.
TEST_F(PartnerTurnTest, ADisablingStatusCountsDownAndThePhaseScriptStillRuns) {
  struct Case {
    uint8_t turns;
    int32_t shown;
    bool event;
  };
  for (const Case c : {Case{3, 2, false}, Case{1, 0, true}}) {
    SCOPED_TRACE(static_cast<int>(c.turns));
    fresh_battle(8);
    const BattleActor partner = add_partner();
    const BattleActor enemy = add_enemy(4);
    partner.status_key_13() = 5;
    partner.status_turns_13() = c.turns;
    // Neither case expects 9, so the shown count must have been rewritten: 2 from 3 turns, 0 from
    // 1.
    turns_shown(partner) = 9;
    partner.script_source(2) = lasting_script();
    partner.script_source(3) = lasting_script();
    battle().flags2() = kTurnUsed;
    world().camera_done = 0;
    frame();
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 100) << "the camera is still moving";
    EXPECT_TRUE(calls_to(call::btl_clear_actor_turn_counters.address).empty());

    // The count drops in the one frame that finds the camera done, not in the two frames of
    // waiting before it, so 3 turns become 2 and not 0.
    world().camera_done = 1;
    frame();
    EXPECT_EQ(calls_to(call::btl_clear_actor_turn_counters.address).size(), 1u);
    EXPECT_EQ(battle().action_rating(), 127);
    EXPECT_EQ(battle().guard_result(), 127);
    EXPECT_EQ(battle().flags1() & 0x80000, 0x80000u);
    EXPECT_EQ(battle().flags2() & kTurnStarts, kTurnStarts);
    EXPECT_EQ(partner.flags() & 0x8000000, 0x8000000u);
    EXPECT_EQ(enemy.flags(), 0xC000000u);
    EXPECT_EQ(partner.status_turns_13(), c.turns - 1);
    EXPECT_EQ(turns_shown(partner), c.shown);
    EXPECT_EQ(partner.status_key_13(), c.event ? 0 : 5);
    // The flag is 1 even when the status has just run out, so that partner too loses this turn and
    // the battle goes on to state 9 instead of the menu.
    EXPECT_EQ(data::btl_state_flag(rdram), 1);
    EXPECT_EQ(data::btl_status_change_delay(rdram), 20);
    EXPECT_EQ(args_to(call::send_event_to_partner.address), c.event ? std::vector<int32_t>{52} : std::vector<int32_t>{});

    if (c.event) {
      EXPECT_EQ(data::battle_substate(rdram), 1) << "the event script runs";
      EXPECT_EQ(battle().flags2() & kEventRuns, kEventRuns);
      frame();
      EXPECT_EQ(data::battle_substate(rdram), 1);
      // Once the script in slot 2 has ended, a single frame clears the bit, empties the slot and
      // launches the phase script.
      end_script(partner, 2);
      frame();
      EXPECT_EQ(battle().flags2() & kEventRuns, 0u);
      EXPECT_EQ(partner.script(2), 0u);
    }
    // The phase script starts with cue 12, owned by the partner, and is waited for.
    EXPECT_EQ(data::battle_substate(rdram), 9);
    ASSERT_TRUE(live(partner, 3));
    EXPECT_EQ(world().launches.back().source, partner.script_source(3).get());
    EXPECT_EQ(world().launches.back().priority, 10);
    EXPECT_EQ(world().launches.back().flags, 0);
    EXPECT_EQ(world().launches.back().cue, 12);
    EXPECT_EQ(running(partner, 3).ownerActorId(), 0x100);
    EXPECT_EQ(running(partner, 3).runPriority(), 10);
    EXPECT_EQ(calls_to(call::btl_finish_if_player_down.address).size(), 1u);
    EXPECT_EQ(calls_to(call::btl_finish_if_enemies_gone.address).size(), 1u);
    // The delay must still read 20 after these frames, as it does not run down while the phase
    // script is alive.
    for (int i = 0; i < 3; ++i)
      frame();
    EXPECT_EQ(data::battle_substate(rdram), 9);
    EXPECT_EQ(data::btl_status_change_delay(rdram), 20);
    end_script(partner, 3);
    EXPECT_EQ(frames_until_state_change(), 21) << "the delay of 20 frames, then the hand-over";
    EXPECT_EQ(data::battle_state(rdram), 9);
    // kTurnStarts and kEventRuns are gone and kPartnerTurnUsed has joined kTurnUsed, which makes
    // exactly 0x6.
    EXPECT_EQ(battle().flags2(), kTurnUsed | kPartnerTurnUsed);
  }
}

TEST_F(PartnerTurnTest, AnAblePartnerGoesToItsMenuAndTheChecksCanEndTheBattle) {
  struct Case {
    const char* what;
    bool player_down, enemies_gone;
    int32_t state;
  };
  const Case cases[] = {
      {"the partner's menu", false, false, 11},
      {"the player is down", true, false, 27},
      {"no enemy is left", false, true, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_battle(8);
    const BattleActor partner = add_partner();
    partner.script_source(3) = brief_script();
    world().player_down = c.player_down;
    world().enemies_gone = c.enemies_gone;
    frame();  // the camera is done at once: the checks run in the first frame
    // Only a battle that goes on launches the phase script and needs a second frame; either
    // outcome leaves in the first.
    if (c.state == 11) {
      EXPECT_EQ(data::battle_substate(rdram), 9) << "the phase script runs";
      frame();
    }
    EXPECT_EQ(data::battle_state(rdram), c.state);
    EXPECT_TRUE(calls_to(call::send_event_to_partner.address).empty());
    if (c.state == 11) {
      EXPECT_EQ(world().launches.size(), 1u);
      EXPECT_EQ(data::btl_state_flag(rdram), 0);
      EXPECT_EQ(battle().flags2() & (kTurnStarts | kPartnerTurnUsed), 0u);
    } else {
      EXPECT_TRUE(world().launches.empty());
      // The player's check comes first and ends the sequence, so with the player down the enemies'
      // check is not called.
      EXPECT_EQ(calls_to(call::btl_finish_if_enemies_gone.address).size(), c.player_down ? 0u : 1u);
    }
  }
}

}  // namespace
}  // namespace battle_state_partner_turn_test
}  // namespace game
