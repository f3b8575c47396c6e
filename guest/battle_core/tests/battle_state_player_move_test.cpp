// The player's move (state 18), stepped frame by frame: the turn bonus of kind 1 with its
// action hint, the move's action script, the wait for every script it set off and the hold
// count, the move chains, and the reports of the statuses it inflicted.

#include <gtest/gtest.h>

#include <vector>

#include "battle_turn_fixture.h"
#include "data/battle_core.h"
#include "game_data/move_table.h"

namespace game {
namespace battle_state_player_move_test {
namespace {

using turn_testing::BattleTurnTest;
using turn_testing::calls_to;
using turn_testing::recorded;
using turn_testing::world;

// The two bits live in different words: kMoveRuns is tested in flags1(), kPlayerMoves in flags2().
// The first drops once the player's action script has ended or has let the state go on, so it can
// be clear while the state still waits for other scripts.
constexpr uint32_t kMoveRuns = 0x100, kPlayerMoves = 0x8;

// Every test starts at the first frame of state 18 with brief action scripts, which are over by
// the second frame. A test that must hold the move open calls write_action_scripts(true) and ends
// the script itself with end_script().
class PlayerMoveTest : public BattleTurnTest {
 protected:
  void SetUp() override {
    BattleTurnTest::SetUp();
    write_action_scripts(false);
    fresh_battle(18);
  }
  // The frames until the state is left, at most 200.
  int32_t run_out() { return frames_until_state_change(); }
};

TEST_F(PlayerMoveTest, TheStartResetsTheMoveAndTheActionScriptRunsWithCueZero) {
  write_action_scripts(true);
  const BattleActor partner = add_partner();
  const BattleActor enemy = add_enemy(3);
  // Of these bits only 0x1 may survive, which shows that the start clears chosen bits and does not
  // zero the word. With kMoveRuns added, flags1() ends as 0x101.
  battle().flags1() = 0x1 | 0x2 | 0x8 | 0x1000 | 0x4000 | 0x10000 | 0x200000;
  battle().flags2() = 0x1;
  // The counters and status keys get nonzero values first, so that a start which forgot one of
  // them would fail the zero checks below.
  battle().hold_counter() = 2;
  battle().hit_damage() = 9;
  battle().script_byte() = 4;
  player.flags() = 0x8000000;
  player.last_status_key() = 5;
  partner.flags() = 0x8000000 | 0x1;
  enemy.flags() = 0x8000000 | 0x80000 | 0x1;
  enemy.last_status_key() = 6;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 4);
  EXPECT_EQ(battle().action_rating(), 127);
  EXPECT_EQ(battle().guard_result(), 127);
  EXPECT_EQ(battle().hold_counter(), 0);
  EXPECT_EQ(battle().hit_damage(), 0);
  EXPECT_EQ(battle().script_byte(), 0);
  EXPECT_EQ(battle().flags1(), 0x1u | kMoveRuns);
  EXPECT_EQ(battle().flags2(), 0x1u | kPlayerMoves);
  EXPECT_EQ(player.flags(), 0u);
  EXPECT_EQ(player.last_status_key(), 0);
  // The actors' flags are masked too: the partner goes from 0x8000001 to 0x1, and the enemy loses
  // 0x80000 as well.
  EXPECT_EQ(partner.flags(), 0x1u);
  EXPECT_EQ(enemy.flags(), 0x1u);
  EXPECT_EQ(enemy.last_status_key(), 0);
  // Comparing the whole list checks the number of calls along with the argument: exactly one call,
  // with 0.
  EXPECT_EQ(args_to(call::btl_cam_set_target_actor.address), std::vector<int32_t>{0});
  EXPECT_EQ(calls_to(call::btl_clear_actor_turn_counters.address).size(), 1u);
  EXPECT_EQ(calls_to(call::status_bar_suspend.address).size(), 1u);
  EXPECT_EQ(args_to(call::restore_default_actor_sounds.address),
            std::vector<int32_t>{static_cast<int32_t>(player.address())});
  ASSERT_EQ(world().launches.size(), 1u);
  EXPECT_EQ(world().launches[0].source, data::btl_player_action_script);
  EXPECT_EQ(world().launches[0].cue, 0);
  EXPECT_EQ(world().launches[0].priority, 10);
  EXPECT_EQ(running(player, 1).ownerActorId(), 0);

