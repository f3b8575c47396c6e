// An encounter from its room's data through the set-up, a contact in the field, the
// battle request and the battle's end back to the neutral phase; the defeat flags and
// the room history; the bounds on what a room's data can name.

#include "calls/battle_core.h"
#include "encounter_fixture.h"
#include "game_data/battle_launch.h"
#include "game_data/player_record.h"
#include "script_interpreter/suspension.h"

namespace game::encounter_testing {
namespace encounters_test {
namespace {

// Reads the suspended bit of the script's state word.
bool suspended(ScriptInstance script) { return (script.stateBits() & ScriptInstance::kSuspended) != 0; }

// Checks the link from both sides: the enemy's slot must name the script's record and id, and the
// script must name the enemy's record address and NPC id. The assertion comes first because the
// later checks read through the script's address.
void expect_enemy_script(EnemyRecord enemy, EnemySlot slot, addr_t source, uint8_t group) {
  const ScriptInstance script(enemy.rdram(), enemy.running(slot));
  ASSERT_TRUE(script) << "slot " << static_cast<int>(slot);
  EXPECT_EQ(script.firstCommand(), source);
  EXPECT_EQ(script.runPriority(), kEnemyScriptPriority);
  EXPECT_EQ(script.ownerActorId(), static_cast<int32_t>(enemy.address()));
  EXPECT_EQ(script.ownerNpcId(), enemy.npc_id());
  EXPECT_EQ(script.groupMask(), group);
  EXPECT_EQ(enemy.id(slot), script.scriptId());
}

// Follows one encounter through its whole life: set-up, contact, transition, battle, victory and a
// second set-up of the same room. The steps build on each other, so a change in an early phase can
// show up as a failure much further down.
TEST_F(EncounterTest, ARoomsEnemiesMeetThePlayerFightAndStayDefeated) {
  EnemyKind kind;
  kind.main = waiting_script();
  kind.contact = waiting_script();
  const addr_t settings = settings_for(kind);
  // Two encounters, so that each later step can check that the one the player did not touch is
  // left alone.
  const addr_t groups = group_list({{blueprints(settings, {{0, 0, -100}, {40, 0, -100}}, 1), 2, 0x0102, 3},
                                    {blueprints(settings, {{0, 0, 200}}, 3), 1, 0x0105, 0}});
  // A room script of group 0x10 and one of group 0x1.
  const ScriptInstance room_script = launch_script_in_group(rdram, waiting_script(), 5, 0, 0x10);
  const ScriptInstance talk_group_script = launch_script_in_group(rdram, waiting_script(), 5, 0, 0x1);
  // The nearest enemy stands at z 200, 300 units away, so the set-up can finish without a contact.
  player_record(rdram).pos_z() = 500.0f;

  set_up_room(groups);
  const EncounterStatusRecord es = encounter_status(rdram);
  EXPECT_EQ(es.encounter_count(), 2);
  EXPECT_EQ(es.room_index(), 4);
  EXPECT_EQ(es.encounter_at(0).defeat_base(), 0);
  // The defeat bits of a room run on from one encounter to the next: the first has 2 enemies and
  // uses bits 0 and 1, so the second starts at bit 2.
  EXPECT_EQ(es.encounter_at(1).defeat_base(), 2);
  // The list counts stages from 1 and the record from 0: 3 is stored as 2, and 0 becomes -1.
  EXPECT_EQ(es.encounter_at(0).stage(), 2);
  EXPECT_EQ(es.encounter_at(1).stage(), -1);
  // Each triple is encounter, slot and the NPC id expected there.
  for (const auto& [e, k, id] : {std::tuple{0, 0, 1}, {0, 1, 2}, {1, 0, 3}}) {
    const EnemyRecord en = enemy(e, k);
    ASSERT_TRUE(en);
    EXPECT_EQ(en.npc_id(), id);
    EXPECT_EQ(en.encounter_index(), e);
    EXPECT_EQ(en.script_group(), 11);
    EXPECT_EQ(en.main_value(), 100);
    expect_enemy_script(en, EnemySlot::Main, kind.main, 11);
    const NpcRecord npc = find_npc_by_id(rdram, id);
    EXPECT_EQ(npc.collision_height(), 20);
    EXPECT_EQ(npc.collision_diameter(), 24);
    EXPECT_EQ(npc.shadow_scale(), 1.0f);
    EXPECT_NE(npc.flags() & kNpcNoPush, 0u);
  }
  EXPECT_FALSE(suspended(room_script));

  // The player walks into the second enemy of the first encounter.
  const NpcRecord target = find_npc_by_id(rdram, 2);
  player_record(rdram).pos_x() = target.pos().x() + 10.0f;
  player_record(rdram).pos_z() = target.pos().z();
  frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseBattleEntry);
  EXPECT_EQ(es.contact_kind(), kContactTouch);
  EXPECT_EQ(es.current_enemy(), enemy(0, 1).address());
  EXPECT_EQ(es.current_encounter(), es.encounter(0));
  EXPECT_EQ(es.first_strike(), 0);
  // The player touched slot 1 only, yet both enemies of that encounter react; the other encounter
  // starts no contact script.
  for (int32_t k = 0; k < 2; ++k) {
    expect_enemy_script(enemy(0, k), EnemySlot::Contact, kind.contact, 11);
    EXPECT_EQ(enemy(0, k).contact_kind(), kContactTouch);
  }
  EXPECT_EQ(enemy(1, 0).running(EnemySlot::Contact), 0u);
  EXPECT_NE(player_record(rdram).flags() & 0x2000u, 0u) << "the player is locked";

