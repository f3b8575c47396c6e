// The enemy phase stepped frame by frame: the choice of the next able enemy of the turn
// order and its phase script, the enemy's move with its waits and the announcements of the
// statuses it left, the return to the choice, the end of the phase, and the hand-over
// after the partner's move.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_state_fixture.h"
#include "game_data/game_status.h"

namespace game::battle_testing {
namespace battle_state_enemy_phase_test {
namespace {

// Steps the enemy phase through three states: 20 chooses an enemy and runs its phase script, 21
// runs its move, and 23 takes over after the partner's move. State 20 leads to 21 for the chosen
// enemy, 21 returns to 20 for the next entry, and 20 goes to 6 once the order is used up. The
// tests share the battle record's turn order, cursor, acting actor and flags, which they plant
// before entering a state. Values that a state's first frame resets must be planted after that
// frame instead.
class EnemyPhaseTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    plant();
  }
  // fresh() clears the battle record, which holds the actor pointers, so the player has to be
  // placed again for each case of a table.
  void next_case() {
    fresh();
    plant();
  }
  void plant() { player = place_actor(actor_id::kPlayer); }
  // Lays out the turn order from its first entry. The cursor is set here because entering state 20
  // does not rewind it: entered again with a used up order, the state ends the phase.
  void order(std::vector<int16_t> ids) {
    for (size_t i = 0; i < ids.size(); ++i)
      battle().turn_order(static_cast<int32_t>(i)) = ids[i];
    battle().turn_count() = static_cast<int8_t>(ids.size());
    battle().turn_cursor() = 0;
  }
  BattleActor player{nullptr, 0};
};

TEST_F(EnemyPhaseTest, TheChoiceSkipsTheEnemiesThatCannotActAndRunsThePhaseScript) {
  // Each entry of the order is passed for another reason: -1 names no actor, 0x201 has no actor
  // placed, 0x202 carries the flag 0x200000 and 0x203 has a status that stops it. Only 0x204 can
  // act.
  const BattleActor away = place_actor(actor_id::enemy(2));
  away.flags() = 0x200000;
  const BattleActor asleep = place_actor(actor_id::enemy(3));
  asleep.status_key() = 4;
  const BattleActor acting = place_actor(actor_id::enemy(4));
  acting.serial() = 17;
  acting.script_source(BattleActor::kPhaseSlot) = wait_script(3);
  const BattleActor partner = place_actor(actor_id::kPartner);
  player.flags() = BattleActor::kStatusShown;
  partner.flags() = BattleActor::kStatusShown;
  battle().flags1() |= 0x2 | 0x1000 | 0x40000 | 0x80000;
  battle().flags2() = 0x6;
  battle().hold_counter() = 2;
  order({-1, 0x201, 0x202, 0x203, 0x204});
  call::btl_enter_state(rdram, 20);

  frame();  // the sleeping enemy uses up a frame
  EXPECT_EQ(data::battle_state(rdram), 20);
  EXPECT_EQ(data::battle_substate(rdram), 0);
  // The cursor stands one past the entry taken: entries 0 to 2 are passed within this frame, 0x203
  // at index 3 is taken, and the cursor is left at 4.
  EXPECT_EQ(battle().turn_cursor(), 4);
  EXPECT_EQ(battle().turn_entry(), 0x203);
  EXPECT_EQ(battle().acting_actor(), asleep.address());
  EXPECT_EQ(battle().hold_counter(), 2) << "nothing else happens for it";

  frame();
  EXPECT_EQ(data::battle_substate(rdram), 2);
  EXPECT_EQ(battle().turn_cursor(), 5);
  EXPECT_EQ(battle().turn_entry(), 0x204);
  EXPECT_EQ(battle().acting_actor(), acting.address());
  // The resets come only with an enemy that can act. The sleeping one left the hold count at 2,
  // while this one clears it together with the flags of the turn before.
  EXPECT_EQ(battle().hold_counter(), 0);
  EXPECT_EQ(battle().flags1() & (0x2u | 0x1000u | 0x40000u | 0x80000u), 0u);
  EXPECT_EQ(battle().flags2(), 0x10000u);
  EXPECT_EQ(player.flags(), BattleActor::kStatusAnims);
  EXPECT_EQ(partner.flags(), BattleActor::kStatusAnims);
  // The serial is remembered so that the wait can tell when another actor has taken the same id.
  EXPECT_EQ(data::btl_acting_enemy_serial(rdram), 17);
  EXPECT_EQ(battle().situation(), 12);
  expect_actor_script(acting.script_id(BattleActor::kPhaseSlot), 0x204, acting.script_source(3));

  battle().hold_counter() = 1;
  // Six frames outlast the script's pause of 3, so only the hold count can still be keeping the
  // state. Once it is 0 a single frame is enough to move on.
  for (int n = 0; n < 6; ++n)
    frame();
  EXPECT_EQ(data::battle_state(rdram), 20) << "the hold count keeps the choice";
  battle().hold_counter() = 0;
  EXPECT_EQ(frames_until_change(), 1);
  EXPECT_EQ(data::battle_state(rdram), 21);

  // With the order used up the phase ends.
  call::btl_enter_state(rdram, 20);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 6);
  EXPECT_EQ(battle().turn_cursor(), 0);
}