  // The special mode's player acts through its own script.
  fresh_battle(18);
  // Bit 0x40 of flags2() alone switches the script source; the rest of the battle is set up as
  // before.
  battle().flags2() = 0x40;
  frame();
  ASSERT_EQ(world().launches.size(), 1u);
  EXPECT_EQ(world().launches[0].source, btl_quenby_action_script);
}

// With the bonus, the state goes through substates 1 (bonus script), 2 (countdown) and 4 (move).
// Without it, the first frame already reaches 4.
TEST_F(PlayerMoveTest, AnArmedBonusOfKindOnePlaysFirstThenTheMovesHint) {
  constexpr int16_t kMove = 5;
  struct Case {
    const char* what;
    int8_t category, kind;
    int16_t move;
    int8_t hint;
    bool hint_free;
    bool bonus;
    std::vector<int32_t> popups;
  };
  // Only categories 0 and 1 with kind 1 play the bonus. The popup also needs a chosen move, a hint
  // other than -1 and no hiding ability, so just the first row expects one, message 49.
  const Case cases[] = {
      {"a first-gear move with its hint", 0, 1, kMove, 3, false, true, {49}},
      {"a second-gear move without a hint", 1, 1, kMove, -1, false, true, {}},
      {"no move chosen", 0, 1, 0, 3, false, true, {}},
      {"hints hidden by an ability", 1, 1, kMove, 3, true, true, {}},
      {"an item", 2, 1, kMove, 3, false, false, {}},
      {"another kind armed", 0, 2, kMove, 3, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_battle(18);
    write_action_scripts(true);
    battle().action_kind() = c.category;
    battle().turn_bonus_kind() = c.kind;
    battle().selected_move() = c.move;
    move_table(rdram, kMove).hint_popup() = c.hint;
    // Row 0 gets hint 0 rather than -1, so the case without a move cannot pass merely because its
    // table row says there is no hint.
    move_table(rdram, 0).hint_popup() = 0;
    if (c.hint_free)
      battle_testing::stand_ins().active_abilities.insert(21);
    frame();
    // A bonus that does not apply is not used up: its kind stays armed, and the only script
    // launched is the move's, with cue 0.
    if (!c.bonus) {
      EXPECT_EQ(data::battle_substate(rdram), 4);
      EXPECT_EQ(battle().turn_bonus_kind(), c.kind);
      ASSERT_EQ(world().launches.size(), 1u);
      EXPECT_EQ(world().launches[0].cue, 0);
      continue;
    }
    EXPECT_EQ(data::battle_substate(rdram), 1);
    EXPECT_EQ(battle().bonus_shown_a(), 3);
    // The kind is cleared as the bonus starts, so the same bonus cannot play again when the state
    // comes to the move.
    EXPECT_EQ(battle().turn_bonus_kind(), 0);
    // This bit is up during the bonus and must be down again when the move starts, as the last
    // check of the loop shows.
    EXPECT_EQ(battle().flags1() & 0x10000, 0x10000u);
    EXPECT_EQ(calls_to(call::btl_close_action_hint_popup.address).size(), 1u);
    ASSERT_EQ(world().launches.size(), 1u);
    EXPECT_EQ(world().launches[0].cue, 20);
    EXPECT_EQ(running(player, 1).ownerActorId(), 0);
    // A further frame with the bonus script still running must change nothing; the hint may open
    // only after that script has ended.
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 1);
    EXPECT_TRUE(calls_to(call::btl_open_message_popup.address).empty());
    end_script(player, 1);
    frame();
    EXPECT_EQ(args_to(call::btl_open_message_popup.address), c.popups);
    // The expected list is as long as the popup list, so it asks for one 60 in the first case and
    // for no call at all in the others.
    EXPECT_EQ(args_to(call::btl_open_message_popup.address, 1), std::vector<int32_t>(c.popups.size(), 60));
    EXPECT_EQ(data::battle_substate(rdram), 2);
    // The timer starts at 2 even when no popup opens: the next frame still shows substate 2, and
    // the one after it starts the move.
    EXPECT_EQ(data::btl_state_timer(rdram), 2);
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 2);
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 4) << "the move starts as the countdown runs out";
    ASSERT_EQ(world().launches.size(), 2u);
    EXPECT_EQ(world().launches[1].cue, 0);
    EXPECT_EQ(battle().flags1() & 0x10000, 0u);
  }
}

