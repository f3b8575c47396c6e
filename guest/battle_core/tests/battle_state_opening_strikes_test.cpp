// The opening strikes stepped frame by frame: the player's (by the kind of the field hit),
// the partner's and an enemy's, each with its script, the events on the struck enemy, the
// waits, the hold count, the outcomes and the fade in of their draw functions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle_state_fixture.h"
#include "data/battle_core.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"

namespace game::battle_testing {
namespace battle_state_opening_strikes_test {
namespace {

// Enters battle states 2, 3 and 4 on a small planted formation and checks guest memory and the
// recorded calls after each frame. The formation holds the player and one enemy, 0x200, whose
// short scripts set how long a strike has to wait. A test changes that ground, enters a state with
// btl_enter_state and steps it with frame() or run(). A strike leaves events, flags and counters
// behind, so each case of a loop begins with next_case(), which also points player and target at
// the newly placed actors.
class OpeningStrikeTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    plant();
  }
  void next_case() {
    fresh();
    plant();
  }
  // The scripts set the pace: the player's action pauses 5 frames and the enemy's event script
  // waits 3. A test that wants no event wait zeroes the target's event source after this has run.
  void plant() {
    testing::Bytecode(rdram, data::btl_player_action_script)
        .op(testing::op::PAUSE_FRAMES, 5)
        .op(testing::op::FINISH)
        .end();
    player = place_actor(actor_id::kPlayer);
    player_stats(rdram).hp() = 10;
    player_stats(rdram).coinless_victories() = 0;
    target = place_actor(actor_id::enemy(0));
    target.script_source(BattleActor::kEventSlot) = wait_script(3);
    target.flags() = BattleActor::kTimedFlag;
    // Each move's flags carry its own number, so the value copied into the battle record tells
    // which move was looked up: 6 gives 0x1006 and 29, which is 0x1D, gives 0x101D.
    for (const int16_t move : {6, 29, 137, 138, 143, 144})
      move_table(rdram, move).targeting_flags() = 0x1000 + static_cast<int32_t>(move);
  }
  // Frames until the state changes, at most `limit`.
  int run(int limit = 300) {
    // Only the battle state is compared, so steps between sub-states pass unnoticed. A change in
    // the first frame gives 1; -1 means that the state held for the whole limit.
    const int32_t state = data::battle_state(rdram);
    for (int n = 1; n <= limit; ++n) {
      frame();
      if (data::battle_state(rdram) != state)
        return n;
    }
    return -1;
  }
  BattleActor player{nullptr, 0}, target{nullptr, 0};
};

// Follows one strike through sub-state 1, while the struck enemy's event script runs, and
// sub-state 2, while the action script runs, then out to state 5. The target gets event 56 at the
// start and 53 at the end.
TEST_F(OpeningStrikeTest, ThePlayersStrikeRunsTheActionScriptAndEndsOnTheTarget) {
  encounter_status(rdram).contact_kind() = 4;
  encounter_status(rdram).strike_kind() = 2;
  player_stats(rdram).stat_counters(4) = 7;
  player.target_actor() = 0x200;
  call::btl_enter_state(rdram, 2);
  frame();
  // The record is a view on guest memory, not a copy, so b also shows what later frames write.
  BattleRecord b = battle();
  EXPECT_EQ(data::battle_substate(rdram), 1);
  EXPECT_EQ(player_stats(rdram).stat_counters(4), 8);
  EXPECT_EQ(b.action_kind(), 1);
  EXPECT_EQ(b.selected_move(), 6);
  EXPECT_EQ(b.selected_item(), 2);
  EXPECT_EQ(b.targeting_flags(), 0x1006);
  EXPECT_EQ(target.last_event(), 56);
  expect_actor_script(target.script_id(BattleActor::kEventSlot), 0x200, target.script_source(2));

  EXPECT_GE(frames_until_change(), 3) << "the struck enemy's event script runs first";
  EXPECT_EQ(data::battle_substate(rdram), 2);
  const auto targets = calls_to(call::build_single_actor_target_list.address);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].word[0], player.address());
  EXPECT_EQ(targets[0].word[1], target.address());
  EXPECT_EQ(b.flags2() & 0x1000000u, 0x1000000u);
  EXPECT_EQ(b.situation(), 1);
  EXPECT_EQ(calls_to(call::status_bar_suspend.address).size(), 1u);
  EXPECT_EQ(calls_to(call::btl_cam_use_preset_unless_locked.address)[0].arg(0), 10);
  EXPECT_EQ(calls_to(call::btl_cam_set_target_actor.address)[0].arg(0), 0);
  expect_actor_script(player.script_id(BattleActor::kTurnSlot), 0, data::btl_player_action_script);
  // The gate flag stays 0 while this timer runs down from 3, hence 0, 0, 0, 1 over the next four
  // frames.
  EXPECT_EQ(data::btl_state_timer(rdram), 3);

  // The fade gate opens on the fourth frame; the action script of 5 frames holds the state.
  std::vector<int32_t> flags;
  for (int n = 0; n < 4; ++n) {
    frame();
    flags.push_back(data::btl_state_flag(rdram));
  }
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 0, 0, 1}));
  EXPECT_EQ(data::battle_substate(rdram), 2);
  EXPECT_GT(run(), 0);
  EXPECT_EQ(data::battle_state(rdram), 5);
  EXPECT_EQ(target.last_event(), 53);
  EXPECT_EQ(target.flags() & BattleActor::kTimedFlag, 0u);
  EXPECT_EQ(calls_to(call::status_bar_resume.address).size(), 1u);
}