TEST_F(EnemyPhaseTest, WhoCanActThisTurn) {
  struct Case {
    int8_t primary, secondary;
    uint32_t flags;
    bool acts;
  };
  // The columns are the primary status, the secondary status, the actor's flags and whether it
  // acts. Primary 3 and 8, secondary 12 and the flag 0x10000 each stop an enemy, while the
  // neighbouring values 2, 9 and 11 do not.
  const Case cases[] = {{0, 0, 0, true},  {2, 0, 0, true},        {3, 0, 0, false},
                        {8, 0, 0, false}, {9, 0, 0, true},        {0, 12, 0, false},
                        {0, 11, 0, true}, {0, 0, 0x10000, false}, {5, 12, 0x10000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.primary} << " " << int{c.secondary} << " " << c.flags);
    next_case();
    const BattleActor e = place_actor(actor_id::enemy(0));
    e.status_key() = c.primary;
    e.status_key_12() = c.secondary;
    e.flags() = c.flags;
    order({0x200});
    call::btl_enter_state(rdram, 20);
    frame();
    // No enemy here has a phase script, yet an able one still reaches sub-state 2. One that is
    // stopped has used up the frame and leaves the state at sub-state 0.
    EXPECT_EQ(data::battle_substate(rdram), c.acts ? 2 : 0);
  }
}

TEST_F(EnemyPhaseTest, AnEnemyThatNeverActsIsPassedInTheSameFrame) {
  // Unlike a status, either of these flags costs no frame: the single entry is passed and the
  // phase ends in the same step, so the state is already 6 instead of 20.
  for (const uint32_t flags : {0x200000u, 0x4000u}) {
    next_case();
    place_actor(actor_id::enemy(0)).flags() = flags;
    order({0x200});
    call::btl_enter_state(rdram, 20);
    frame();
    EXPECT_EQ(data::battle_state(rdram), 6);
  }
}

TEST_F(EnemyPhaseTest, AReplacedEnemyOrACutShortPhaseLeavesTheChoice) {
  const BattleActor e = place_actor(actor_id::enemy(1));
  e.serial() = 3;
  // The pause of 50 frames is far from over when the serial changes, so it is the changed serial
  // and not the script's end that breaks off the wait.
  e.script_source(BattleActor::kPhaseSlot) = wait_script(50);
  place_actor(actor_id::enemy(2));
  order({0x201, 0x202});
  call::btl_enter_state(rdram, 20);
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 2);
  e.serial() = 4;  // another actor under the same id
  frame();
  EXPECT_EQ(data::battle_state(rdram), 20);
  EXPECT_EQ(data::battle_substate(rdram), 0);
  frame();
  EXPECT_EQ(battle().turn_entry(), 0x202) << "the next entry goes on";
  // A value of -1 cuts the phase short even though an enemy has just been chosen. It is used up on
  // the way out, set back to 0 so that it ends one phase only.
  battle().state_23_detour() = -1;
  frame();
  EXPECT_EQ(data::battle_state(rdram), 6);
  EXPECT_EQ(battle().state_23_detour(), 0);
}