// The wrap-up waits for the action script, the allies' event scripts, the enemies' action
// and event scripts and the hold count, one after another.
TEST_F(PlayerMoveTest, TheWrapUpWaitsForEveryScriptAndTheHoldCount) {
  // Lasting action scripts keep the player's slot 1 occupied until the loop below ends it.
  write_action_scripts(true);
  const BattleActor partner = add_partner(), enemy = add_enemy(5);
  for (const BattleActor& a : {player, partner, enemy})
    a.script_source(2) = lasting_script();
  enemy.script_source(1) = lasting_script();
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 4);
  // The test launches these scripts itself and enters address and id in the actors' slots, as if
  // the move had set them off. They come after the first frame, when the move is already under
  // way.
  for (const auto& [a, slot] :
       {std::pair{player, 2}, std::pair{partner, 2}, std::pair{enemy, 1}, std::pair{enemy, 2}}) {
    const ScriptInstance script = launch_script(rdram, a.script_source(slot), 10, 0);
    a.script(slot) = script.address();
    a.script_id(slot) = script.scriptId();
  }
  // The start clears this bit, so it is set afterwards. It must last while any of the scripts runs
  // and be gone once only the hold count is left.
  enemy.flags() = 0x80000;
  struct Step {
    BattleActor actor;
    int32_t slot;
    uint32_t move_runs;
  };
  // Each step names the script that is ended after its checks, so one fewer runs in every round.
  // In the last round only the enemy's slot 2 is left, and it alone must hold substate 4. The two
  // frames give the state time to notice the previous end and then to prove that it stays.
  for (const Step& s :
       {Step{player, 1, kMoveRuns}, Step{player, 2, 0}, Step{partner, 2, 0}, Step{enemy, 1, 0}, Step{enemy, 2, 0}}) {
    frame();
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 4);
    EXPECT_EQ(battle().flags1() & kMoveRuns, s.move_runs);
    EXPECT_EQ(enemy.flags(), 0x80000u);
    end_script(s.actor, s.slot);
  }
  // The hold count has to be raised here, because the start of the move resets it to 0.
  battle().hold_counter() = 1;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 4) << "the hold count holds the state";
  EXPECT_EQ(enemy.flags(), 0u);
  EXPECT_TRUE(calls_to(call::status_bar_resume.address).empty());
  battle().hold_counter() = 0;
  frame();
  EXPECT_EQ(data::battle_state(rdram), 22);
  EXPECT_EQ(calls_to(call::status_bar_resume.address).size(), 1u);
  EXPECT_EQ(battle().flags1() & 0x8, 0x8u);
  EXPECT_EQ(battle().flags2() & kPlayerMoves, 0u);
  // Leaving the state raises two bits on the enemy, 0x8000000 and 0x4000000, where the start had
  // cleared the first.
  EXPECT_EQ(enemy.flags(), 0xC000000u);
  EXPECT_EQ(calls_to(call::btl_refresh_status_turn_counters.address).size(), 1u);
  for (const BattleActor& a : {player, partner, enemy})
    EXPECT_EQ(a.script(2), 0u);
}

