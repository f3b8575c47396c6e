// The neutral phase's contact tests over a table of player actions, positions and
// abilities: which contact is found, who strikes first, and what blocks a contact.

#include <functional>

#include "calls/battle_core.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "encounter_fixture.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "player_data/abilities.h"

namespace game::encounter_testing {
namespace encounter_contact_test {
namespace {

// One row of the contact table: how the player acts and stands, what else is arranged, and the
// contact one frame must then find.
struct ContactCase {
  const char* what;
  int8_t action;
  // dx is subtracted from the enemy's x, while dy and dz are added to its y and z. A dx of -24
  // therefore puts the player 24 units on the enemy's +x side.
  float dx, dy, dz;  // the player's place from the enemy's feet
  // Runs last before the frame, once the room's enemy exists, so it can override any value the
  // loop has reset.
  std::function<void(guest::Rdram, EnemyRecord)> arrange;
  uint8_t kind;  // 0: no contact
  uint8_t first_strike;
  // Compared, like first_strike, only when a contact is expected; in the kContactNone rows both
  // zeros go unchecked.
  int8_t strike_kind;
};

class EncounterContactTest : public EncounterTest {
 protected:
  // Gives the player a badge of the ability's move (item 1).
  void grant_ability(uint8_t move) {
    // The item table is indexed by item number, so one record size in is item 1, and only its move
    // byte is changed.
    guest::store<uint8_t>(rdram, data::kItemTable + kItemRecordSize * 1 + kItemMoveId, move);
    // Slot 0 holds the item number, not the move. Writing 0 there takes the badge off again,
    // although item 1 keeps its move.
    player_stats(rdram).equipped_badges(0) = 1;
  }
};

// Each row rebuilds the same one-enemy room, places the player beside the enemy and runs a single
// frame, so the contact has to be found in that frame.
TEST_F(EncounterContactTest, ContactsByActionPlaceAndAbility) {
  EnemyKind kind;
  kind.main = waiting_script();
  kind.contact = waiting_script();
  const addr_t settings = settings_for(kind);
  const auto nothing = [](guest::Rdram, EnemyRecord) {};
  // Neighbouring rows differ in one respect where they can: a touch at 10 units and none at 27
  // bracket the reach, and actions 8 and 3 from the same spot give a stomp and a touch.
  const ContactCase cases[] = {
      {"a touch", 0, 10, 0, 0, nothing, kContactTouch, 0, 0},
      {"a touch of a fixed-centre enemy gives it the first strike", 0, 10, 0, 0,
       [](guest::Rdram, EnemyRecord e) { e.fixed_centre_on() = 1; }, kContactTouch, 2, 0},
      {"too far to touch", 0, 27, 0, 0, nothing, kContactNone, 0, 0},
      {"an enemy that cannot be touched", 0, 10, 0, 0, [](guest::Rdram, EnemyRecord e) { e.flags() |= kEnemyNoTouch; },
       kContactNone, 0, 0},
      {"a stomp from above", 8, 5, 10, 0, nothing, kContactStomp, 1, 0},
      {"a spin stomp", 15, 5, 10, 0, nothing, kContactStomp, 1, 2},
      {"action 3 never stomps and touches instead", 3, 5, 10, 0, nothing, kContactTouch, 0, 0},
      {"a stomp without boots is a touch", 8, 5, 10, 0,
       [](guest::Rdram rdram, EnemyRecord) { player_stats(rdram).boots_level() = -1; }, kContactTouch, 0, 0},
      {"a jump too far is not touched either", 8, 27, 10, 0, nothing, kContactNone, 0, 0},
      {"a hammer blow ahead", 18, -24, 0, 0, nothing, kContactHammer, 1, 2},
      {"a hammer blow behind falls through to the touch", 18, 20, 0, 0, nothing, kContactTouch, 0, 0},
      {"the grace countdown blocks contacts", 0, 10, 0, 0,
       [](guest::Rdram rdram, EnemyRecord) { encounter_status(rdram).grace_countdown() = 3; }, kContactNone, 0, 0},
      {"so does the contact freeze", 0, 10, 0, 0,
       [](guest::Rdram rdram, EnemyRecord) { data::game_flags(rdram) |= kFlagContactFreeze; }, kContactNone, 0, 0},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The enemy's NPC from the row before has to go, since the lookups below find the new one by
    // the same id 1. The first row may have none to delete.
    for (const int32_t id : {1})
      if (const NpcRecord old = find_npc_by_id_or_null(rdram, id))
        delete_npc(rdram, old);
    reset_encounters_for_room(rdram);
    // Undoes the contact-freeze row, whose flag would otherwise block the contacts of any row
    // after it.
    data::game_flags(rdram) = 0;
    // The row without boots leaves -1 here, which would turn later stomps into touches.
    player_stats(rdram).boots_level() = 0;
    player_stats(rdram).hammer_level() = 2;
    const PlayerRecord player = player_record(rdram);
    // Keeps the player 800 units in z from the enemy's place at -300 while the room is set up, so
    // no contact can begin before the row places the player.
    player.pos_z() = 500.0f;
    player.flags() = 0;
    player.action_state() = 0;
    set_up_room(group_list({{blueprints(settings, {{0, 0, -300}}, 1), 1, 0x0101, 1}}));
    const NpcRecord npc = find_npc_by_id(rdram, 1);
    // The player faces -x (sprite yaw below 180 under a camera of yaw 0): the hammer
    // reaches 24 units that way.
    player.sprite_rotation() = 0.0f;
    // Placed from the NPC's position as it stands after the set-up, not from the blueprint's
    // numbers.
    player.pos_x() = npc.pos().x() - c.dx;
    player.pos_y() = npc.pos().y() + c.dy;
    player.pos_z() = npc.pos().z() + c.dz;
    player.action_state() = c.action;
    // Both rows with action 18 get this flag, so only the player's side of the enemy separates the
    // hammer blow from the touch.
    if (c.action == 18)
      player.flags() |= 0x1000000;
    // Touch rows expect 0, so a 2 from a spin stomp or hammer row must not still be here.
    encounter_status(rdram).strike_kind() = 0;
    c.arrange(rdram, enemy(0, 0));
    frame();
    const EncounterStatusRecord es = encounter_status(rdram);
    EXPECT_EQ(int{es.contact_kind()}, int{c.kind});
    EXPECT_EQ(data::encounter_phase(rdram), c.kind == kContactNone ? kPhaseNeutral : kPhaseBattleEntry);
    if (c.kind != kContactNone) {
      EXPECT_EQ(int{es.first_strike()}, int{c.first_strike});
      EXPECT_EQ(int{es.strike_kind()}, int{c.strike_kind});
      EXPECT_EQ(es.current_enemy(), enemy(0, 0).address());
    }
  }
}

// A countdown of 3 blocks two frames, not three: the frame that uses it up already tests contacts.
TEST_F(EncounterContactTest, TheGraceCountdownLetsTheThirdFrameTouch) {
  EnemyKind kind;
  kind.main = waiting_script();
  player_record(rdram).pos_z() = 500.0f;
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -300}}, 1), 1, 0x0101, 1}}));
  const NpcRecord npc = find_npc_by_id(rdram, 1);
  player_record(rdram).pos_x() = npc.pos().x() + 10.0f;
  player_record(rdram).pos_z() = npc.pos().z();
  // Written after the set-up and just before the counted frames, so they start from exactly 3.
  encounter_status(rdram).grace_countdown() = 3;
  frame();
  frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseNeutral);
  frame();
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseBattleEntry);
}