TEST_F(EnemyPhaseTest, TheMoveRunsTheTurnScriptAndWaitsForWhatItCaused) {
  const BattleActor e = place_actor(actor_id::enemy(1));
  e.script_source(BattleActor::kTurnSlot) = wait_script(4);
  e.flags() = BattleActor::kTimedFlag | BattleActor::kStatusShown;
  const BattleActor other = place_actor(actor_id::enemy(6));
  // The flag 0x400000 lets this enemy keep kStatusShown while the acting enemy loses it;
  // kTimedFlag is taken from both.
  other.flags() = 0x400000 | BattleActor::kStatusShown | BattleActor::kTimedFlag;
  const BattleActor partner = place_actor(actor_id::kPartner);
  player.flags() = BattleActor::kStatusShown;
  player.last_status_key() = 5;
  partner.last_status_key() = 5;
  BattleRecord b = battle();
  b.acting_actor() = e.address();
  b.turn_entry() = 0x201;
  // Values left from an earlier move. The first frame must clear them, above all 0x200000, which
  // would otherwise let the new move go on before its turn script has ended.
  b.flags1() |= 0x200000 | 0x2;
  b.hit_damage() = 4;
  b.action_result() = 1;
  b.script_byte() = 9;
  b.hold_counter() = 1;
  // The partner's event script outlasts the enemy's turn script.
  const ScriptInstance event = launch_script(rdram, wait_script(8), 10, 0);
  partner.script(BattleActor::kEventSlot) = event.address();
  partner.script_id(BattleActor::kEventSlot) = event.scriptId();
  call::btl_enter_state(rdram, 21);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 2);
  EXPECT_EQ(b.flags1() & (0x200000u | 0x2u), 0u);
  // These two flags are held only for the length of the move: set in its first frame and cleared
  // again by the time the state returns to 20.
  EXPECT_EQ(b.flags1() & 0x100u, 0x100u);
  EXPECT_EQ(b.flags2() & 0x4000u, 0x4000u);
  EXPECT_EQ(b.hold_counter(), 0);
  EXPECT_EQ(b.hit_damage(), 0);
  EXPECT_EQ(b.action_result(), 0);
  EXPECT_EQ(b.script_byte(), 0);
  EXPECT_EQ(b.action_rating(), 127);
  EXPECT_EQ(b.guard_result(), 127);
  EXPECT_EQ(player.last_status_key(), 0);
  EXPECT_EQ(partner.last_status_key(), 0);
  EXPECT_EQ(player.flags(), 0u);
  EXPECT_EQ(e.flags(), 0u);
  EXPECT_EQ(other.flags(), 0x400000u | BattleActor::kStatusShown);
  EXPECT_EQ(b.situation(), 0);
  ASSERT_EQ(calls_to(call::restore_default_actor_sounds.address).size(), 1u);
  EXPECT_EQ(calls_to(call::restore_default_actor_sounds.address)[0].word[0], e.address());
  expect_actor_script(e.script_id(BattleActor::kTurnSlot), 0x201, e.script_source(1));

  const int frames = frames_until_change();
  // The turn script pauses for 4 frames and the partner's event script for 8, so a move that
  // waited for its own script alone would end too early for this bound.
  EXPECT_GE(frames, 8) << "the partner's event script holds the move";
  EXPECT_EQ(data::battle_state(rdram), 20);
  EXPECT_EQ(b.flags1() & 0x100u, 0u);
  EXPECT_EQ(b.flags2() & 0x4000u, 0u);
  EXPECT_EQ(partner.script(BattleActor::kEventSlot), 0u);
  EXPECT_EQ(e.script(BattleActor::kTurnSlot), 0u);
  EXPECT_EQ(calls_to(call::btl_refresh_status_turn_counters.address).size(), 1u);
}

