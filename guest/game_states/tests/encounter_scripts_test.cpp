// The encounter script functions and the phases they lead to: talking to a passive
// enemy, a script battle, removing an enemy from its own script, restarting its main
// script, its variables, the defeat blink and the outcome that lets enemies stay.

#include "calls/battle_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/game_data.h"
#include "data/game_states.h"
#include "encounter_fixture.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_states/encounters.h"
#include "guest/testing/watched_function.h"
#include "script_interpreter/native.h"
#include "script_interpreter/suspension.h"

namespace game::encounter_testing {
namespace encounter_scripts_test {
namespace {

// Suspension is a bit in the script's state word, so it is read straight from the record without
// running a frame.
bool suspended(ScriptInstance script) { return (script.stateBits() & ScriptInstance::kSuspended) != 0; }

// Base of the script function tests. Each test writes bytecode that calls one native by its guest
// address, hands it to an enemy or to a room script, and lets the scheduler run it, so arguments
// and return codes pass through the interpreter as they do in a room. Two tests also call a native
// directly to see its return code.
class EncounterScriptsTest : public EncounterTest {
 protected:
  // A script that waits `frames` frames, then runs `then` and ends.
  template <class... W>
  addr_t after(int32_t frames, addr_t native, W... words) {
    // The long pause after the native keeps the script alive for the rest of the test. If the
    // script is gone a few frames later, the native ended it, not the end of its bytecode. Tests
    // that expect a caller to be stopped or replaced depend on this.
    return code()
        .op(op::PAUSE_FRAMES, frames)
        .op(op::CALL_NATIVE, ADDR(native), words...)
        .op(op::ASSIGN, testing::LW(15), 1)
        .op(op::PAUSE_FRAMES, 100000)
        .op(op::FINISH)
        .end()
        .start();
  }
};

TEST_F(EncounterScriptsTest, TalkingToAPassiveEnemyRunsItsTalkScriptAndGivesTheFieldBack) {
  // The talk script must end by itself, because its end is what lets the phase return to neutral.
  // Its pause of 3 frames fits well inside the 10 frames allowed below. The main script waits so
  // that the enemy keeps a running script throughout.
  EnemyKind kind;
  kind.flags |= kEnemyPassive;
  kind.main = waiting_script();
  kind.talk = code().op(op::PAUSE_FRAMES, 3).op(op::FINISH).end().start();
  // The passive enemy stands toward 240 degrees of the player, the way a player facing
  // left looks under a camera of yaw 0.
  set_up_room(group_list({{blueprints(settings_for(kind), {{-17.3f, 0, 10}}, 1), 1, 0x0101, 1}}));
  // The talk phase suspends group 0x1. The battle entry treats the same group differently: in the
  // encounters test a script of group 0x1 keeps running while one of group 0x10 is suspended.
  const ScriptInstance field_script = launch_script_in_group(rdram, waiting_script(), 5, 0, 0x1);
  const PlayerRecord player = player_record(rdram);
  // With the player at the origin the enemy is about 20 units away: x = 20 * sin(240) = -17.3 and
  // z = -20 * cos(240) = 10. The rotation of 0 used below faces it, and 200 does not.
  player.pos_x() = 0.0f;
  player.pos_y() = 0.0f;
  player.pos_z() = 0.0f;
  player.flags2() = 0;
  partner_action(rdram).partner_ability_active() = 0;
  player.collision_width() = 20;
  player.collision_height() = 30;
  player.sprite_rotation() = 0.0f;
  // A passive enemy gets script group 10, where the enemies of the encounters test, which lack the
  // flag, get 11.
  EXPECT_EQ(enemy(0, 0).script_group(), 10);

  // The target is chosen before the button counts: the call answers 0, yet it has already stored
  // the NPC in the player's record and raised the player flag.
  EXPECT_EQ(player_check_enemy_talk(rdram), 0) << "in reach, but no button";
  EXPECT_EQ(player.encounter_npc(), find_npc_by_id(rdram, 1).address());
  EXPECT_NE(player.flags() & 0x02000000u, 0u);
  // Turning away has to clear the stored NPC as well as answer 0, or the player would keep a
  // target that is no longer in front.
  player.sprite_rotation() = 200.0f;
  EXPECT_EQ(player_check_enemy_talk(rdram), 0);
  EXPECT_EQ(player.encounter_npc(), 0u) << "facing the other way";
  player.sprite_rotation() = 0.0f;
  player.buttons_pressed() = 0x8000;
  ASSERT_EQ(player_check_enemy_talk(rdram), 1);
  // Actions are blocked as soon as the check has answered 1, before any frame has run the talk
  // phase.
  EXPECT_EQ(encounter_blocks_actions(rdram), 1);

  frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseTalk);
  EXPECT_TRUE(suspended(field_script));
  EXPECT_EQ(enemy(0, 0).contact_kind(), kContactTalk);
  EXPECT_NE(enemy(0, 0).running(EnemySlot::Talk), 0u);
  EXPECT_EQ(player.action_state(), 12);
  // The loop is bounded so that a phase that never returns fails the expectation below instead of
  // hanging the test.
  for (int i = 0; i < 10 && data::encounter_phase(rdram) != kPhaseNeutral; ++i)
    frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseNeutral);
  EXPECT_FALSE(suspended(field_script));
  EXPECT_EQ(player.action_state(), 0);
  EXPECT_EQ(encounter_blocks_actions(rdram), 0);
}

// The flag kEnemyNeverFights ends a touched encounter without a battle in the encounters test.
// Here the battle is requested by a script, and start_battle must still be reached with the
// group's battle id.
TEST_F(EncounterScriptsTest, AScriptBattleFromTheSecondEnemyStartsEveryContactScriptAndABattle) {
  EnemyKind kind;
  kind.main = waiting_script();
  kind.contact = waiting_script();
  kind.flags |= kEnemyNeverFights;  // a script battle fights all the same
  const addr_t settings = settings_for(kind);
  const addr_t bp = blueprints(settings, {{0, 0, -300}, {40, 0, -300}, {80, 0, -300}}, 1);
  // Only the second blueprint gets its own settings record. It copies the shared kind and changes
  // the main script alone, so all three enemies still have the contact script that is checked
  // below.
  NpcBlueprintRecord(rdram, bp).at(1).settings() = settings_for([&] {
    EnemyKind own = kind;
    own.main = after(2, call::StartScriptBattle.address);
    return own;
  }());
  // The enemies stand at z -300, so the player is 800 units away and no touch can start the battle
  // before the script does.
  player_record(rdram).pos_z() = 500.0f;
  // The native starts the battle through the lookup at start_script_battle's address.
  guest::testing::watch<&start_script_battle>(call::start_script_battle.address);
  set_up_room(group_list({{bp, 3, 0x0307, 2}}));
  // The calling script pauses 2 frames before the native, so 4 frames are enough to see the phase
  // change.
  for (int i = 0; i < 4 && data::encounter_phase(rdram) == kPhaseNeutral; ++i)
    frame();
  const EncounterStatusRecord es = encounter_status(rdram);
  EXPECT_EQ(guest::testing::watched_calls<&start_script_battle>(), 1);
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseBattleEntry);
  // The enemy whose script made the call becomes the current one, here slot 1, not the first of
  // the encounter.
  EXPECT_EQ(es.current_enemy(), enemy(0, 1).address());
  EXPECT_EQ(es.no_skip(), 1);
  // The contact script starts for each enemy of the encounter, not just for the caller.
  for (int32_t k = 0; k < 3; ++k)
    EXPECT_NE(enemy(0, k).running(EnemySlot::Contact), 0u) << k;
  // In the encounters test the battle starts on the 41st frame after the contact, so 45 frames
  // cover the whole transition. The size is asserted first because the next line indexes the list.
  frames(45);
  ASSERT_EQ(calls_to(call::start_battle.address).size(), 1u);
  EXPECT_EQ(calls_to(call::start_battle.address)[0].arg(0), 0x0307);
}

