// After the player's move (state 22), stepped frame by frame: the turn-end recoveries rolled
// against scripted draws, the special mode's swap walk against a model of its sway, and the
// state chosen next for each case of a table; with the strategies choice (state 25) and the
// return to the menus (state 28).

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <vector>

#include "battle_turn_fixture.h"
#include "data/battle_core.h"

namespace game {
namespace battle_state_after_player_move_test {
namespace {

using turn_testing::BattleTurnTest;
using turn_testing::calls_to;
using turn_testing::world;

// kKeepBonus and kExtraActions share the value 0x4000000 but live in different words. kKeepBonus,
// kPlayerTurnUsed and kSpecial are bits of flags2, while kExtraActions and kInFront are bits of
// flags1, so a mask must be paired with its own word.
constexpr uint32_t kPlayerTurnUsed = 0x2, kSpecial = 0x40, kKeepBonus = 0x4000000, kInFront = 0x100000,
                   kExtraActions = 0x4000000;

class AfterPlayerMoveTest : public BattleTurnTest {
 protected:
  void SetUp() override {
    BattleTurnTest::SetUp();
    // The scripts are written before the battle is started, and the last test keeps that order
    // when it writes them again with false. Tests that follow a script launched with these
    // settings end it themselves through end_script.
    write_action_scripts(true);
    fresh_battle(22);
  }
};

TEST_F(AfterPlayerMoveTest, TurnEndRecoveriesAreRolled) {
  // One row of the recovery table. bonus_waits sets kKeepBonus, category goes into action_kind and
  // repeats into refuse_statuses. rolls says whether the three draws are expected at all, which is
  // separate from whether a script follows: a row can roll and still launch nothing.
  struct Case {
    const char* what;
    std::set<int32_t> abilities;
    bool bonus_waits;
    int8_t bonus;
    std::deque<int32_t> draws;
    uint8_t player_status;
    int8_t dimmed;
    int8_t category, repeats;
    bool rolls;
    std::vector<int32_t> words;  // local words 10 to 12 of the script; none launched when empty
  };
  // Word 10 carries the kept bonus, word 11 the sum of abilities 31 (three) and 18 (one), word 12
  // ability 52. With all three winning that gives 0, 3 + 1 = 4 and 1. A bonus of 120 is cut to 99,
  // while -3 passes unchanged. The rows that must not roll have draws of 0, which win elsewhere in
  // the table, so a missing guard would show as a launch.
  const Case cases[] = {
      {"nothing to recover", {}, false, 0, {}, 0, 0, 0, 0, false, {}},
      {"ability 31 gives three", {31}, false, 0, {10, 80, 80}, 0, 0, 0, 0, true, {0, 3, 0}},
      {"every ability wins", {18, 31, 52}, false, 0, {10, 49, 0}, 0, 0, 0, 0, true, {0, 4, 1}},
      {"every draw loses", {18, 31, 52}, false, 0, {50, 60, 99}, 0, 0, 0, 0, true, {}},
      {"ability 18 alone", {18}, false, 0, {0, 0, 0}, 0, 0, 0, 0, true, {0, 1, 0}},
      {"a kept bonus above 99", {}, true, 120, {99, 99, 99}, 0, 0, 0, 0, true, {99, 0, 0}},
      {"a kept negative bonus", {}, true, -3, {99, 99, 99}, 0, 0, 0, 0, true, {-3, 0, 0}},
      {"a kept bonus of nothing", {}, true, 0, {99, 99, 99}, 0, 0, 0, 0, true, {}},
      {"the player's status 12 stops it", {31}, false, 0, {0, 0, 0}, 12, 0, 0, 0, false, {}},
      {"a faded player gets nothing", {31}, true, 5, {0, 0, 0}, 0, 1, 0, 0, false, {}},
      {"a repeated action rolls at its end", {31}, false, 0, {0, 0, 0}, 0, 0, 2, 1, true, {0, 3, 0}},
      {"a repeated action with repeats left", {31}, true, 5, {0, 0, 0}, 0, 0, 2, 2, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs its own battle, since the launch count and the script slot checked below must
    // not include those of the row before.
    fresh_battle(22);
    battle_testing::stand_ins().active_abilities = c.abilities;
    world().random = c.draws;
    battle().flags2() = c.bonus_waits ? kKeepBonus : 0;
    battle().bonus_amount() = c.bonus;
    player.status_key_12() = static_cast<int8_t>(c.player_status);
    battle().player_dimmed() = c.dimmed;
    battle().action_kind() = c.category;
    battle().refuse_statuses() = c.repeats;
    frame();
    // The parentheses select the count-and-value constructor: three calls, each asking for a draw
    // with the argument 100, or an empty list. All three draws are made even when the player has
    // just one of the abilities, or none and a waiting bonus.
    EXPECT_EQ(args_to(call::random_number.address), std::vector<int32_t>(c.rolls ? 3 : 0, 100));
    if (c.words.empty()) {
      EXPECT_TRUE(world().launches.empty());
      // Without a launch the waiting bonus is not consumed. The row with a bonus of 0 rolls, finds
      // nothing to give and leaves its flag set.
      EXPECT_EQ(battle().flags2() & kKeepBonus, c.bonus_waits ? kKeepBonus : 0u);
      EXPECT_NE(data::battle_state(rdram), 22) << "nothing holds the state";
      continue;
    }
    // An assertion that stops the test, because the lines below index the first launch and read
    // the running script's record.
    ASSERT_EQ(world().launches.size(), 1u);
    EXPECT_EQ(world().launches[0].source, data::btl_player_action_script);
    EXPECT_EQ(world().launches[0].cue, 30);
    EXPECT_EQ(world().launches[0].priority, 10);
    const ScriptInstance script = running(player, 1);
    EXPECT_EQ(script.ownerActorId(), 0);
    EXPECT_EQ(std::vector<int32_t>({script.localWords(10), script.localWords(11), script.localWords(12)}), c.words);
    EXPECT_EQ(battle().flags2() & kKeepBonus, 0u);
    // The launch hands the bonus over to the script, so both the flag and the amount are cleared
    // and the same bonus cannot be given again at the next turn end.
    EXPECT_EQ(battle().bonus_amount(), c.bonus_waits ? 0 : c.bonus);
    EXPECT_EQ(data::battle_substate(rdram), 5) << "the recovery script runs";
    // A frame with the script still running must leave the state alone. After end_script the next
    // frame both clears the player's slot 1 and moves on.
    frame();
    EXPECT_EQ(data::battle_state(rdram), 22);
    end_script(player, 1);
    frame();
    EXPECT_NE(data::battle_state(rdram), 22);
    EXPECT_EQ(player.script(1), 0u);
  }
}

// What follows the player's move. The special-mode cases stand swapped already.
TEST_F(AfterPlayerMoveTest, TheNextStateFollowsRepeatsExtraActionsAndTheMode) {
  // One row of the transition table: the inputs first, then the state and sub-state expected after
  // a single frame, and what is left of the counters and flags. extras goes into room_set_byte,
  // and extra_flag is the kExtraActions bit afterwards.
  struct Case {
    const char* what;
    int8_t category, repeats, extras;
    uint32_t flags1, flags2;
    int8_t detour;
    bool enemies_gone;
    int32_t state, substate;
    int8_t repeats_after, extras_after;
    bool turn_used, extra_flag, camera;
  };
  // The rows fix the order of the checks. A negative detour beats the repeats: 3 drop to 0 and
  // state 6 follows. Repeats come before extras: 3 become 2 and state 12 resumes at sub-state 70,
  // and once the last is used up the extras get their chance. An extra action counts down under
  // its flag, 2 to 1; going from 1 to 0 also clears the flag and marks the turn used. Without the
  // flag the count of 2 stays untouched.
  const Case cases[] = {
      {"the partner's turn", 0, 0, 0, 0, 0, 0, false, 8, 0, 0, 0, true, false, false},
      {"special mode ends the allies' part", 0, 0, 0, kInFront, kSpecial, 0, false, 9, 0, 0, 0, true, false, false},
      {"no enemy left", 0, 0, 0, 0, 0, 0, true, 26, 0, 0, 0, false, false, false},
      {"the detour to the turn's end", 2, 3, 0, 0, 0, -1, false, 6, 0, 0, 0, false, false, true},
      {"a positive detour is no detour", 0, 0, 0, 0, 0, 1, false, 8, 0, 0, 0, true, false, false},
      {"a repeat with two more", 2, 3, 0, 0, 0, 0, false, 12, 70, 2, 0, false, false, true},
      {"a repeat with one more", 2, 2, 0, 0, 0, 0, false, 12, 70, 1, 0, false, false, true},
      {"the last repeat", 2, 1, 0, 0, 0, 0, false, 8, 0, 0, 0, true, false, false},
      {"the last repeat in special mode", 2, 1, 0, kInFront, kSpecial, 0, false, 7, 0, 0, 0, true, false, false},
      {"the last repeat then an extra action", 2, 1, 2, kExtraActions, 0, 0, false, 12, 0, 0, 1, false, true, false},
      {"an extra action", 0, 0, 2, kExtraActions, 0, 0, false, 12, 0, 0, 1, false, true, false},
      {"the last extra is spent", 0, 0, 1, kExtraActions, 0, 0, false, 8, 0, 0, 0, true, false, false},
      {"extras without their flag", 0, 0, 2, 0, 0, 0, false, 8, 0, 0, 2, true, false, false},
      {"the flag without extras", 0, 0, 0, kExtraActions, 0, 0, false, 8, 0, 0, 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_battle(22);
    add_partner();
    battle().action_kind() = c.category;
    battle().refuse_statuses() = c.repeats;
    battle().room_set_byte() = c.extras;
    battle().flags1() = c.flags1;
    battle().flags2() = c.flags2;
    battle().state_23_detour() = c.detour;
    world().enemies_gone = c.enemies_gone;
    frame();
    EXPECT_EQ(data::battle_state(rdram), c.state);
    EXPECT_EQ(data::battle_substate(rdram), c.substate);
    EXPECT_EQ(battle().refuse_statuses(), c.repeats_after);
    EXPECT_EQ(battle().room_set_byte(), c.extras_after);
    // The row that ends in state 26 leaves out the two flag checks, so the table's flag columns
    // make no claim about it.
    if (c.state != 26) {
      EXPECT_EQ(battle().flags2() & kPlayerTurnUsed, c.turn_used ? kPlayerTurnUsed : 0u);
      EXPECT_EQ(battle().flags1() & kExtraActions, c.extra_flag ? kExtraActions : 0u);
    }
    // A negative detour is used up by being taken and reads 0 afterwards; the positive one is left
    // as it was.
    EXPECT_EQ(battle().state_23_detour(), c.detour < 0 ? 0 : c.detour);
    // Comparing whole lists also demands that the rows without a camera move make neither call.
    // The move and the preset belong to the repeats and the detour, not to an extra action.
    EXPECT_EQ(args_to(call::btl_cam_start_move.address), c.camera ? std::vector<int32_t>{10} : std::vector<int32_t>{});
    EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address),
              c.camera ? std::vector<int32_t>{2} : std::vector<int32_t>{});
  }
}

// In special mode the player walks to the partner's place and the partner to the player's,
// swaying apart on the sine of the angle and facing its opposite; the new places become
// their homes, and the next close of the player's move swaps no more.
TEST_F(AfterPlayerMoveTest, TheSpecialModeSwapsTheAllies) {
  const BattleActor partner = add_partner();
  // kInFront is left clear, which is what makes the swap still due. The walk sets it at the end.
  battle().flags2() = kSpecial;
  player.home().set(-40.0f, 0.0f, 0.0f);
  player.position().set(-40.0f, 0.0f, 0.0f);
  partner.home().set(-80.0f, 0.0f, 12.0f);
  partner.position().set(-80.0f, 0.0f, 12.0f);
  // Both places are held as x and z. The walk takes a shrinking fraction of the distance left: x
  // goes -40, -50, -60, -70, -80 as n falls 4, 3, 2, 1.
  float p[2] = {-40.0f, 0.0f}, q[2] = {-80.0f, 12.0f};
  const float p_goal[2] = {-80.0f, 12.0f}, q_goal[2] = {-40.0f, 0.0f};
  const float facing[] = {0.0f, 270.0f, 180.0f, 90.0f};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const int n = 4 - k;
    if (n != 0) {
      for (int axis = 0; axis < 2; ++axis) {
        p[axis] += (p_goal[axis] - p[axis]) / static_cast<float>(n);
        q[axis] += (q_goal[axis] - q[axis]) / static_cast<float>(n);
      }
    }
    // The sway is added to the running place and not to a separate offset, so the next step starts
    // from the swayed point. For the player z runs 3, 22, 17, -4 over the four walking frames, and
    // the final frame must therefore set the goal of 12 outright.
    const float sway = 16.0f * static_cast<float>(std::sin(90.0 * k * 3.14159265358979 / 180.0));
    p[1] += sway;
    q[1] -= sway;
    frame();
    // The fifth frame ends the walk and is checked after the loop. Leaving here also keeps k = 4
    // from indexing the four entries of facing.
    if (n == 0)
      break;
    EXPECT_EQ(data::battle_substate(rdram), 6);
    EXPECT_NEAR(player.position().x(), p[0], 1e-3);
    // z has the wider tolerance because it carries the sine, while x moves in plain steps.
    EXPECT_NEAR(player.position().z(), p[1], 1e-2);
    EXPECT_NEAR(partner.position().x(), q[0], 1e-3);
    EXPECT_NEAR(partner.position().z(), q[1], 1e-2);
    EXPECT_FLOAT_EQ(player.yaw(), facing[k]);
    EXPECT_FLOAT_EQ(partner.yaw(), facing[k]);
  }
  EXPECT_EQ(data::battle_state(rdram), 9);
  EXPECT_EQ(battle().flags1() & kInFront, kInFront);
  EXPECT_FLOAT_EQ(player.position().x(), -80.0f);
  EXPECT_FLOAT_EQ(player.position().z(), 12.0f);
  EXPECT_FLOAT_EQ(partner.position().x(), -40.0f);
  EXPECT_FLOAT_EQ(partner.position().z(), 0.0f);
  EXPECT_FLOAT_EQ(player.home().x(), -80.0f);
  EXPECT_FLOAT_EQ(player.home().z(), 12.0f);
  EXPECT_FLOAT_EQ(partner.home().x(), -40.0f);
  EXPECT_FLOAT_EQ(partner.home().z(), 0.0f);