  // The transition closes over 30 drawn frames; the battle starts 10 updates later.
  int battle_frame = -1;
  // Frame 1 shows what the battle entry suspends: the script of group 0x10 and the main script of
  // the untouched enemy, but not the script of group 0x1.
  for (int i = 1; i <= 60 && battle_frame < 0; ++i) {
    frame();
    if (i == 1) {
      EXPECT_TRUE(suspended(room_script));
      EXPECT_FALSE(suspended(talk_group_script));
      EXPECT_TRUE(suspended(ScriptInstance(rdram, enemy(1, 0).running(EnemySlot::Main))));
    }
    if (!calls_to(call::start_battle.address).empty())
      battle_frame = i;
  }
  // 30 drawn frames and 10 updates pass first, so the request falls on the next frame, the 41st.
  EXPECT_EQ(battle_frame, 41);
  ASSERT_EQ(calls_to(call::start_battle.address).size(), 1u);
  EXPECT_EQ(calls_to(call::start_battle.address)[0].arg(0), 0x0102);
  EXPECT_EQ(data::current_battle_stage(rdram), 2);
  EXPECT_EQ(data::encounter_phase(rdram), kPhasePostBattle);
  EXPECT_EQ(es.battle_done(), 0);
  EXPECT_EQ(es.battle_started(), 1);
  EXPECT_EQ(enemy(0, 0).running(EnemySlot::Contact), 0u) << "the contact scripts end with the battle start";

  // While the battle runs the phase waits; then the battle reports a victory.
  frames(5);
  EXPECT_EQ(data::encounter_phase(rdram), kPhasePostBattle);
  // The substate still being 0 shows that the phase has not begun its ending before the battle is
  // reported as done.
  EXPECT_EQ(data::encounter_phase_substate(rdram), 0u);
  es.battle_outcome() = 0;
  set_encounter_battle_done(rdram, 1);
  for (int i = 0; i < 40 && data::encounter_phase(rdram) != kPhaseNeutral; ++i)
    frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseNeutral);
  EXPECT_FALSE(suspended(room_script));
  EXPECT_EQ(es.grace_countdown(), 15);
  EXPECT_EQ(player_record(rdram).flags() & 0x2000u, 0u) << "the player is free again";
  EXPECT_FALSE(enemy(0, 0));
  EXPECT_FALSE(enemy(0, 1));
  EXPECT_TRUE(enemy(1, 0));
  EXPECT_FALSE(find_npc_by_id_or_null(rdram, 1));
  EXPECT_FALSE(find_npc_by_id_or_null(rdram, 2));
  // Bits 0 and 1 belong to the beaten encounter. Bit 2 is the enemy of the second one, which was
  // not fought.
  EXPECT_NE(defeat_flag_test(rdram, 4, 0), 0u);
  EXPECT_NE(defeat_flag_test(rdram, 4, 1), 0u);
  EXPECT_EQ(defeat_flag_test(rdram, 4, 2), 0u);
  EXPECT_FALSE(suspended(ScriptInstance(rdram, enemy(1, 0).running(EnemySlot::Main))));