TEST_F(EncounterScriptsTest, AnEnemyRemovingItselfEndsItsScriptAndIsMarkedDefeated) {
  EnemyKind kind;
  // The id -1 stands for the enemy that owns the calling script. Its NPC id is 7, so a search for
  // the literal number would not find it.
  kind.main = after(1, call::RemoveEnemyByNpcId.address, -1);
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -300}}, 7), 1, 0x0101, 1}}));
  frames(3);
  EXPECT_FALSE(enemy(0, 0));
  EXPECT_FALSE(find_npc_by_id_or_null(rdram, 7));
  // set_up_room uses room 4 by default, and the only enemy of the first encounter has bit 0 of
  // that room's row.
  EXPECT_NE(defeat_flag_test(rdram, 4, 0), 0u);
}

TEST_F(EncounterScriptsTest, ARemovalThatStopsTheCallingScriptAnswersThatItEnded) {
  EnemyKind kind;
  kind.main = waiting_script();
  kind.second = waiting_script();
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -300}}, 7), 1, 0x0101, 1}}));
  // The enemy's second script removes its own enemy by its id: the removal stops that
  // script, so the call must answer 255 (the record is gone), not 1.
  const ScriptInstance second(rdram, enemy(0, 0).running(EnemySlot::Second));
  // The native is called directly, not through CALL_NATIVE, so its argument list is built by hand:
  // one guest word holding the id 7, with the script's argument pointer set to it. This also
  // covers removal by explicit id, where the test above passes -1.
  const addr_t argument = alloc(4);
  guest::store<int32_t>(rdram, argument, 7);
  second.argPointer() = argument;
  EXPECT_EQ(call::RemoveEnemyByNpcId(rdram, second, 1), game::kScriptEnded);
  EXPECT_FALSE(enemy(0, 0));
}