  // The state is entered again in the same battle, so kInFront and the swapped places are still
  // there. A second walk would hold the state at sub-state 6 for this frame.
  enter(22);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 9) << "swapped already: straight on";
  EXPECT_FLOAT_EQ(player.position().x(), -80.0f);
}

// The strategies choice runs the player's action script with cue 6 and waits for it and for
// the hold count; the return to the menus goes there at once with the stage view.
TEST_F(AfterPlayerMoveTest, TheGuardAndTheReturnToTheMenus) {
  enter(25);
  // A count left over from earlier must not hold the choice: the first frame sets it to 0 itself,
  // and what holds the state later is a count raised after the launch.
  battle().hold_counter() = 4;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 1);
  EXPECT_EQ(battle().hold_counter(), 0);
  ASSERT_EQ(world().launches.size(), 1u);
  EXPECT_EQ(world().launches[0].source, data::btl_player_action_script);
  EXPECT_EQ(world().launches[0].cue, 6);
  EXPECT_EQ(running(player, 1).ownerActorId(), 0);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 25);
  // The script ends while the count is 1, which separates the two conditions. The slot is cleared
  // at once, yet the state stays until the count is 0 as well.
  battle().hold_counter() = 1;
  end_script(player, 1);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 25) << "the hold count holds it";
  EXPECT_EQ(player.script(1), 0u);
  battle().hold_counter() = 0;
  frame();
  EXPECT_EQ(data::battle_state(rdram), 22);
  EXPECT_EQ(data::battle_substate(rdram), 0);

  enter(28, 7);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 12);
  EXPECT_EQ(data::battle_substate(rdram), 0);
  EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address), std::vector<int32_t>{2});
}