// A move script may let the state go on while it still runs; the state then waits for it at
// its end, before the close of the player's move.
TEST_F(PlayerMoveTest, AMoveScriptThatLetsTheStateGoOnIsWaitedForAtTheEnd) {
  write_action_scripts(true);
  frame();
  // The start clears 0x200000, so the bit counts only when it is raised while the move is running,
  // as a script would do it.
  battle().flags1() |= 0x200000;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 30);
  // The bit counts as down although the script is still alive; from here on substate 30 does the
  // waiting, until slot 1 is free.
  EXPECT_EQ(battle().flags1() & kMoveRuns, 0u);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 18);
  end_script(player, 1);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 22);
  EXPECT_EQ(player.script(1), 0u);
}

// Both outcomes come before the status report. A demo battle leaves for state 35 without resuming
// the status bar or checking the player, while a downed player passes both steps and ends in state
// 27.
TEST_F(PlayerMoveTest, ADemoBattleEndsAndADownedPlayerLoses) {
  struct Case {
    const char* what;
    bool demo, down;
    int32_t state;
    size_t resumes, checks;
  };
  const Case cases[] = {
      {"a demo battle", true, false, 35, 0, 0},
      {"the player is down", false, true, 27, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_battle(18);
    const BattleActor enemy = add_enemy(0);
    game_status(rdram).battle_flags() = c.demo ? 1 : 0;
    world().player_down = c.down;
    frame();
    // Set after the first frame, since the start would reset it. Without the outcome, this key
    // would open a popup in the next frame.
    enemy.last_status_key() = 4;
    frame();
    EXPECT_EQ(data::battle_state(rdram), c.state) << "the move started, then its brief script ended";
    EXPECT_EQ(calls_to(call::status_bar_resume.address).size(), c.resumes);
    EXPECT_EQ(calls_to(call::btl_finish_if_player_down.address).size(), c.checks);
    EXPECT_TRUE(calls_to(call::btl_open_message_popup.address).empty()) << "no status report";
  }
}

// The move chains: a gear move outside its chain ends that chain's flag, and a chain's
// counter is cleared while its flag is clear.
TEST_F(PlayerMoveTest, MovesOutsideAChainEndIt) {
  constexpr uint32_t kChainF = 0x10000000, kChainE = 0x20000000;
  struct Case {
    int8_t category;
    int16_t move;
    uint32_t flags, flags_after;
  };
  // In category 1, moves 11 and 17 keep chain F and move 12 ends it; in category 0, moves 35 and
  // 39 keep chain E and move 36 ends it. Neither category touches the other's flag, and category 2
  // touches none. For move 12 with both flags set, F's counter goes from 4 to 0 and E's stays at
  // 5.
  const Case cases[] = {
      {1, 11, kChainF | kChainE, kChainF | kChainE},
      {1, 17, kChainF, kChainF},
      {1, 12, kChainF | kChainE, kChainE},
      {0, 35, kChainF | kChainE, kChainF | kChainE},
      {0, 39, kChainE, kChainE},
      {0, 36, kChainF | kChainE, kChainF},
      {2, 12, kChainF | kChainE, kChainF | kChainE},
      {1, 11, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.category) << " move " << c.move << " flags " << c.flags);
    fresh_battle(18);
    battle().action_kind() = c.category;
    battle().selected_move() = c.move;
    battle().flags1() = c.flags;
    battle().player_effect_f_turns() = 4;
    battle().player_effect_e_turns() = 5;
    // One frame starts the move, and the second finds the brief script over and leaves the state.
    EXPECT_EQ(run_out(), 2);
    EXPECT_EQ(data::battle_state(rdram), 22);
    EXPECT_EQ(battle().flags1() & (kChainF | kChainE), c.flags_after);
    EXPECT_EQ(battle().player_effect_f_turns(), (c.flags_after & kChainF) ? 4 : 0);
    EXPECT_EQ(battle().player_effect_e_turns(), (c.flags_after & kChainE) ? 5 : 0);
  }
}