TEST_F(EncounterScriptsTest, StartingItsOwnMainScriptReplacesTheCaller) {
  EnemyKind kind;
  const addr_t next = waiting_script();
  // The caller passes -1 for its own enemy and the address of the new script. Replacing the main
  // script stops the very script that is making the call.
  kind.main = after(1, call::StartEnemyMainScript.address, -1, ADDR(next));
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -300}}, 7), 1, 0x0101, 1}}));
  // The id is taken before the frames run, since the enemy's slot holds the new script's id
  // afterwards.
  const int32_t first_id = enemy(0, 0).id(EnemySlot::Main);
  frames(3);
  const EnemyRecord e = enemy(0, 0);
  EXPECT_NE(e.id(EnemySlot::Main), first_id);
  EXPECT_EQ(is_script_id_live(rdram, first_id), 0) << "the caller has ended";
  const ScriptInstance s(rdram, e.running(EnemySlot::Main));
  // The new script must start at the given bytecode and take over the ownership fields: the
  // enemy's record address and its NPC id. Natives that act on the script's own enemy need that
  // owner.
  EXPECT_EQ(s.firstCommand(), next);
  EXPECT_EQ(s.ownerActorId(), static_cast<int32_t>(e.address()));
  EXPECT_EQ(s.ownerNpcId(), 7);
  // The stored source moves to the new bytecode too, so the slot's source and its running script
  // agree.
  EXPECT_EQ(e.source(EnemySlot::Main), next);
}