// Follows each contact through battle entry to the post-battle phase, and tells a fought battle
// from a skipped one by whether start_battle was called.
TEST_F(EncounterContactTest, AbilitiesSettleContactsWithWeakerEnemies) {
  EnemyKind kind;
  kind.main = waiting_script();
  // The abilities that spare a battle compare this with the player's level, and equal counts as
  // weaker: level 5 skips the battle under ability 42, level 4 does not.
  kind.level = 5;
  const addr_t settings = settings_for(kind);
  struct Case {
    const char* what;
    uint8_t move;  // the badge's move, 0 for none
    bool ability_touch_on;
    // The player's level, not the enemy's.
    int8_t level;
    bool no_skip;
    uint8_t kind;
    bool battle;
  };
  const Case cases[] = {
      {"no badge: a battle", 0, false, 9, false, kContactTouch, true},
      {"ability 45 and the ability touch beat any enemy", 0x6B, true, 1, false, kContactAbilityTouch, true},
      {"ability 42 spares a weaker enemy's battle", 0x50, false, 5, false, kContactTouch, false},
      {"but not a stronger one's", 0x50, false, 4, false, kContactTouch, true},
      {"and never with the no-skip flag", 0x50, false, 9, true, kContactTouch, true},
      {"ability 40 beats a weaker enemy by the ability touch", 0x6A, true, 5, false, kContactAbilityTouch, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (const NpcRecord old = find_npc_by_id_or_null(rdram, 1))
      delete_npc(rdram, old);
    reset_encounters_for_room(rdram);
    // The recorded calls pile up across rows; without this, a row that expects no start_battle
    // would count an earlier row's.
    recorded_calls().clear();
    player_stats(rdram).equipped_badges(0) = 0;
    if (c.move != 0)
      grant_ability(c.move);
    player_stats(rdram).level() = c.level;
    const PlayerRecord player = player_record(rdram);
    player.flags() = 0;
    // Replaces the whole word, so the ability touch of one row does not last into the next.
    player.flags2() = c.ability_touch_on ? 0x10000 : 0;
    player.action_state() = 0;
    player.pos_z() = 500.0f;
    set_up_room(group_list({{blueprints(settings, {{0, 0, -300}}, 1), 1, 0x0101, 1}}));
    const NpcRecord npc = find_npc_by_id(rdram, 1);
    player.pos_x() = npc.pos().x() + 10.0f;
    player.pos_z() = npc.pos().z();
    frame();
    EXPECT_EQ(encounter_status(rdram).contact_kind(), c.kind);
    // Set after the contact frame and still enough to force the battle: the choice to skip is made
    // during battle entry, not when the contact is found.
    if (c.no_skip)
      encounter_status(rdram).no_skip() = 1;
    // The limit of 60 frames makes a battle entry that never ends fail the phase check below
    // instead of hanging the test.
    for (int i = 0; i < 60 && data::encounter_phase(rdram) == kPhaseBattleEntry; ++i)
      frame();
    // Fought and skipped battles both end in this phase, so the phase alone cannot tell them
    // apart.
    EXPECT_EQ(data::encounter_phase(rdram), kPhasePostBattle);
    EXPECT_EQ(calls_to(call::start_battle.address).size(), c.battle ? 1u : 0u);
    if (!c.battle) {
      EXPECT_EQ(encounter_status(rdram).battle_outcome(), 0);
      EXPECT_EQ(data::battle_skipped_flag(rdram), 1u);
    }
  }
}

}  // namespace
}  // namespace encounter_contact_test
}  // namespace game::encounter_testing