TEST_F(OpeningStrikeTest, TheFieldHitChoosesTheMove) {
  struct Case {
    int8_t kind;
    int32_t state;
    int8_t category;
    int16_t move, variant;
    int32_t targeting;
    int32_t event;
  };
  // The values 9, 99, 77 and 0x55 are planted before the strike, so a case that expects them back
  // shows that the fields were left alone. Kind 6 moves on to state 3 with no event; kind 1 stays
  // in state 2 and raises event 56 but chooses no move.
  const Case cases[] = {
      {4, 2, 1, 6, -3, 0x1006, 56},
      {2, 2, 0, 29, -3, 0x101D, 56},
      {6, 3, 9, 99, 77, 0x55, 0},
      {1, 2, 9, 99, 77, 0x55, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.kind});
    next_case();
    encounter_status(rdram).contact_kind() = static_cast<uint8_t>(c.kind);
    encounter_status(rdram).strike_kind() = -3;
    player_stats(rdram).stat_counters(4) = 9999;
    player_stats(rdram).hp() = 1;
    stand_ins().active_abilities = {20};
    BattleRecord b = battle();
    b.action_kind() = 9;
    b.selected_move() = 99;
    b.selected_item() = 77;
    b.targeting_flags() = 0x55;
    call::btl_enter_state(rdram, 2);
    frame();
    EXPECT_EQ(data::battle_state(rdram), c.state);
    EXPECT_EQ(b.action_kind(), c.category);
    EXPECT_EQ(b.selected_move(), c.move);
    EXPECT_EQ(b.selected_item(), c.variant);
    EXPECT_EQ(b.targeting_flags(), c.targeting);
    EXPECT_EQ(target.last_event(), c.event);
    EXPECT_EQ(player_stats(rdram).stat_counters(4), 9999) << "the count stops at 9999";
    EXPECT_EQ(b.danger_marks(), 1) << "the low-HP abilities apply before the move is chosen";
  }
}

TEST_F(OpeningStrikeTest, TheStrikeClosesWhileAScriptAsksAndWaitsForItBeforeTheTurn) {
  player.target_actor() = 0x200;
  target.script_source(BattleActor::kEventSlot) = 0;  // no event script at all
  call::btl_enter_state(rdram, 2);
  frame();
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 2);
  // A long action script that lets the strike go on.
  const ScriptInstance action = launch_script(rdram, wait_script(30), 10, 0);
  player.script(BattleActor::kTurnSlot) = action.address();
  player.script_id(BattleActor::kTurnSlot) = action.scriptId();
  // 0x200000 takes the state out of sub-state 2 while the action script still runs; 0x100 is
  // planted so that the same step can be seen to clear it.
  battle().flags1() |= 0x200000 | 0x100;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 3);
  EXPECT_EQ(battle().flags1() & 0x100u, 0u);
  // Twenty is a loose floor that the planted script, with its pause of 5 frames, could not reach,
  // so the wait must be for the 30-frame one.
  EXPECT_GE(run(), 20) << "the last step waits for the action script";
  EXPECT_EQ(data::battle_state(rdram), 5);
}