TEST_F(EncounterScriptsTest, EnemyVariablesAndIndicesPastThem) {
  EnemyKind kind;
  // Index 3 is written with 77 and read back into local word 0. Index 16 is the first one past the
  // variables and -1 lies before them; neither may touch the record.
  kind.main = code()
                  .op(op::CALL_NATIVE, ADDR(call::SetOwnEnemyVar.address), 3, 77)
                  .op(op::CALL_NATIVE, ADDR(call::SetOwnEnemyVar.address), 16, 99)
                  .op(op::CALL_NATIVE, ADDR(call::GetOwnEnemyVar.address), 3, testing::LW(0))
                  .op(op::CALL_NATIVE, ADDR(call::GetOwnEnemyVar.address), -1, testing::LW(1))
                  .op(op::CALL_NATIVE, ADDR(call::ReadBattleOutcome.address), testing::LW(2))
                  .op(op::PAUSE_FRAMES, 100000)
                  .op(op::FINISH)
                  .end()
                  .start();
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -300}}, 7), 1, 0x0101, 1}}));
  frame();
  const EnemyRecord e = enemy(0, 0);
  const ScriptInstance s(rdram, e.running(EnemySlot::Main));
  EXPECT_EQ(e.vars(3), 77);
  EXPECT_EQ(s.localWords(0), 77);
  EXPECT_EQ(s.localWords(1), 0) << "an index past the variables reads 0";
  // The kind leaves ai_flags at 0, so a 99 that landed there would show.
  EXPECT_EQ(e.ai_flags(), 0u) << "and a write past them reaches nothing";

  // The flag mask is taken as written, the switch resolved.
  launch_script(rdram,
                code()
                    .op(op::ASSIGN, testing::LW(0), 1)
                    .op(op::CALL_NATIVE, ADDR(call::ChangeEncounterFlags.address), 0x6, testing::LW(0))
                    .op(op::CALL_NATIVE, ADDR(call::ChangeEncounterFlags.address), 0x2, 0)
                    .op(op::FINISH)
                    .end()
                    .start(),
                1, 0);
  // One pass runs the whole script. Local word 0 holds 1, so mask 0x6 sets both bits; then mask
  // 0x2 with switch 0 clears one of them, and 0x6 becomes 0x4.
  update_scripts_frame(rdram);
  EXPECT_EQ(encounter_status(rdram).flags(), 0x4u);
}

TEST_F(EncounterScriptsTest, TheDefeatBlinkShowsStarsThenSmokeAndDrops) {
  EnemyKind kind;
  // The native is called once by the script but takes many frames: the scheduler calls it again
  // each frame until it reports that it is done. The pause behind it keeps the script alive after
  // the blink.
  kind.main =
      code().op(op::CALL_NATIVE, ADDR(call::AnimateEnemyDefeat.address)).op(op::PAUSE_FRAMES, 100000).end().start();
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -300}}, 7), 1, 0x0101, 1}}));
  // The main script's first step, and the first call, come with the next frame.
  int stars_at = 0, smoke_at = 0;
  const NpcRecord npc = find_npc_by_id(rdram, 7);
  for (int call = 1; call <= 20; ++call) {
    // Clearing the records first means that the effects found after the frame belong to this call
    // alone.
    recorded_calls().clear();
    frame();
    for (const RecordedCall& c : effect_calls()) {
      // A later effect of the same kind overwrites the number, so the checks after the loop also
      // fail if stars or smoke appear again in a later call.
      stars_at = c.effect_id == 0x18 ? call : stars_at;
      smoke_at = c.effect_id == 0x01 ? call : smoke_at;
    }
    // The NPC is drawn on even calls only: hidden on call 1, drawn on call 2, hidden on call 3.
    // Call 20 is the exception among the even ones, because the last call leaves the NPC hidden.
    EXPECT_EQ((npc.flags() & kNpcNotDrawn) == 0, call % 2 == 0 && call < 20) << call;
  }
  EXPECT_EQ(stars_at, 6);
  EXPECT_EQ(smoke_at, 11);
  frames(2);
  EXPECT_NE(npc.flags() & kNpcNotDrawn, 0u) << "the blink ends hidden";
}

