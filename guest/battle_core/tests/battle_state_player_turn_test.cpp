// The player's turn start stepped frame by frame: the camera's settling, the per-action
// resets, the partner's early phase script, the three turn-limited counters with their
// messages, the player's statuses and the enemies' one, the script countdowns with their
// stagger, the wait after a status change, and the menu or the partner's turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "battle_actors/actor_drawing.h"
#include "battle_actors/battle_outcome.h"
#include "battle_actors/target_lists.h"
#include "battle_state_fixture.h"
#include "data/battle_core.h"
#include "game_data/effects.h"
#include "game_data/player_stats.h"
#include "script_interpreter/script_tables.h"

namespace game::battle_testing {
namespace battle_state_player_turn_test {
namespace {

// The fixture puts the battle at the start of state 7 with the player placed, a display effect for
// the turn counters and the script countdowns idle. Tests add their own actors and counters after
// that and before the first frame(). The camera counts as settled unless a test says otherwise, so
// a single frame can run through many steps.
class PlayerTurnTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    plant();
  }
  // Tests that loop over cases need a new battle each time; plant() has to follow fresh() because
  // the setup belongs to the battle just made.
  void next_case() {
    fresh();
    plant();
  }
  void plant() {
    // The pause keeps a started script alive past the frame that launched it, so that a test can
    // still find it in the script slots.
    testing::Bytecode(rdram, data::kCountdownEventScript)
        .op(testing::op::PAUSE_FRAMES, 2)
        .op(testing::op::FINISH)
        .end();
    player = place_actor(actor_id::kPlayer);
    // The three coordinates differ, so a mix-up of axes shows in the effect positions checked
    // further down.
    player.position().set(10.0f, 20.0f, 30.0f);
    player_stats(rdram).hp() = 10;
    display = make_effect(rdram);
    battle().player_effects_display() = display;
    // -1 means idle. 0 would not do, because a countdown at 0 starts its script in this very turn.
    for (int32_t i = 0; i < 3; ++i)
      battle().script_countdowns(i) = -1;
    call::btl_enter_state(rdram, 7);
  }
  // The halfwords of the display's data that show the three counters.
  int16_t shown(uint32_t offset) { return guest::load<int16_t>(rdram, EffectObject(rdram, display).data() + offset); }
  // Frames until the state changes, at most `limit`.
  int run(int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      frame();
      if (data::battle_state(rdram) != 7)
        return n;
    }
    // A state that never ends gives -1, which fails the exact and the at-least checks alike.
    return -1;
  }

  BattleActor player{nullptr, 0};
  addr_t display = 0;
};

TEST_F(PlayerTurnTest, WithNothingToCountTheMenuOpensInTheFrameTheCameraSettles) {
  const BattleActor partner = place_actor(actor_id::kPartner);
  const BattleActor enemy = place_actor(actor_id::enemy(3));
  // The record reads the guest's memory on each access, so this one copy shows the values after
  // later frames too.
  BattleRecord b = battle();
  b.flags1() |= BattleRecord::kSecondControllerInput;
  b.flags2() = 0x1000000;
  // As with the other fields here, a value other than the expected result is planted, so that each
  // reset can be seen.
  b.hold_counter() = 3;
  b.selected_move() = 9;
  data::btl_state_flag(rdram) = 1;
  data::btl_status_change_delay(rdram) = 4;
  player.status_display_delay() = 5;
  // With the camera still moving, the state has to stay in substate 100. Three frames and only one
  // preset call and one camera move show that these are issued on entry and not repeated.
  world().camera_move_done = 0;
  for (int n = 0; n < 3; ++n)
    frame();
  EXPECT_EQ(data::battle_substate(rdram), 100);
  const auto presets = calls_to(call::btl_cam_use_preset_unless_locked.address);
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].arg(0), 2);
  ASSERT_EQ(calls_to(call::btl_cam_start_move.address).size(), 1u);
  EXPECT_EQ(calls_to(call::btl_cam_start_move.address)[0].arg(0), 5);
  EXPECT_TRUE(calls_to(call::btl_clear_actor_turn_counters.address).empty());

  world().camera_move_done = 1;
  // Once the camera is done, the resets, the empty counters and statuses and the change to state
  // 10 all pass in this one frame.
  frame();
  EXPECT_EQ(data::battle_state(rdram), 10);
  EXPECT_EQ(calls_to(call::btl_clear_actor_turn_counters.address).size(), 1u);
  EXPECT_EQ(b.flags1() & BattleRecord::kSecondControllerInput, 0u);
  EXPECT_EQ(b.flags1() & BattleRecord::kRevived, BattleRecord::kRevived);
  EXPECT_EQ(b.flags2(), 0u);
  EXPECT_EQ(b.action_rating(), 127);
  EXPECT_EQ(b.guard_result(), 127);
  EXPECT_EQ(b.selected_move(), 0);
  EXPECT_EQ(b.hold_counter(), 0);
  EXPECT_EQ(data::btl_state_flag(rdram), 0);
  EXPECT_EQ(data::btl_status_change_delay(rdram), 0);
  for (const BattleActor a : {player, partner, enemy})
    EXPECT_EQ(a.flags() & 0xC000000u, 0xC000000u);
  EXPECT_EQ(player.status_display_delay(), 0);
  // The outcome is checked twice in a turn start, even when nothing has happened in between.
  EXPECT_EQ(calls_to(call::btl_finish_if_player_down.address).size(), 2u);
  EXPECT_EQ(calls_to(call::btl_finish_if_enemies_gone.address).size(), 2u);
}