TEST_F(OpeningStrikeTest, TheClosingStepHoldsAndEndsOnAnOutcome) {
  struct Case {
    const char* what;
    bool demo, player_down, enemies_gone;
    int32_t state;
  };
  // The player is down in the demo case too, so 35 there shows that the demo outcome takes
  // precedence over the defeat, which alone gives 27.
  const Case cases[] = {{"a demo battle", true, true, false, 35},
                        {"the player is down", false, true, false, 27},
                        {"no enemy left", false, false, true, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    target.script_source(BattleActor::kEventSlot) = 0;
    game_status(rdram).battle_flags() = c.demo ? kBattleFlagDemo : 0;
    call::btl_enter_state(rdram, 2);
    frame();
    frame();
    // A hold count of 1 keeps the state at 2 after the action script has ended, although the
    // outcome is already planted in world(). Once it drops to 0, a single frame reaches the
    // outcome.
    battle().hold_counter() = 1;
    world().player_defeated = c.player_down;
    world().enemies_defeated = c.enemies_gone;
    for (int n = 0; n < 8; ++n)  // the action script's frames
      frame();
    for (int n = 0; n < 10; ++n) {
      target.flags() |= BattleActor::kTimedFlag;
      frame();
      EXPECT_EQ(target.flags() & BattleActor::kTimedFlag, 0u) << "cleared again every frame";
    }
    EXPECT_EQ(data::battle_state(rdram), 2);
    battle().hold_counter() = 0;
    frame();
    EXPECT_EQ(data::battle_state(rdram), c.state);
  }
}

TEST_F(OpeningStrikeTest, ThePartnersStrikeTakesItsMoveAndTarget) {
  struct Case {
    int8_t partner;
    int16_t move;
  };
  // Partner 2 takes move 138 and partner 3 move 144. Partner 4 chooses none, so the planted 99
  // stays and the category and targeting checks are skipped.
  for (const Case c : {Case{2, 138}, Case{3, 144}, Case{4, 99}}) {
    SCOPED_TRACE(int{c.partner});
    next_case();
    const BattleActor partner = place_actor(actor_id::kPartner);
    const ActorBlueprint blueprint(rdram, alloc(ActorBlueprint::kSize));
    blueprint.level() = 1;
    partner.blueprint_ptr() = blueprint.address();
    partner.script_source(BattleActor::kTurnSlot) = wait_script(4);
    // The target is found in two steps: the first entry of the order gives index 1, and entry 1 of
    // the list gives actor 0x200 and part 2.
    partner.target_order(0) = 1;
    partner.target(1).actor() = 0x200;
    partner.target(1).part_index() = 2;
    player_stats(rdram).current_partner() = c.partner;
    battle().selected_move() = 99;
    call::btl_enter_state(rdram, 3);
    frame();
    EXPECT_EQ(battle().selected_move(), c.move);
    if (c.partner != 4) {
      EXPECT_EQ(battle().action_kind(), 5);
      EXPECT_EQ(battle().targeting_flags(), static_cast<int32_t>(0x1000 + c.move));
    }
    EXPECT_EQ(target.last_event(), 56);
    frame();  // no wait for the event script here
    EXPECT_EQ(data::battle_substate(rdram), 2);
    EXPECT_EQ(calls_to(call::build_target_list_current.address)[0].word[0], partner.address());
    EXPECT_EQ(partner.target_actor(), 0x200);
    EXPECT_EQ(partner.target_part(), 2);
    EXPECT_EQ(battle().flags1() & BattleRecord::kSecondControllerInput, BattleRecord::kSecondControllerInput);
    EXPECT_EQ(calls_to(call::btl_cam_set_target_actor.address)[0].arg(0), 0x100);
    expect_actor_script(partner.script_id(BattleActor::kTurnSlot), 0x100, partner.script_source(1));
    EXPECT_GT(run(), 0);
    EXPECT_EQ(data::battle_state(rdram), 5);
    EXPECT_EQ(target.last_event(), 53);
  }
}

// Priorities 9, 5 and 1 put the order at 0x201, 0x202, 0x200. The first is passed over for its
// flag 0x4000, so 0x202 strikes from index 1 and the cursor moves on to 2.
TEST_F(OpeningStrikeTest, TheAbleEnemyOfTheHighestPriorityStrikes) {
  target.turn_priority() = 1;
  const BattleActor away = place_actor(actor_id::enemy(1));
  away.turn_priority() = 9;
  away.flags() = 0x4000;
  const BattleActor striker = place_actor(actor_id::enemy(2));
  striker.turn_priority() = 5;
  striker.script_source(BattleActor::kTurnSlot) = wait_script(4);
  const BattleActor partner = place_actor(actor_id::kPartner);
  // The extra bit 1 shows that kStatusShown alone is cleared from the partner's flags.
  partner.flags() = BattleActor::kStatusShown | 1;
  player.flags() = BattleActor::kStatusShown;
  player_stats(rdram).stat_counters(5) = -1;  // 65535 wraps to 0
  call::btl_enter_state(rdram, 4);
  frame();
  BattleRecord b = battle();
  EXPECT_EQ(data::battle_substate(rdram), 2);
  EXPECT_EQ(player_stats(rdram).stat_counters(5), 0);
  EXPECT_EQ(b.flags2() & 0x1004000u, 0x1004000u);
  EXPECT_EQ(player.flags(), 0u);
  EXPECT_EQ(partner.flags(), 1u);
  EXPECT_EQ((std::vector<int16_t>{b.turn_order(0), b.turn_order(1), b.turn_order(2)}),
            (std::vector<int16_t>{0x201, 0x202, 0x200}));
  EXPECT_EQ(b.acting_actor(), striker.address());
  EXPECT_EQ(b.turn_entry(), 0x202);
  EXPECT_EQ(b.turn_cursor(), 2);
  EXPECT_EQ(b.situation(), 1);
  EXPECT_EQ(calls_to(call::btl_cam_set_target_actor.address)[0].arg(0), 0x202);
  expect_actor_script(striker.script_id(BattleActor::kTurnSlot), 0x202, striker.script_source(1));
  EXPECT_TRUE(calls_to(call::status_bar_suspend.address).empty());
  EXPECT_TRUE(calls_to(call::btl_cam_use_preset_unless_locked.address).empty());
  EXPECT_GE(run(), 4);
  EXPECT_EQ(data::battle_state(rdram), 5);
  EXPECT_EQ(b.flags2() & 0x4000u, 0u);
  EXPECT_EQ(target.last_event(), 0) << "an enemy's strike raises no event";

  // The last entry's strike wraps the cursor to the start.
  next_case();
  const BattleActor first = place_actor(actor_id::enemy(3));
  first.turn_priority() = 9;
  // Flag 0x200000 bars this enemy from striking, so 0x200 strikes from index 1, the last of two
  // entries, and the cursor returns to 0 instead of reaching 2.
  first.flags() = 0x200000;
  target.turn_priority() = 1;
  call::btl_enter_state(rdram, 4);
  frame();
  EXPECT_EQ(battle().turn_entry(), 0x200);
  EXPECT_EQ(battle().turn_cursor(), 0);
}

// From black the picture clears 20 a frame (50 in a demo battle) once the gate is open,
// and the overlay goes off the frame after; state 2 waits for no exit fade of a demo.
TEST_F(OpeningStrikeTest, TheDrawFunctionsFadeInOnceTheGateOpens) {
  struct Case {
    const char* what;
    void (*draw)(guest::Rdram);
    bool demo;
    int16_t demo_fade;
    int32_t gate;
    int frames;
  };
  const auto player_draw = [](guest::Rdram r) { call::btl_state_draw_player_opening_strike(r); };
  const auto partner_draw = [](guest::Rdram r) { call::btl_state_draw_partner_opening_strike(r); };
  const auto enemy_draw = [](guest::Rdram r) { call::btl_state_draw_enemy_opening_strike(r); };
  // The last field counts the draws until the level is 0; -1 means that nothing may be drawn. From
  // 255, steps of 20 leave 15 after 12 draws and reach 0 on the 13th, while steps of 50 leave 5
  // after five and reach 0 on the 6th.
  const Case cases[] = {
      {"the player's", player_draw, false, -1, 1, 13},         {"the player's in a demo", player_draw, true, -1, 1, 6},
      {"a demo fading out", player_draw, true, 40, 1, -1},     {"the gate shut", player_draw, false, -1, 0, -1},
      {"the partner's", partner_draw, true, 40, 1, 13},        {"the enemy's", enemy_draw, true, -1, 1, 13},
      {"the enemy's gate shut", enemy_draw, false, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    game_status(rdram).battle_flags() = c.demo ? kBattleFlagDemo : 0;
    // In a demo, a level of 40 stops the player's fade and -1 lets it run; the partner's draw
    // fades in even with 40.
    data::demo_battle_fade_level(rdram) = c.demo_fade;
    data::btl_state_flag(rdram) = c.gate;
    data::btl_fade_amount(rdram) = 255;
    // The unary plus turns the captureless lambda into a function pointer that can be compared
    // with c.draw. The partner's and the enemy's draws keep the step of 20 even in a demo.
    const int32_t step = c.demo && c.draw == +player_draw ? 50 : 20;
    int32_t model = 255;
    // Twenty draws go past the longest fade of 13, so the overlay is also seen to stay off.
    for (int n = 0; n < 20; ++n) {
      recorded().clear();
      c.draw(rdram);
      if (c.frames < 0) {
        EXPECT_TRUE(recorded().empty());
        continue;
      }
      ASSERT_EQ(recorded().size(), 1u);
      const Recorded front = recorded()[0];
      if (n < c.frames) {
        model = std::max(model - step, 0);
        EXPECT_EQ(front.arg(0), 0);
        EXPECT_EQ(front.farg(1), static_cast<float>(model));
      } else {
        EXPECT_EQ(front.arg(0), 255);
        EXPECT_EQ(front.farg(1), -1.0f);
      }
    }
    if (c.frames > 0) {
      EXPECT_EQ(data::btl_fade_amount(rdram), 0);
    }
  }
}

}  // namespace
}  // namespace battle_state_opening_strikes_test
}  // namespace game::battle_testing