  // The room set up again: the beaten enemies stay away.
  frame();
  reset_encounters_for_room(rdram);
  // NPC 3 outlived the battle and the reset of the encounters. It is deleted by hand so that the
  // second set-up does not create another NPC with the same id; NPCs 1 and 2 are already gone.
  for (int32_t id : {3})
    delete_npc(rdram, find_npc_by_id(rdram, id));
  set_up_room(groups);
  EXPECT_FALSE(enemy(0, 0));
  EXPECT_FALSE(enemy(0, 1));
  EXPECT_TRUE(enemy(1, 0));
}

// Traces the short ending frame by frame: contact on the first frame, a battle entry without a
// fade on the second, outcome 4 and the post-battle phase on the third, neutral on the fourth.
TEST_F(EncounterTest, AnEnemyKindThatNeverFightsEndsWithOutcomeFourOnTheNextFrame) {
  EnemyKind kind;
  kind.main = waiting_script();
  kind.flags |= kEnemyNeverFights;
  // The enemy stands at the origin and the test does not move the player, so the contact comes on
  // the first frame after the set-up.
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, 0}}, 1), 1, 0x0201, 1}}));
  frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseBattleEntry);
  frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseBattleEntry);
  EXPECT_EQ(encounter_status(rdram).fade_visible(), 0) << "no transition";
  frame();
  EXPECT_EQ(encounter_status(rdram).battle_outcome(), 4);
  EXPECT_EQ(encounter_status(rdram).battle_done(), 1);
  EXPECT_EQ(data::encounter_phase(rdram), kPhasePostBattle);
  frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseNeutral);
  EXPECT_TRUE(calls_to(call::start_battle.address).empty());
  EXPECT_TRUE(enemy(0, 0)) << "it stays in the room";
}

TEST_F(EncounterTest, DefeatBitsAndTheRoomHistory) {
  defeat_flag_set(rdram, 0, 0);
  EXPECT_EQ(encounter_status(rdram).defeat_words(0), 1u);
  // A row has 12 words of 32 bits. Bit 33 of room 2 is therefore bit 1 of word 2 * 12 + 1 = 25,
  // which then reads 2.
  defeat_flag_set(rdram, 2, 33);
  EXPECT_EQ(encounter_status(rdram).defeat_words(2 * 12 + 1), 2u);
  EXPECT_NE(defeat_flag_test(rdram, 2, 33), 0u);
  // A row or a bit past the table names nothing: no word beyond the rows changes.
  const uint16_t history = static_cast<uint16_t>(encounter_status(rdram).history_older());
  // There are 60 rows of 384 bits. Row 60, bit 384 of row 59 and row -1 are the nearest places
  // outside, and each of them has to be ignored, not carried into a neighbouring word.
  defeat_flag_set(rdram, 60, 0);
  defeat_flag_set(rdram, 59, 384);
  defeat_flag_set(rdram, -1, 5);
  EXPECT_EQ(defeat_flag_test(rdram, 59, 384), 0u);
  EXPECT_EQ(static_cast<uint16_t>(encounter_status(rdram).history_older()), history);
  EXPECT_EQ(guest::load<uint32_t>(rdram, encounter_status(rdram).address() + EncounterStatusRecord::kSize), 0u);

  // History (5, 7): room 7 keeps its row, room 9 clears its own, then room 5 is cleared.
  const EncounterStatusRecord es = encounter_status(rdram);
  es.history_older() = 5;
  es.history_newer() = 7;
  for (int32_t room : {5, 7, 9})
    defeat_flag_set(rdram, room, 3);
  // A list without groups still runs the whole set-up, so the history can be tested without any
  // enemies.
  const addr_t empty = group_list({});
  // Each set-up moves the newer room to the older place and puts the current room in the newer
  // one: (5, 7) becomes (7, 7), then (7, 9), then (9, 5). Room 5 dropped out at the first step, so
  // its row is cleared when it comes back.
  for (const auto& [room, older, newer, kept] : {std::tuple{7, 7, 7, true}, {9, 7, 9, false}, {5, 9, 5, false}}) {
    set_up_room(empty, room);
    EXPECT_EQ(es.history_older(), older);
    EXPECT_EQ(es.history_newer(), newer);
    EXPECT_EQ(defeat_flag_test(rdram, room, 3) != 0, kept) << room;
  }
}