TEST_F(PlayerTurnTest, ThePartnersEarlyPhaseScriptRunsFirstWhenAsked) {
  const BattleActor partner = place_actor(actor_id::kPartner);
  partner.script_source(BattleActor::kPhaseSlot) = wait_script(4);
  // This value asks for the early script. It is back at 0 when the state ends, and kPartnerFaded
  // is raised.
  battle().player_dimmed() = 1;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 20);
  EXPECT_EQ(battle().situation(), 12);
  expect_actor_script(partner.script_id(BattleActor::kPhaseSlot), 0x100, partner.script_source(3));
  // The script waits for 4 frames, so the state cannot be left sooner; how many frames the steps
  // around it take is left open.
  EXPECT_GE(run(), 4);
  EXPECT_EQ(data::battle_state(rdram), 10);
  EXPECT_EQ(battle().player_dimmed(), 0);
  EXPECT_EQ(battle().flags2() & BattleRecord::kPartnerFaded, BattleRecord::kPartnerFaded);
}

// The three counters: each lowered and shown while it lasts; one that runs out shows its
// message, and the state waits for the popup before the next counter.
TEST_F(PlayerTurnTest, TheTurnLimitedCountersCountDownAndShowTheirEnds) {
  struct Case {
    const char* what;
    int8_t first, second, third;
    bool skip_third;
    int8_t first_after, second_after, third_after;
    int16_t shown_first, shown_second, shown_third;
    std::vector<int32_t> messages;
  };
  // A counter at 0 is idle and stays there without a message, while one at 1 drops to 0 and shows
  // its message. In the skipping case the third stays at 1, yet its display keeps 0, since a
  // skipped counter is not shown either.
  const Case cases[] = {
      {"all idle", 0, 0, 0, false, 0, 0, 0, 0, 0, 0, {}},
      {"all counting", 3, 2, 4, false, 2, 1, 3, 2, 1, 3, {}},
      {"all running out", 1, 1, 1, false, 0, 0, 0, 0, 0, 0, {39, 41, 43}},
      {"the third skips one count", 2, 0, 1, true, 1, 0, 1, 1, 0, 0, {}},
      {"the second alone runs out", 0, 1, 0, false, 0, 0, 0, 0, 0, 0, {41}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    BattleRecord b = battle();
    b.player_follow_a_turns() = c.first;
    b.player_follow_b_turns() = c.second;
    b.player_effect_11_turns() = c.third;
    // Both effects exist in every case, also where the counters are idle, so the checks can tell
    // an effect that was ended from one left alone.
    const addr_t first_effect = make_effect(rdram), second_effect = make_effect(rdram);
    b.player_follow_a() = first_effect;
    b.player_follow_b() = second_effect;
    if (c.skip_third)
      b.flags2() |= 0x100;
    // Each message's popup stays up for two frames.
    std::vector<int32_t> messages;
    int waited = 0;
    // The bound of 100 frames keeps a stuck state from looping forever; the state check after the
    // loop then fails.
    for (int n = 0; n < 100 && data::battle_state(rdram) == 7; ++n) {
      // Counted before the frame, so that a message opened by this frame can be told from earlier
      // ones.
      const size_t opened = calls_to(call::btl_open_message_popup.address).size();
      frame();
      const auto popups = calls_to(call::btl_open_message_popup.address);
      if (popups.size() > opened) {
        ASSERT_EQ(popups.size(), opened + 1) << "one message at a time";
        messages.push_back(popups.back().arg(0));
        EXPECT_EQ(popups.back().arg(1), 60);
        world().popup_shown = 2;
      } else if (world().popup_shown > 0) {
        // Only frames that open no message lower the popup. If the state moved on too early, by
        // opening the next message or leaving, some of these frames would be missing from the
        // count.
        --world().popup_shown;
        ++waited;
      }
    }
    EXPECT_EQ(data::battle_state(rdram), 10);
    EXPECT_EQ(messages, c.messages);
    // Two frames for each message: with all three running out, the sum must be 6, which includes
    // the wait after the last one.
    EXPECT_EQ(waited, 2 * static_cast<int>(c.messages.size()));
    EXPECT_EQ(b.player_follow_a_turns(), c.first_after);
    EXPECT_EQ(b.player_follow_b_turns(), c.second_after);
    EXPECT_EQ(b.player_effect_11_turns(), c.third_after);
    // The three shown values lie 10 bytes apart in the display's data.
    EXPECT_EQ(shown(0x10), c.shown_first);
    EXPECT_EQ(shown(0x1A), c.shown_second);
    EXPECT_EQ(shown(0x24), c.shown_third);
    // The skip holds for one turn: the bit is used up here, and the third counter would be lowered
    // again next time.
    EXPECT_EQ(b.flags2() & 0x100u, 0u);
    const bool first_ended = c.first == 1, second_ended = c.second == 1;
    // The two effects end in different ways. The first is asked to end through its flag, the
    // second is freed at once, and in both cases the battle's reference must go to 0.
    EXPECT_EQ(b.player_follow_a(), first_ended ? 0u : first_effect);
    EXPECT_EQ((EffectObject(rdram, first_effect).flags() & kEffectEndRequest) != 0, first_ended);
    EXPECT_EQ(b.player_follow_b(), second_ended ? 0u : second_effect);
    const auto freed = calls_to(call::free_effect_instance.address);
    ASSERT_EQ(freed.size(), second_ended ? 1u : 0u);
    if (second_ended) {
      EXPECT_EQ(freed[0].word[0], second_effect);
    }
    const auto sounds = calls_to(call::sound_start.address);
    EXPECT_EQ(sounds.size(), first_ended ? 1u : 0u);
    if (first_ended) {
      EXPECT_EQ(sounds[0].arg(0), 665);
      const auto big = calls_to(effects::spawn_effect_5a.address);
      const auto small = calls_to(effects::spawn_effect_5f.address);
      ASSERT_EQ(big.size(), 1u);
      ASSERT_EQ(small.size(), 3u);
      EXPECT_EQ(big[0].arg(0), 1);
      // The positions follow from the player at (10, 20, 30): the big effect is 18 above and 5
      // further along z, at (10, 38, 35).
      EXPECT_EQ(big[0].farg(1), 10.0f);
      EXPECT_EQ(big[0].farg(2), 38.0f);
      EXPECT_EQ(big[0].farg(3), 35.0f);
      EXPECT_EQ(big[0].farg(4), 1.5f);
      EXPECT_EQ(big[0].arg(5), 10);
      // The small ones are offset from the player by -10, -15 and 15 in x and by 5, 32 and 22 in
      // y; all three share the z of the big one.
      const float xs[] = {0.0f, -5.0f, 25.0f}, ys[] = {25.0f, 52.0f, 42.0f};
      const int32_t kinds[] = {0, 0, 1};
      for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(small[i].arg(0), kinds[i]);
        EXPECT_EQ(small[i].farg(1), xs[i]);
        EXPECT_EQ(small[i].farg(2), ys[i]);
        EXPECT_EQ(small[i].farg(3), 35.0f);
        EXPECT_EQ(small[i].farg(4), 1.0f);
        EXPECT_EQ(small[i].arg(5), 24);
      }
    }
  }
}