TEST_F(EncounterScriptsTest, OutcomeTwoLetsTheEnemiesStayAndBlink) {
  EnemyKind kind;
  kind.main = waiting_script();
  const addr_t settings = settings_for(kind);
  set_up_room(group_list({{blueprints(settings, {{0, 0, -100}, {40, 0, -100}}, 1), 2, 0x0102, 1}}));
  const NpcRecord target = find_npc_by_id(rdram, 1);
  // Ten units beside NPC 1 counts as a touch, which makes slot 0 the current enemy.
  player_record(rdram).pos_x() = target.pos().x() + 10.0f;
  player_record(rdram).pos_z() = target.pos().z();
  for (int i = 0; i < 60 && data::encounter_phase(rdram) != kPhasePostBattle; ++i)
    frame();
  ASSERT_EQ(data::encounter_phase(rdram), kPhasePostBattle);
  // The player is moved away before the battle ends, so that no new contact can follow when the
  // field resumes.
  player_record(rdram).pos_z() = 500.0f;
  // The outcome and the done mark are both in place before the next frame, which is the one that
  // acts on them.
  encounter_status(rdram).battle_outcome() = 2;
  set_encounter_battle_done(rdram, 1);
  for (int i = 0; i < 40 && data::encounter_phase(rdram) != kPhaseNeutral; ++i)
    frame();
  ASSERT_EQ(data::encounter_phase(rdram), kPhaseNeutral);
  EXPECT_TRUE(enemy(0, 0));
  EXPECT_TRUE(enemy(0, 1));
  // Both enemies get the countdown, although only the first was touched.
  EXPECT_GT(enemy(0, 0).suspend_countdown(), 30);
  EXPECT_GT(enemy(0, 1).suspend_countdown(), 30);
  EXPECT_EQ(defeat_flag_test(rdram, 4, 0), 0u);
  // The id is checked, not a running script, because the fixture makes the game's built-in scripts
  // end at once. The id still shows that one was launched.
  EXPECT_EQ(enemy(0, 0).id(EnemySlot::AfterBattle) != 0, true) << "the outcome-2 script ran for the current enemy";
  // While the countdown runs, no contact is tested.
  player_record(rdram).pos_x() = target.pos().x();
  player_record(rdram).pos_z() = target.pos().z();
  frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseNeutral);
}

}  // namespace
}  // namespace encounter_scripts_test
}  // namespace game::encounter_testing

namespace game::encounter_testing {
namespace encounter_scripts_test {
namespace {

// Splits a battle into its two halves. fight must come first: it leaves the phase at post-battle,
// waiting for a result, and frames_to_neutral then reports the outcome and counts the frames until
// the field is back.
class BattleEndingsTest : public EncounterScriptsTest {
 protected:
  // Two enemies; the player touches the first and the battle starts.
  void fight(const EnemyKind& kind) {
    set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -100}, {40, 0, -100}}, 1), 2, 0x0102, 1}}));
    const NpcRecord target = find_npc_by_id(rdram, 1);
    player_record(rdram).pos_x() = target.pos().x() + 10.0f;
    player_record(rdram).pos_z() = target.pos().z();
    // The battle request comes about 41 frames after the contact, so 60 leaves some room.
    for (int i = 0; i < 60 && data::encounter_phase(rdram) != kPhasePostBattle; ++i)
      frame();
    // ASSERT_EQ returns from the enclosing function, which therefore has to be void.
    // frames_to_neutral returns a count and holds no assertion.
    ASSERT_EQ(data::encounter_phase(rdram), kPhasePostBattle);
    player_record(rdram).pos_z() = 500.0f;
  }
  int frames_to_neutral(uint8_t outcome) {
    encounter_status(rdram).battle_outcome() = outcome;
    set_encounter_battle_done(rdram, 1);
    int n = 0;
    // The count stops at 80, so a stuck phase gives a number and not an endless loop.
    while (data::encounter_phase(rdram) != kPhaseNeutral && n < 80) {
      frame();
      ++n;
    }
    return n;
  }
};