// The status kinds an action inflicted, reported by popups: the first enemy slot's kind
// chooses the message, then the player's own.
TEST_F(PlayerMoveTest, InflictedStatusesAreReportedByPopups) {
  // Both tables are indexed by kind minus 4: kind 5 gives 23 for an enemy and 15 for the player.
  // Kinds 2, 3, 12 and 13 lie outside them and expect message 0, as does kind 8 on the player; the
  // popup is opened even then.
  const int32_t enemy_messages[] = {18, 23, 19, 20, 25, 21, 22, 24};
  const int32_t player_messages[] = {10, 15, 11, 12, 0, 13, 14, 16};
  for (int32_t kind = 2; kind <= 13; ++kind) {
    SCOPED_TRACE(kind);
    const bool named = kind >= 4 && kind <= 11;
    fresh_battle(18);
    // The slots are 1, 3 and 6, and the lowest one that has a kind is reported. Had the second
    // enemy won, the message would be 21 for its kind 9 in every round.
    const BattleActor quiet = add_enemy(1), first = add_enemy(3), second = add_enemy(6);
    world().popup_shown = 1;
    frame();
    // What the move inflicted while it ran.
    first.last_status_key() = static_cast<uint8_t>(kind);
    second.last_status_key() = 9;
    player.last_status_key() = static_cast<uint8_t>(kind);
    player.status_display_delay() = 3;
    frame();
    ASSERT_EQ(data::battle_substate(rdram), 11);
    EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address), std::vector<int32_t>{3});
    EXPECT_EQ(args_to(call::sound_start.address), std::vector<int32_t>{0x2107});
    EXPECT_EQ(args_to(call::btl_open_message_popup.address),
              std::vector<int32_t>{named ? enemy_messages[kind - 4] : 0});
    EXPECT_EQ(args_to(call::btl_open_message_popup.address, 1), std::vector<int32_t>{60});
    // All the enemies' keys are cleared together, even the one whose kind was never reported.
    for (const BattleActor& e : {quiet, first, second})
      EXPECT_EQ(e.last_status_key(), 0);
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 11) << "the popup is still shown";
    world().popup_shown = 0;
    // Dropping the earlier records lets the next checks compare whole call lists for this step
    // alone.
    recorded().clear();
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 12);
    EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address), std::vector<int32_t>{2});
    EXPECT_EQ(args_to(call::btl_cam_start_move.address), std::vector<int32_t>{15});
    // Raised before the pause ends, so that the player's popup counts as shown from the moment it
    // opens.
    world().popup_shown = 1;
    recorded().clear();
    EXPECT_EQ(frames_until_change(), 10) << "a pause of 10 frames";
    ASSERT_EQ(data::battle_substate(rdram), 21);
    EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address), std::vector<int32_t>{33});
    EXPECT_EQ(args_to(call::btl_open_message_popup.address),
              std::vector<int32_t>{named ? player_messages[kind - 4] : 0});
    EXPECT_TRUE(calls_to(call::sound_start.address).empty());
    EXPECT_EQ(player.last_status_key(), 0);
    EXPECT_EQ(player.status_display_delay(), 0);
    EXPECT_EQ(player.flags() & 0x8000000, 0x8000000u);
    world().popup_shown = 0;
    frame();
    // This is substate 22, a second pause of 10 frames; battle state 22 follows only after it.
    EXPECT_EQ(data::battle_substate(rdram), 22);
    EXPECT_EQ(frames_until_state_change(), 10);
    EXPECT_EQ(data::battle_state(rdram), 22);
  }
}

}  // namespace
}  // namespace battle_state_player_move_test
}  // namespace game