// A hold count raised while the partner's early phase script runs keeps the first counter.
TEST_F(PlayerTurnTest, TheFirstCounterWaitsForTheHoldCount) {
  const BattleActor partner = place_actor(actor_id::kPartner);
  partner.script_source(BattleActor::kPhaseSlot) = wait_script(2);
  battle().player_dimmed() = 1;
  battle().player_follow_a_turns() = 3;
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 20);
  // Raised only now because the start of the turn clears the count. The early script gives the
  // test a frame in which to do it.
  battle().hold_counter() = 1;
  // Eight frames are well beyond the script's 2, so the state is by then held by the count alone.
  for (int n = 0; n < 8; ++n)
    frame();
  EXPECT_EQ(data::battle_substate(rdram), 10);
  EXPECT_EQ(battle().player_follow_a_turns(), 3);
  battle().hold_counter() = 0;
  // The release takes effect in the next frame, which lowers the counter from 3 to 2 and runs all
  // the remaining steps.
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(battle().player_follow_a_turns(), 2);
}

// The player's statuses: counted down unless the third lasts, ended with their events and
// icons; kinds 1 to 8 give the turn to the partner; every change waits 20 frames.
TEST_F(PlayerTurnTest, ThePlayersStatusesCountDown) {
  struct Status {
    int8_t kind;
    uint8_t turns;
  };
  struct Case {
    const char* what;
    std::set<int32_t> abilities;
    Status main, second, third, fourth;
    Status main_after, second_after, third_after, fourth_after, display_after;
    std::vector<int32_t> events;
    std::vector<addr_t> icons;
    bool part_translucent;
    int32_t state;
    int delay;
  };
  const addr_t a = call::status_icon_end_group_a.address, bb = call::status_icon_end_group_b.address,
               cc = call::status_icon_end_group_c.address;
  // For main status {3, 2}, the turns drop to 1, the display shows {13, 1}, the partner gets the
  // turn (state 8) and the wait is 20. Kind 9 waits as well but leaves the player the menu, state
  // 10. A third status freezes the other three while it lasts, and then neither a wait nor a lost
  // turn follows. Ability 19 keeps the second status from counting; ability 14 ends statuses
  // whatever turns are left.
  const Case cases[] = {
      {"none", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, false, 10, 0},
      {"a lasting main status keeps the player from acting",
       {},
       {3, 2},
       {},
       {},
       {},
       {3, 1},
       {},
       {},
       {},
       {13, 1},
       {},
       {},
       false,
       8,
       20},
      {"a main status runs out", {}, {4, 1}, {}, {}, {}, {}, {}, {}, {}, {}, {49}, {a}, false, 8, 20},
      {"damage over time never passes the turn",
       {},
       {9, 2},
       {},
       {},
       {},
       {9, 1},
       {},
       {},
       {},
       {13, 1},
       {},
       {},
       false,
       10,
       20},
      {"the frozen kind ends with its own event", {}, {7, 1}, {}, {}, {}, {}, {}, {}, {}, {}, {50}, {a}, false, 8, 20},
      {"the second and the fourth", {}, {}, {5, 1}, {}, {14, 2}, {}, {0, 0}, {}, {14, 1}, {}, {}, {bb}, true, 10, 0},
      {"the fourth runs out", {}, {}, {}, {}, {14, 1}, {}, {}, {}, {0, 0}, {}, {}, {cc}, false, 10, 0},
      {"the third holds the others",
       {},
       {3, 2},
       {5, 2},
       {6, 2},
       {14, 2},
       {3, 2},
       {5, 2},
       {6, 1},
       {14, 2},
       {},
       {},
       {},
       false,
       10,
       0},
      {"the third runs out", {}, {}, {}, {6, 1}, {}, {}, {}, {0, 0}, {}, {}, {49}, {}, false, 10, 0},
      {"the ability that keeps the second", {19}, {}, {5, 1}, {}, {}, {}, {5, 1}, {}, {}, {}, {}, {}, false, 10, 0},
      {"the ability that ends them all",
       {14},
       {3, 5},
       {5, 4},
       {},
       {14, 3},
       {},
       {0, 0},
       {},
       {0, 0},
       {},
       {49},
       {bb, cc, a},
       false,
       8,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    stand_ins().active_abilities = c.abilities;
    player.status_key() = c.main.kind;
    player.status_turns() = c.main.turns;
    player.status_key_11() = c.second.kind;
    player.status_turns_11() = c.second.turns;
    player.status_key_12() = c.third.kind;
    player.status_turns_12() = c.third.turns;
    player.transparency_key() = c.fourth.kind;
    player.transparency_turns() = c.fourth.turns;
    // An arbitrary value that each call ending an icon must pass on.
    player.status_icons() = 77;
    frame();  // every step up to the wait passes in one frame
    // The widening to int makes a failed comparison print numbers instead of characters.
    const auto at = [](int8_t kind, uint8_t turns) { return std::pair<int, int>{kind, turns}; };
    EXPECT_EQ(at(player.status_key(), player.status_turns()), at(c.main_after.kind, c.main_after.turns));
    EXPECT_EQ(at(player.status_key_11(), player.status_turns_11()), at(c.second_after.kind, c.second_after.turns));
    EXPECT_EQ(at(player.status_key_12(), player.status_turns_12()), at(c.third_after.kind, c.third_after.turns));
    EXPECT_EQ(at(player.transparency_key(), player.transparency_turns()),
              at(c.fourth_after.kind, c.fourth_after.turns));
    EXPECT_EQ(at(player.status_key_13(), player.status_turns_13()), at(c.display_after.kind, c.display_after.turns));
    // The remaining turns must also reach the data of the display effect, not just the actor's own
    // field.
    EXPECT_EQ(StatusDisplayData(rdram, EffectObject(rdram, player.status_display()).data()).turn_count(),
              c.display_after.turns);
    std::vector<int32_t> events;
    for (const Recorded& r : calls_to(call::start_player_event_script.address))
      events.push_back(r.arg(0));
    EXPECT_EQ(events, c.events);
    std::vector<addr_t> icons;
    // Walking all the records keeps the order of the three functions among each other, which
    // separate lists per function would lose. When all end together, the order is second, fourth,
    // main.
    for (const Recorded& r : recorded()) {
      if (r.address == a || r.address == bb || r.address == cc) {
        icons.push_back(r.address);
        EXPECT_EQ(r.arg(0), 77);
      }
    }
    EXPECT_EQ(icons, c.icons);
    EXPECT_EQ((player.first_part().flags() & ActorPartRecord::kTranslucent) != 0, c.part_translucent);
    // The delay is counted out in the last step before the next state, from this frame on.
    if (c.delay == 0) {
      EXPECT_EQ(data::battle_state(rdram), c.state);
    } else {
      EXPECT_EQ(data::battle_substate(rdram), 30);
      // The wait is set to 20 and lowered once in the same frame, so 19 is left here, and run()
      // needs 20 more frames to leave the state.
      EXPECT_EQ(data::btl_status_change_delay(rdram), c.delay - 1);
      EXPECT_EQ(run(), c.delay);
    }
    EXPECT_EQ(data::battle_state(rdram), c.state);
    // The player is faded exactly when the turn passes to the partner.
    EXPECT_EQ((battle().flags2() & BattleRecord::kPlayerFaded) != 0, c.state == 8);
  }
}

TEST_F(PlayerTurnTest, TheFrozenKindEndsItsEffect) {
  const addr_t effect = make_effect(rdram);
  player.status_key() = 7;
  // One turn is left, so this frame ends the status, and its effect has to go with it: the
  // reference is cleared and the effect is asked to end, not freed.
  player.status_turns() = 1;
  player.status_7_effect() = effect;
  frame();
  EXPECT_EQ(player.status_7_effect(), 0u);
  EXPECT_NE(EffectObject(rdram, effect).flags() & kEffectEndRequest, 0u);
  const auto sounds = calls_to(call::sound_start.address);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].arg(0), 231);
}