TEST_F(BattleEndingsTest, AVictoryWithOwnAfterBattleScriptsWaitsThirtyFramesUnlessTheStickMoves) {
  EnemyKind kind;
  kind.main = waiting_script();
  // An after-battle script of the kind's own, short enough to end well within the 30-frame wait
  // that is measured here.
  kind.after_battle = code().op(op::PAUSE_FRAMES, 5).op(op::FINISH).end().start();
  fight(kind);
  const int with_wait = frames_to_neutral(0);
  EXPECT_EQ(player_record(rdram).anim_id(), 0x10002u);
  EXPECT_FALSE(enemy(0, 0));
  EXPECT_FALSE(enemy(0, 1));
  // The wait takes 30 frames and the rest of the ending at least 11, so no fewer than 41 in all.
  EXPECT_GE(with_wait, 30 + 11);

  // The same again with the stick pushed: the wait is cut short.
  reset_encounters_for_room(rdram);
  // Each room has 12 words of defeat bits, so room 4 owns words 48 to 59. The first fight set bits
  // there, and without clearing them the same enemies would stay away from the second one.
  for (int32_t room_row = 0; room_row < 12; ++room_row)
    encounter_status(rdram).defeat_words(4 * 12 + room_row) = 0;
  fight(kind);
  // The stick is pushed only while the ending runs and is released right after, so that it affects
  // nothing else.
  status.stick_x(0) = 40;
  const int cut = frames_to_neutral(0);
  status.stick_x(0) = 0;
  // If the first ending took 41 frames, this one must take fewer than 16, so nearly the whole wait
  // has to be gone.
  EXPECT_LT(cut, with_wait - 25);
}

TEST_F(BattleEndingsTest, OutcomeThreeKeepsTheEnemiesAndBlinksThem) {
  EnemyKind kind;
  kind.main = waiting_script();
  fight(kind);
  frames_to_neutral(3);
  EXPECT_TRUE(enemy(0, 0));
  EXPECT_TRUE(enemy(0, 1));
  // The grace time is 45 frames here, against 15 after the victory in the encounters test.
  EXPECT_EQ(int{encounter_status(rdram).grace_countdown()}, 45);
  EXPECT_GT(enemy(0, 1).suspend_countdown(), 40);
  EXPECT_EQ(defeat_flag_test(rdram, 4, 0), 0u);
}

TEST_F(BattleEndingsTest, TheFirstStrikeBannerSlidesInAndStops) {
  for (const addr_t a : {call::ui_box_render.address, call::msg_draw_immediate.address})
    recomp::overlays::replace_function(a, a == call::ui_box_render.address
                                              ? &record_call<call::ui_box_render.address, -1>
                                              : &record_call<call::msg_draw_immediate.address, -1>);
  // The replacement returns 100 in r2, the register that carries a MIPS function's integer result.
  // With a fixed text width the layout does not depend on message data.
  recomp::overlays::replace_function(call::msg_measure_width.address,
                                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = 100; });
  const EncounterStatusRecord es = encounter_status(rdram);
  // The phase is set by hand without a room, since only the drawing is tested.
  data::encounter_phase(rdram) = kPhaseBattleEntry;
  // While the fade is not visible, a draw call puts the banner back to its start at -200. The
  // slide below counts from there.
  es.fade_visible() = 0;
  draw_encounter_banner_layer(rdram);
  EXPECT_EQ(data::first_strike_banner_x(rdram), -200);
  es.fade_visible() = 1;
  es.first_strike() = 1;
  es.contact_kind() = kContactStomp;
  for (int i = 0; i < 6; ++i)
    draw_encounter_banner_layer(rdram);
  const auto boxes = calls_to(call::ui_box_render.address);
  ASSERT_EQ(boxes.size(), 6u);
  // Each draw moves the banner 40 before drawing it: -200 becomes -160 on the first call and 0 on
  // the fifth, where it stays. The drawn x is 98 plus that offset.
  const int expected_x[] = {98 - 160, 98 - 120, 98 - 80, 98 - 40, 98, 98};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(boxes[i].arg(1), 20);
    EXPECT_EQ(boxes[i].arg(2), expected_x[i]) << i;
    EXPECT_EQ(boxes[i].arg(3), 69);
  }
  const auto texts = calls_to(call::msg_draw_immediate.address);
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[5].arg(0), 0x1D00AC);
  // At rest the text sits 11 to the right of the box corner at (98, 69) and 6 below it.
  EXPECT_EQ(texts[5].arg(1), 109);
  EXPECT_EQ(texts[5].arg(2), 75);
  // Outside the pre-battle phase the layer draws nothing.
  data::encounter_phase(rdram) = kPhaseNeutral;
  // The six boxes drawn above would otherwise still be in the list and hide the result.
  recorded_calls().clear();
  draw_encounter_banner_layer(rdram);
  EXPECT_TRUE(calls_to(call::ui_box_render.address).empty());
}

}  // namespace
}  // namespace encounter_scripts_test
}  // namespace game::encounter_testing