TEST_F(EncounterTest, TheSetUpNeverReadsPastTheRecordsWhateverTheCountsSay) {
  EnemyKind kind;
  kind.main = waiting_script();
  const addr_t settings = settings_for(kind);
  // A group of 20 (the records hold 16) and a list of 30 groups (they hold 24).
  const addr_t many = alloc(NpcBlueprintRecord::kSize * 20);
  // These NPC ids run from 10 to 29 and those of the other groups from 41 to 69, so no two enemies
  // share one.
  for (int32_t i = 0; i < 20; ++i) {
    NpcBlueprintRecord(rdram, many).at(i).id() = 10 + i;
    NpcBlueprintRecord(rdram, many).at(i).settings() = settings;
  }
  // One entry more than the 30 groups, left unwritten as the end of the list.
  const addr_t list = alloc(EncounterGroupEntry::kSize * 31);
  for (int32_t g = 0; g < 30; ++g) {
    const EncounterGroupEntry e = EncounterGroupEntry(rdram, list).at(g);
    e.count() = g == 0 ? 20 : 1;
    e.blueprints() = g == 0 ? many : blueprints(settings, {{0, 0, 0}}, 40 + g);
  }
  // This word lies directly behind the encounter pointers, so a 25th pointer would overwrite it.
  // It is saved before the set-up for comparison.
  const uint32_t after = guest::load<uint32_t>(rdram, encounter_status(rdram).address() + 0x88);
  set_up_room(list);
  EXPECT_EQ(encounter_status(rdram).encounter_count(), kRoomEncounters);
  EXPECT_EQ(encounter_status(rdram).encounter_at(0).count(), kEncounterSlots);
  // The second encounter's defeat bits start at 16, the number of enemies kept, not at the 20 the
  // list asked for.
  EXPECT_EQ(encounter_status(rdram).encounter_at(1).defeat_base(), kEncounterSlots);
  EXPECT_EQ(guest::load<uint32_t>(rdram, encounter_status(rdram).address() + 0x88), after)
      << "the current-encounter word past the 24 pointers is untouched";
}

}  // namespace
}  // namespace encounters_test
}  // namespace game::encounter_testing

namespace game::encounter_testing {
namespace encounters_test {
namespace {

TEST_F(EncounterTest, AMissingEnemyStopsTheThreadWithOneLineAndTheOtherLookupAnswersNull) {
  EnemyKind kind;
  kind.main = waiting_script();
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -300}, {40, 0, -300}}, 5), 2, 0x0101, 1}}));
  // The ids start at 5, so id 6 is the enemy in slot 1.
  EXPECT_EQ(find_enemy_by_npc_id(rdram, 6).address(), enemy(0, 1).address());
  EXPECT_FALSE(find_enemy_by_npc_id_or_null(rdram, 9));
  remove_enemy(rdram, enemy(0, 0));
  EXPECT_FALSE(find_enemy_by_npc_id_or_null(rdram, 5)) << "a removed enemy's slot is passed over";
  // Since the count does not shrink, a loop over an encounter's slots has to expect empty ones
  // among them.
  EXPECT_EQ(encounter_status(rdram).encounter_at(0).count(), 2) << "the count stays";
  // The strict lookup does not return when nothing matches: it stops the guest thread with a
  // message that names the id. Callers that can meet a missing enemy need the _or_null form.
  expect_stops_with(
      ctx, [&] { find_enemy_by_npc_id(rdram, 9); }, "no enemy has NPC id 9");
}

}  // namespace
}  // namespace encounters_test
}  // namespace game::encounter_testing