TEST_F(PlayerTurnTest, DamageOverTimeStrikesUnlessTheThirdStatusLasts) {
  // The same status 9 is tried without and with a third status. In the second round its 3 turns
  // are still running, so neither the damage nor bit 0x20 of flags1() may appear.
  for (const int8_t third : {0, 6}) {
    SCOPED_TRACE(int{third});
    next_case();
    player.status_key() = 9;
    player.status_turns() = 3;
    player.status_key_12() = third;
    player.status_turns_12() = 3;
    frame();
    const auto damage = calls_to(call::deliver_player_damage_event_default.address);
    ASSERT_EQ(damage.size(), third == 0 ? 1u : 0u);
    if (third == 0) {
      EXPECT_EQ(damage[0].arg(0), 1);
      EXPECT_EQ(damage[0].arg(1), 10);
    }
    EXPECT_EQ((battle().flags1() & 0x20) != 0, third == 0);
  }
}

TEST_F(PlayerTurnTest, TheEnemiesStatusCountsDown) {
  const BattleActor one = place_actor(actor_id::enemy(0));
  const BattleActor two = place_actor(actor_id::enemy(5));
  // On an enemy, icon_group_d() holds the kind and bonus_companion() its remaining turns. The
  // first enemy is on its last turn, the second goes from 3 to 2.
  one.icon_group_d() = 8;
  one.bonus_companion() = 1;
  one.status_icons() = 41;
  two.icon_group_d() = 8;
  two.bonus_companion() = 3;
  frame();
  EXPECT_EQ(one.icon_group_d(), 0);
  EXPECT_EQ(one.bonus_companion(), 0);
  EXPECT_EQ(two.icon_group_d(), 8);
  EXPECT_EQ(two.bonus_companion(), 2);
  // Only the status that ran out loses its icons; 41 shows that they are the first enemy's.
  const auto ended = calls_to(call::status_icon_end_group_d.address);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].arg(0), 41);
  EXPECT_EQ(data::btl_status_change_delay(rdram), 19) << "20, less the count of the same frame";
  for (const BattleActor e : {one, two})
    EXPECT_EQ(e.flags() & 0xC000000u, 0xC000000u);
}