namespace game::encounter_testing {
namespace encounter_scripts_test {
namespace {

TEST_F(EncounterScriptsTest, TheVisitorFadesInAndItsOrbsGrowAndEnd) {
  const NpcRecord visitor = make_npc();
  visitor.npc_id() = -10;
  visitor.pos().y() = 40.0f;
  guest::Global<double>{0x800985F0}(rdram) = 0.1;  // the first orb's growth step (game data)
  const ScriptInstance fade =
      launch_script(rdram, code().op(op::CALL_NATIVE, ADDR(0x8003F018)).op(op::FINISH).end().start(), 1, 0);
  int calls = 0;
  // The script is followed by its id, which stops being live when the script ends. The alpha grows
  // by 17 a call, and 15 * 17 = 255 is full opacity; the 16th pass only ends the script.
  while (is_script_id_live(rdram, fade.scriptId()) != 0 && calls < 30) {
    update_scripts_frame(rdram);
    ++calls;
  }
  EXPECT_EQ(calls, 15 + 1) << "15 calls of 17, then the script's end";
  EXPECT_EQ(visitor.base_alpha(), 255);

  const ScriptInstance orbs =
      launch_script(rdram, code().op(op::CALL_NATIVE, ADDR(0x8003F0C4)).op(op::FINISH).end().start(), 1, 0);
  // One pass creates both orbs and stores their addresses in two game words, which are read back
  // here.
  update_scripts_frame(rdram);
  const EffectObject first(rdram, guest::load<uint32_t>(rdram, 0x800A0BA8));
  const EffectObject second(rdram, guest::load<uint32_t>(rdram, 0x800A0BAC));
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  // The first orb starts 16 above the visitor: 40 + 16 = 56.
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, first.data() + 0x08), visitor.pos().y() + 16.0f);
  guest::store<float>(rdram, second.data() + 0x30, 0.00001f);  // the scale the effect starts with
  frames_of_scripts(5);
  EXPECT_TRUE(is_script_id_live(rdram, orbs.scriptId()) != 0) << "bobbing until told to grow";
  // Called directly with the waiting script as its context. It only raises the request; the growth
  // itself happens in the following scheduler passes.
  EXPECT_EQ(call::SetVisitorOrbsGrowing(rdram, orbs, 1), game::kScriptDoneGoOn);  // grow
  int grow = 0;
  while (is_script_id_live(rdram, orbs.scriptId()) != 0 && grow < 60) {
    update_scripts_frame(rdram);
    ++grow;
  }
  // 24 passes in all, well below the limit of 60, so a script that never ends cannot match by
  // chance.
  EXPECT_EQ(grow, 12 + 10 + 1 + 1) << "the delay, ten steps past 5.0, the finishing call, the script's end";
  EXPECT_NE(first.flags() & kEffectEndRequest, 0u);
  EXPECT_NE(second.flags() & kEffectEndRequest, 0u);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, first.data() + 0x30), 0.00001f);
}

}  // namespace
}  // namespace encounter_scripts_test
}  // namespace game::encounter_testing