// A player without a partner: the move, its close, the partner's turn passed, the end of the
// allies' part and the enemies' phase scripts, one state after another over the frames.
TEST_F(AfterPlayerMoveTest, APlayerAloneHandsTheTurnToTheEnemies) {
  write_action_scripts(false);
  fresh_battle(18);
  const BattleActor enemy = add_enemy(0);
  enemy.script_source(3) = brief_script();
  std::vector<int32_t> states{data::battle_state(rdram)};
  // States are sampled once a frame and recorded on a change, so one entered and left within a
  // frame would not appear. The limit of 20 frames keeps a stuck state from hanging the test.
  for (int i = 0; i < 20 && data::battle_state(rdram) != 20; ++i) {
    frame();
    if (data::battle_state(rdram) != states.back())
      states.push_back(data::battle_state(rdram));
  }
  EXPECT_EQ(states, (std::vector<int32_t>{18, 22, 8, 9, 20}));
  // 0x6 covers kPlayerTurnUsed (0x2) and the neighbouring bit 0x4.
  EXPECT_EQ(battle().flags2() & 0x6, 0u) << "the allies' turn bits are cleared for the enemies' part";
  ASSERT_EQ(world().launches.size(), 2u);
  EXPECT_EQ(world().launches[0].cue, 0);
  EXPECT_EQ(world().launches[1].cue, 13);
  EXPECT_EQ(world().launches[1].source, enemy.script_source(3).get());
}

}  // namespace
}  // namespace battle_state_after_player_move_test
}  // namespace game