namespace game::encounter_testing {
namespace encounter_contact_test {
namespace {

// The countdown drops before its parity is read: 4 becomes 3, which is odd and hides the enemy,
// then 2, which is even and shows it and lets it be touched.
TEST_F(EncounterContactTest, TheSuspendCountdownHidesTheEnemyOnOddFramesAndHoldsItsScripts) {
  EnemyKind kind;
  kind.main = waiting_script();
  player_record(rdram).pos_z() = 500.0f;
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, -300}}, 1), 1, 0x0101, 1}}));
  const EnemyRecord e = enemy(0, 0);
  const NpcRecord npc = find_npc_by_id(rdram, 1);
  const ScriptInstance main_script(rdram, e.running(EnemySlot::Main));
  e.suspend_countdown() = 4;
  // The player stands in touching distance all along: only the even frames test it.
  player_record(rdram).pos_x() = npc.pos().x() + 10.0f;
  player_record(rdram).pos_z() = npc.pos().z();
  frame();
  EXPECT_EQ(int{e.suspend_countdown()}, 3);
  EXPECT_NE(e.flags() & kEnemyInactive, 0u);
  EXPECT_NE(npc.flags() & kNpcDisabled, 0u);
  EXPECT_NE(main_script.stateBits() & ScriptInstance::kHeld, 0);
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseNeutral) << "not tested while hidden";
  frame();
  EXPECT_EQ(e.flags() & kEnemyInactive, 0u);
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseBattleEntry) << "tested on the even frame";
}

TEST_F(EncounterContactTest, APassiveEnemyFacesThePlayerWhoIsAboutToTalkAndTurnsBack) {
  EnemyKind kind;
  // Added to the kind's default flags, which stay as they are.
  kind.flags |= kEnemyPassive;
  kind.main = waiting_script();
  player_record(rdram).pos_z() = 500.0f;
  set_up_room(group_list({{blueprints(settings_for(kind), {{0, 0, 0}}, 1), 1, 0x0101, 1}}));
  const EnemyRecord e = enemy(0, 0);
  const NpcRecord npc = find_npc_by_id(rdram, 1);
  // Differs from the 180 that faces the player, so the turn shows.
  npc.yaw() = 90.0f;
  player_record(rdram).pos_x() = npc.pos().x();
  // 20 units is a distance at which the contact table still finds a touch, which gives the last
  // check its meaning.
  player_record(rdram).pos_z() = npc.pos().z() + 20.0f;
  player_record(rdram).encounter_npc() = npc.address();
  frame();
  EXPECT_FLOAT_EQ(npc.yaw(), 180.0f) << "toward +z, where the player stands";
  // The yaw from before the turn is saved as a whole number.
  EXPECT_EQ(e.saved_yaw(), 90);
  EXPECT_NE(ScriptInstance(rdram, e.running(EnemySlot::Main)).stateBits() & ScriptInstance::kHeld, 0);
  // This second frame saves the yaw again, by now 180, so the release below restores 180 and not
  // the first 90.
  frame();
  // Clearing the NPC ends the talk: the next frame restores the yaw, marks none as saved and lets
  // the held script go on.
  player_record(rdram).encounter_npc() = 0;
  frame();
  EXPECT_FLOAT_EQ(npc.yaw(), 180.0f) << "the yaw of the frame before: the facing it had last";
  EXPECT_EQ(e.saved_yaw(), kNoSavedYaw);
  EXPECT_EQ(ScriptInstance(rdram, e.running(EnemySlot::Main)).stateBits() & ScriptInstance::kHeld, 0);
  EXPECT_EQ(data::encounter_phase(rdram), kPhaseNeutral) << "a passive enemy is never touched";
}

}  // namespace
}  // namespace encounter_contact_test
}  // namespace game::encounter_testing