namespace game::encounter_testing {
namespace encounter_scripts_test {
namespace {

TEST_F(EncounterScriptsTest, RemovingAWholeEncounterLeavesTheOthers) {
  EnemyKind kind;
  kind.main = waiting_script();
  const addr_t settings = settings_for(kind);
  // The argument 2 matches the NPC id of the second enemy in the first encounter. The first enemy,
  // id 1, has to go with it, while id 3 belongs to the other encounter and stays.
  const addr_t remover = code().op(op::CALL_NATIVE, ADDR(0x80044478), 2).op(op::FINISH).end().start();
  set_up_room(group_list({{blueprints(settings, {{0, 0, -300}, {40, 0, -300}}, 1), 2, 0x0101, 1},
                          {blueprints(settings, {{0, 0, 300}}, 3), 1, 0x0102, 1}}));
  launch_script(rdram, remover, 1, 0);  // a room script: no owner enemy
  frame();
  EXPECT_FALSE(enemy(0, 0));
  EXPECT_FALSE(enemy(0, 1));
  EXPECT_TRUE(enemy(1, 0));
  // Both enemies are marked in room 4's row, one bit for each slot.
  EXPECT_NE(defeat_flag_test(rdram, 4, 0), 0u);
  EXPECT_NE(defeat_flag_test(rdram, 4, 1), 0u);
}

TEST_F(EncounterScriptsTest, TheDefaultAfterBattleBehaviourReplacesTheCaller) {
  EnemyKind kind;
  kind.main = after(1, 0x8004462C);
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -300}}, 7), 1, 0x0101, 1}}));
  // The enemy's animation pointer leads into its blueprint, so taking off the field's offset gives
  // back the blueprint's address.
  const NpcBlueprintRecord bp(rdram, EnemyRecord(enemy(0, 0)).animations() - NpcBlueprintRecord::kAnimations);
  // Entry 6 of the animation list, 24 bytes in, gets a recognisable value. It must be written
  // before the frames run, because the NPC is expected to show it afterwards.
  guest::store<int32_t>(rdram, bp.address() + NpcBlueprintRecord::kAnimations + 4 * 6, 0x00050006);
  const int32_t main_id = enemy(0, 0).id(EnemySlot::Main);
  frames(3);
  // The main script still had its long pause ahead, so only the native can have ended it.
  EXPECT_EQ(is_script_id_live(rdram, main_id), 0);
  const ScriptInstance s(rdram, enemy(0, 0).running(EnemySlot::AfterBattle));
  ASSERT_TRUE(s);
  EXPECT_EQ(s.firstCommand(), data::kDefaultAfterBattleScript);
  EXPECT_EQ(s.ownerNpcId(), 7);
  EXPECT_EQ(find_npc_by_id(rdram, 7).animation(), 0x00050006u);
}

TEST_F(EncounterScriptsTest, SettingUpNoDataWaitsOnceAndLeavesThePhase) {
  // The set-up native is called with mode 1 and a null group list. The assignment behind it shows
  // when the script gets past the call.
  const ScriptInstance s = launch_script(
      rdram,
      code().op(op::CALL_NATIVE, ADDR(0x80044298), 1, 0).op(op::ASSIGN, testing::LW(0), 5).op(op::FINISH).end().start(),
      1, 0);
  update_scripts_frame(rdram);
  EXPECT_EQ(s.localWords(0), 0) << "the first call waits";
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseIdle);
  // The mode is stored even though there is no data, while the phase stays idle instead of going
  // on to neutral.
  EXPECT_EQ(encounter_status(rdram).setup_mode(), 1);
  // On the second pass the call lets the script go on, and the assignment runs in that same pass.
  update_scripts_frame(rdram);
  EXPECT_EQ(s.localWords(0), 5);
}

}  // namespace
}  // namespace encounter_scripts_test
}  // namespace game::encounter_testing