// Countdowns that run out together start one script each on the player, staggered by 8
// frames in countdown order, and hold the battle.
TEST_F(PlayerTurnTest, TheScriptCountdownsStartTheirScriptsStaggered) {
  // A countdown at 0 is due now and becomes -1, while 2 is merely lowered to 1. Two of the three
  // are due, with one between them that is not.
  battle().script_countdowns(0) = 0;
  battle().script_countdowns(1) = 2;
  battle().script_countdowns(2) = 0;
  frame();
  EXPECT_EQ(battle().script_countdowns(0), -1);
  EXPECT_EQ(battle().script_countdowns(1), 1);
  EXPECT_EQ(battle().script_countdowns(2), -1);
  // The count is 1 for both scripts together, not one for each.
  EXPECT_EQ(battle().hold_counter(), 1);
  std::vector<std::pair<int32_t, int32_t>> started;
  for (int32_t i = 0; i < ScriptSlotTable::kSlots; ++i) {
    const ScriptInstance s = script_in_slot(rdram, i);
    // Empty slots and other scripts are passed over; the test for an empty slot has to come first.
    if (!s || s.firstCommand() != data::kCountdownEventScript)
      continue;
    EXPECT_EQ(s.runPriority(), 10);
    EXPECT_EQ(s.ownerActorId(), 0);
    started.emplace_back(s.localWords(0), s.localWords(10));
  }
  // The slots need not be in starting order, so the pairs are sorted by their first word before
  // the comparison.
  std::sort(started.begin(), started.end());
  // The first word is the start offset, 1 and then 1 + 8 = 9. The second numbers the scripts as
  // they start: countdown 2 gets number 2, since countdown 1 was not due and takes no number.
  EXPECT_EQ(started, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {9, 2}}));
  EXPECT_EQ(running_source(player.script_id(BattleActor::kTurnSlot)), data::kCountdownEventScript);
  EXPECT_EQ(data::battle_state(rdram), 10) << "the hold count does not keep the last step";
}