TEST_F(EnemyPhaseTest, TheMoveStopsOnAnOutcomeOrEndsADemoBattle) {
  struct Case {
    const char* what;
    bool player_down, enemies_gone, demo, hold, script_goes_on;
    int32_t state;
  };
  // The turn script pauses for 50 frames, so within these two frames only the flag 0x200000 can
  // release the move. The player's defeat ends it even without that flag, and the hold count keeps
  // it in state 21 even with the flag.
  const Case cases[] = {
      {"the player is down while the turn script runs", true, false, false, false, false, 27},
      {"no enemy left", false, true, false, false, true, 26},
      {"a demo battle", false, false, true, false, true, 35},
      {"the hold count", false, false, false, true, true, 21},
      {"the turn script still runs", false, false, false, false, false, 21},
      {"a script lets the move go on", false, false, false, false, true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    const BattleActor e = place_actor(actor_id::enemy(0));
    e.script_source(BattleActor::kTurnSlot) = wait_script(50);
    battle().acting_actor() = e.address();
    battle().turn_entry() = 0x200;
    game_status(rdram).battle_flags() = c.demo ? kBattleFlagDemo : 0;
    world().player_defeated = c.player_down;
    world().enemies_defeated = c.enemies_gone;
    call::btl_enter_state(rdram, 21);
    frame();
    // Set after the first frame, because that frame zeroes the hold count and clears 0x200000 when
    // it starts the move.
    battle().hold_counter() = c.hold ? 1 : 0;
    if (c.script_goes_on)
      battle().flags1() |= 0x200000;
    frame();
    EXPECT_EQ(data::battle_state(rdram), c.state);
  }
}

// The statuses the move left: the player's message by its kind, then the partner's, each
// followed by the camera's return and ten frames.
TEST_F(EnemyPhaseTest, TheStatusesOfTheMoveAreAnnouncedInTurn) {
  struct Case {
    int8_t player_status, partner_status;
    std::vector<int32_t> messages;
    std::vector<int32_t> presets;
  };
  // Each row gives the two statuses, the messages expected and the camera presets: 33 for the
  // player's message or 54 for the partner's, each followed by the return to 2. The player's
  // statuses 3 and 8 share message 0. Of the partner's, 13 is announced and 5 is not.
  const Case cases[] = {
      {0, 0, {}, {}},
      {4, 0, {10}, {33, 2}},
      {5, 0, {15}, {33, 2}},
      {6, 0, {11}, {33, 2}},
      {7, 0, {12}, {33, 2}},
      {8, 0, {0}, {33, 2}},
      {9, 0, {13}, {33, 2}},
      {10, 0, {14}, {33, 2}},
      {3, 0, {0}, {33, 2}},
      {0, 13, {35}, {54, 2}},
      {4, 13, {10, 35}, {33, 2, 54, 2}},
      {0, 5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.player_status} << " " << int{c.partner_status});
    next_case();
    const BattleActor e = place_actor(actor_id::enemy(0));
    const BattleActor partner = place_actor(actor_id::kPartner);
    battle().acting_actor() = e.address();
    battle().turn_entry() = 0x200;
    call::btl_enter_state(rdram, 21);
    frame();
    // Planted after the first frame, which sets both keys to 0; written any earlier they would be
    // lost and no message would open.
    player.last_status_key() = static_cast<uint8_t>(c.player_status);  // the move left them
    partner.last_status_key() = static_cast<uint8_t>(c.partner_status);
    std::vector<int32_t> messages;
    int frames = 0;
    for (; frames < 200 && data::battle_state(rdram) == 21; ++frames) {
      const size_t opened = calls_to(call::btl_open_message_popup.address).size();
      frame();
      const auto popups = calls_to(call::btl_open_message_popup.address);
      // A new popup is told by the grown number of calls. It is then reported as shown for the
      // next frame only, since a frame that opens no popup sets the answer back to 0.
      if (popups.size() > opened) {
        messages.push_back(popups.back().arg(0));
        EXPECT_EQ(popups.back().arg(1), 60);
        EXPECT_EQ(player.flags() & 0xC000000u, 0xC000000u);
        world().popup_shown = 1;
      } else {
        world().popup_shown = 0;
      }
    }
    EXPECT_EQ(data::battle_state(rdram), 20);
    EXPECT_EQ(messages, c.messages);
    std::vector<int32_t> presets;
    for (const Recorded& r : calls_to(call::btl_cam_use_preset_unless_locked.address))
      presets.push_back(r.arg(0));
    EXPECT_EQ(presets, c.presets);
    for (const Recorded& r : calls_to(call::btl_cam_start_move.address))
      EXPECT_EQ(r.arg(0), 15);
    // One frame to the end, and per message one while the popup shows, one for the return,
    // ten of the pause and one from the pause to the next step.
    EXPECT_EQ(frames, 1 + 13 * static_cast<int>(c.messages.size()));
    EXPECT_EQ(player.last_status_key(), 0);
    // An announced status is used up, but one that has no message, such as the partner's 5, stays
    // in place.
    EXPECT_EQ(partner.last_status_key(), c.partner_status == 13 ? 0 : c.partner_status);
  }
}

TEST_F(EnemyPhaseTest, TheHandOverAfterThePartnersMove) {
  struct Case {
    const char* what;
    bool enemies_gone;
    int8_t control;
    int32_t state;
    int8_t control_after;
  };
  // Only a negative control diverts to state 6, and it is set back to 0 on the way. A positive one
  // goes to state 9 like 0 does and keeps its value. With no enemy left the control is not used at
  // all, so -1 remains.
  const Case cases[] = {{"the allies' action ends", false, 0, 9, 0},
                        {"a script cut the enemy phase short", false, -1, 6, 0},
                        {"no enemy left", true, -1, 26, -1},
                        {"a positive control", false, 3, 9, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    battle().flags1() |= BattleRecord::kSecondControllerInput;
    battle().flags2() = 0x10;
    battle().state_23_detour() = c.control;
    world().enemies_defeated = c.enemies_gone;
    call::btl_enter_state(rdram, 23);
    frame();
    EXPECT_EQ(data::battle_state(rdram), c.state);
    EXPECT_EQ(battle().state_23_detour(), c.control_after);
    EXPECT_EQ(battle().flags2() & 0x4u, 0x4u);
    // The flag 0x4 is set in every case, but 0x10 and the second controller's flag are cleared
    // only if the battle goes on; the victory case leaves both as they were.
    EXPECT_EQ((battle().flags2() & 0x10u) == 0, !c.enemies_gone);
    EXPECT_EQ((battle().flags1() & BattleRecord::kSecondControllerInput) == 0, !c.enemies_gone);
  }
}

}  // namespace
}  // namespace battle_state_enemy_phase_test
}  // namespace game::battle_testing