TEST_F(PlayerTurnTest, TheStateWaitsForThePlayersEventScriptAndStopsOnAnOutcome) {
  // The script is put in the event slot by hand, as if an event had begun before the turn;
  // substate 22 then waits for it and clears the slot.
  const ScriptInstance event = launch_script(rdram, wait_script(5), 10, 0);
  player.script(BattleActor::kEventSlot) = event.address();
  player.script_id(BattleActor::kEventSlot) = event.scriptId();
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 22);
  EXPECT_GE(run(), 4);
  EXPECT_EQ(data::battle_state(rdram), 10);
  EXPECT_EQ(player.script(BattleActor::kEventSlot), 0u);

  next_case();
  // A defeated player ends the turn start at the first check, so the check on the enemies is never
  // reached.
  world().player_defeated = true;
  frame();
  EXPECT_EQ(data::battle_state(rdram), 27);
  EXPECT_TRUE(calls_to(call::btl_finish_if_enemies_gone.address).empty());

  next_case();
  world().enemies_defeated = true;
  // This countdown is due, so it would start its script if the state went past the outcome check.
  battle().script_countdowns(0) = 0;
  frame();
  EXPECT_EQ(data::battle_state(rdram), 26);
  EXPECT_EQ(battle().script_countdowns(0), 0) << "the countdowns wait for the next turn";
}

}  // namespace
}  // namespace battle_state_player_turn_test
}  // namespace game::battle_testing
