#pragma once

// The encounter system's records. A room's enemies and talkable characters are grouped
// into encounters (the enemies that fight one battle together); the one
// EncounterStatusRecord holds every encounter of the current room, each EncounterRecord
// its enemies, each EnemyRecord one enemy, whose NpcRecord walks the room. They are built
// from the room's data (EncounterGroupEntry, NpcBlueprintRecord, EnemySettingsRecord);
// room code, enemy scripts and the battle read the fields by offset, so every offset
// stays where the game has it.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

// EnemyRecord::flags.
inline constexpr uint32_t kEnemyPassive = 0x00000001;            // talks, never fights
inline constexpr uint32_t kEnemyNotMarkedDefeated = 0x00000004;  // when removed; kept by the victory removal
inline constexpr uint32_t kEnemyOnlyWhenCurrent = 0x00000008;    // in its encounter only as the current enemy
inline constexpr uint32_t kEnemyNeverDefeated = 0x00000010;
inline constexpr uint32_t kEnemyDisabled = 0x00000020;  // skipped by every loop over the enemies
inline constexpr uint32_t kEnemyFightsAlone = 0x00000040;
inline constexpr uint32_t kEnemyOnPlayerSprite = 0x00020000;
inline constexpr uint32_t kEnemyNoBlinkNoCoins = 0x00040000;
inline constexpr uint32_t kEnemyScriptsRunSuspended = 0x00080000;
inline constexpr uint32_t kEnemyNeverFights = 0x00100000;
inline constexpr uint32_t kEnemyNeverCulled = 0x00200000;
inline constexpr uint32_t kEnemyKeepsYaw = 0x00400000;
inline constexpr uint32_t kEnemyNoPickupDrops = 0x00800000;  // no hearts, flowers or coins
inline constexpr uint32_t kEnemyNoTouch = 0x01000000;
inline constexpr uint32_t kEnemyNoStomp = 0x02000000;
inline constexpr uint32_t kEnemyNoHammer = 0x04000000;
inline constexpr uint32_t kEnemyNoTalk = 0x08000000;
inline constexpr uint32_t kEnemyNoPartnerContact = 0x10000000;
inline constexpr uint32_t kEnemyNoAbilityTouch = 0x20000000;
inline constexpr uint32_t kEnemyStartsPursuing = 0x40000000;
inline constexpr uint32_t kEnemyInactive = 0x80000000;  // mirrored in the NPC's kNpcDisabled

// EnemyRecord::ai_flags.
inline constexpr uint32_t kEnemyAiOutcome2Script = 0x01;
inline constexpr uint32_t kEnemyAiBlind = 0x02;
inline constexpr uint32_t kEnemyAiRestartWaiting = 0x04;  // the AI root restarts in state 99
inline constexpr uint32_t kEnemyAiNoResetAnimation = 0x10;
inline constexpr uint32_t kEnemyAiNoResetEmote = 0x08;
inline constexpr uint32_t kEnemyAiReturning = 0x20;  // walking back into the territory
inline constexpr uint32_t kEnemyAiFaceHomeDue = 0x40;
inline constexpr uint32_t kEnemyAiRejoinRoute = 0x80;  // a patroller that gave up rejoins its route

// The enemy's script slots: each a source word, the running script and its id.
enum class EnemySlot : int32_t { Init = 0, Talk = 1, Main = 2, Contact = 3, Second = 4, AfterBattle = 5 };
inline constexpr int32_t kEnemyScriptSlots = 6;
inline constexpr int32_t kEnemyScriptPriority = 10;
inline constexpr int16_t kNoSavedYaw = 12345;

struct EnemyRecord : guest::Record<EnemyRecord, 0xE8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(uint8_t, encounter_index, 0x04);
  GUEST_FIELD(uint8_t, contact_kind, 0x05);  // of the enemy's current contact or talk script
  GUEST_FIELD(uint8_t, script_group, 0x06);
  GUEST_FIELD(uint8_t, fixed_centre_on, 0x07);
  GUEST_FIELD(int16_t, npc_id, 0x08);
  GUEST_ARRAY(int16_t, spawn_pos, 0x0A, 3);
  GUEST_ARRAY(int16_t, fixed_centre, 0x10, 3);
  GUEST_FIELD(uint32_t, settings, 0x18);  // EnemySettingsRecord
  GUEST_ARRAY(uint32_t, script_source, 0x1C, kEnemyScriptSlots);
  GUEST_ARRAY(uint32_t, script, 0x34, kEnemyScriptSlots);  // ScriptInstance, 0 when none
  GUEST_ARRAY(int32_t, script_id, 0x4C, kEnemyScriptSlots);
  GUEST_FIELD(uint32_t, owned_block, 0x64);  // freed by remove_enemy
  GUEST_ARRAY(int32_t, vars, 0x6C, 16);
  GUEST_FIELD(uint8_t, detection_flags, 0xAC);  // 0x1 walls block the sight, 0x2 radius by the action
  GUEST_FIELD(uint32_t, ai_flags, 0xB0);
  GUEST_FIELD(int8_t, suspend_countdown, 0xB4);
  GUEST_FIELD(uint8_t, battle_byte, 0xB5);
  GUEST_FIELD(uint32_t, aux_source, 0xB8);
  GUEST_FIELD(uint32_t, aux_script, 0xBC);
  GUEST_FIELD(int32_t, aux_script_id, 0xC0);
  GUEST_FIELD(int32_t, aux_value, 0xC4);
  GUEST_FIELD(int32_t, main_value, 0xC8);   // 100 whenever the encounter code starts the main script
  GUEST_FIELD(uint32_t, animations, 0xCC);  // 16 s32 animation ids
  GUEST_FIELD(uint32_t, territory, 0xD0);   // EnemyTerritoryRecord
  GUEST_FIELD(uint32_t, drop_table, 0xD4);  // EnemyDropTable
  GUEST_FIELD(int32_t, extra_word, 0xD8);
  GUEST_FIELD(int32_t, hit_centre_offset, 0xDC);
  GUEST_FIELD(int16_t, saved_yaw, 0xE0);  // kNoSavedYaw when none

  guest::Field<uint32_t> source(EnemySlot s) const { return script_source(static_cast<int32_t>(s)); }
  guest::Field<uint32_t> running(EnemySlot s) const { return script(static_cast<int32_t>(s)); }
  guest::Field<int32_t> id(EnemySlot s) const { return script_id(static_cast<int32_t>(s)); }
  // Entry i of the animation-id table.
  guest::Field<int32_t> animation(int32_t i) const {
    return guest::Field<int32_t>(rdram(), animations() + 4u * static_cast<uint32_t>(i));
  }
};

inline constexpr int32_t kEncounterSlots = 16;

struct EncounterRecord : guest::Record<EncounterRecord, 0x4C> {
  using Record::Record;
  GUEST_FIELD(int32_t, count, 0x00);
  GUEST_ARRAY(uint32_t, enemy, 0x04, kEncounterSlots);  // EnemyRecord, 0 when defeated or removed
  GUEST_FIELD(int16_t, battle_id, 0x44);
  GUEST_FIELD(int16_t, stage, 0x46);
  GUEST_FIELD(int16_t, defeat_base, 0x48);

  EnemyRecord enemy_at(int32_t i) const { return EnemyRecord(rdram(), enemy(i)); }
};

inline constexpr int32_t kRoomEncounters = 24;
inline constexpr int32_t kDefeatRows = 60;
inline constexpr int32_t kDefeatWordsPerRow = 12;

// EncounterStatusRecord::contact_kind.
inline constexpr uint8_t kContactNone = 0;
inline constexpr uint8_t kContactTouch = 1;
inline constexpr uint8_t kContactStomp = 2;
inline constexpr uint8_t kContactAbilityTouch = 3;
inline constexpr uint8_t kContactHammer = 4;
inline constexpr uint8_t kContactTalk = 5;
inline constexpr uint8_t kContactPartner = 6;

struct EncounterStatusRecord : guest::Record<EncounterStatusRecord, 0xBF4> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x000);
  GUEST_FIELD(uint8_t, first_strike, 0x004);  // 0 none, 1 the player, 2 the enemy
  GUEST_FIELD(uint8_t, contact_kind, 0x005);
  GUEST_FIELD(int8_t, strike_kind, 0x006);
  GUEST_FIELD(uint8_t, battle_started, 0x007);
  GUEST_FIELD(uint8_t, battle_done, 0x008);  // 0xFF pre-battle, 0 in battle, 1 over
  GUEST_FIELD(uint8_t, battle_outcome, 0x009);
  GUEST_FIELD(int8_t, grace_countdown, 0x00A);
  GUEST_FIELD(int8_t, coin_triple, 0x00B);
  GUEST_FIELD(uint8_t, coin_bonus, 0x00C);
  GUEST_FIELD(int16_t, coins_added, 0x00E);
  GUEST_FIELD(uint8_t, enemy_battle_byte, 0x010);
  GUEST_FIELD(uint8_t, battle_mark, 0x011);
  GUEST_FIELD(uint8_t, no_skip, 0x012);
  GUEST_FIELD(int8_t, bonus_item, 0x013);
  GUEST_FIELD(int32_t, battle_song, 0x014);
  GUEST_FIELD(int32_t, battle_song_pair, 0x018);
  GUEST_FIELD(int8_t, encounter_count, 0x01C);
  GUEST_FIELD(uint8_t, area_low, 0x01D);
  GUEST_FIELD(uint8_t, room_low, 0x01E);
  GUEST_FIELD(uint8_t, entry_low, 0x01F);
  GUEST_FIELD(int8_t, room_index, 0x020);  // the defeat row of the current room
  GUEST_FIELD(int8_t, setup_mode, 0x021);
  GUEST_FIELD(uint32_t, encounter_set, 0x024);  // EncounterGroupEntry list, 0 for none
  GUEST_ARRAY(uint32_t, encounter, 0x028, kRoomEncounters);
  GUEST_FIELD(uint32_t, current_encounter, 0x088);
  GUEST_FIELD(uint32_t, current_enemy, 0x08C);
  GUEST_FIELD(int32_t, fade_amount, 0x090);
  GUEST_FIELD(int32_t, fade_visible, 0x094);  // the post-battle phase's countdown
  GUEST_FIELD(int32_t, fade_step, 0x098);
  GUEST_FIELD(int32_t, countdown, 0x09C);  // the post-battle phase's own-script mark
  GUEST_STRIDED_ARRAY(uint8_t, modifier_kind, 0x0A0, 4, 4);
  GUEST_STRIDED_ARRAY(int16_t, modifier_value, 0x0A2, 4, 4);
  GUEST_ARRAY(uint32_t, defeat_words, 0x0B0, kDefeatRows* kDefeatWordsPerRow);
  GUEST_FIELD(int16_t, history_older, 0xBF0);
  GUEST_FIELD(int16_t, history_newer, 0xBF2);

  EncounterRecord encounter_at(int32_t i) const { return EncounterRecord(rdram(), encounter(i)); }
  EncounterRecord current_encounter_record() const { return EncounterRecord(rdram(), current_encounter()); }
  EnemyRecord current_enemy_record() const { return EnemyRecord(rdram(), current_enemy()); }
};

// Room data (ROM data of the room overlay).
struct EncounterGroupEntry : guest::Record<EncounterGroupEntry, 0x0C> {
  using Record::Record;
  GUEST_FIELD(int32_t, count, 0x00);  // 0 ends the list
  GUEST_FIELD(uint32_t, blueprints, 0x04);
  GUEST_FIELD(int16_t, battle_id, 0x08);
  GUEST_FIELD(int16_t, stage, 0x0A);
};

struct NpcBlueprintRecord : guest::Record<NpcBlueprintRecord, 0x1F0> {
  using Record::Record;
  GUEST_FIELD(int32_t, id, 0x000);
  GUEST_FIELD(uint32_t, settings, 0x004);
  GUEST_FIELD(float, pos_x, 0x008);
  GUEST_FIELD(float, pos_y, 0x00C);
  GUEST_FIELD(float, pos_z, 0x010);
  GUEST_FIELD(uint32_t, flags, 0x014);
  GUEST_FIELD(int32_t, init_source, 0x018);  // a script only when below kScriptAddressLimit
  GUEST_FIELD(int32_t, var_count, 0x01C);
  GUEST_FIELD(uint32_t, vars, 0x020);  // variable 0 itself when var_count is 1
  GUEST_FIELD(int32_t, yaw, 0x024);
  GUEST_FIELD(uint16_t, drop_marker, 0x028);  // 0x80 in the high byte: the table is the blueprint's own
  GUEST_FIELD(int32_t, detection_word, 0x1E0);
  GUEST_FIELD(uint32_t, ai_flags, 0x1E4);
  GUEST_FIELD(uint32_t, extra_animations, 0x1E8);
  GUEST_FIELD(int32_t, extra_word, 0x1EC);

  static constexpr uint32_t kDropTable = 0x028;
  static constexpr uint32_t kTerritory = 0x0E0;
  static constexpr uint32_t kAnimations = 0x1A0;
  static constexpr int32_t kScriptAddressLimit = -270000000;
};

struct EnemySettingsRecord : guest::Record<EnemySettingsRecord, 0x2C> {
  using Record::Record;
  GUEST_FIELD(int32_t, animation, 0x00);
  GUEST_FIELD(int16_t, height, 0x04);
  GUEST_FIELD(int16_t, diameter, 0x06);
  GUEST_FIELD(uint32_t, creation_source, 0x08);
  // The sources of the talk, main, contact, second and after-battle slots.
  GUEST_ARRAY(uint32_t, slot_source, 0x0C, 5);
  GUEST_FIELD(uint32_t, flags, 0x20);
  GUEST_FIELD(uint32_t, aux_source, 0x24);
  GUEST_FIELD(int16_t, level, 0x28);
  GUEST_FIELD(uint16_t, ai_flags, 0x2A);
};

// EnemySettingsRecord::ai_flags.
inline constexpr uint16_t kAiAlertHop = 0x1;
inline constexpr uint16_t kAiStopAtWalls = 0x4;
inline constexpr uint16_t kAiSettingsFlag8 = 0x8;
inline constexpr uint16_t kAiNoTurnBetweenLooks = 0x10;
inline constexpr uint16_t kAiSoundFlag = 0x20;

// The enemy's territory (part of its blueprint); the base AI reads the first fourteen
// words, room AI kinds may read the rest their own way.
struct EnemyTerritoryRecord : guest::Record<EnemyTerritoryRecord, 0xC0> {
  using Record::Record;
  GUEST_ARRAY(int32_t, centre, 0x00, 3);
  GUEST_FIELD(int32_t, size_x, 0x0C);
  GUEST_FIELD(int32_t, size_z, 0x10);
  GUEST_FIELD(int32_t, speed_override, 0x14);  // negative: the tuning's roam speed
  GUEST_FIELD(int32_t, shape, 0x18);           // 0 circle, 1 box
  GUEST_ARRAY(int32_t, detect_centre, 0x1C, 3);
  GUEST_FIELD(int32_t, detect_size_x, 0x28);
  GUEST_FIELD(int32_t, detect_size_z, 0x2C);
  GUEST_FIELD(int32_t, detect_shape, 0x30);
  GUEST_FIELD(int32_t, airborne, 0x34);
};

inline constexpr int32_t kDropItemEntries = 8;
inline constexpr int32_t kDropStatEntries = 8;

// What a defeated enemy drops. Ratios and chances are fractions of 32767.
struct EnemyDropTable : guest::Record<EnemyDropTable, 0xB8> {
  using Record::Record;
  GUEST_FIELD(uint8_t, marker, 0x00);
  GUEST_FIELD(uint8_t, item_chance, 0x01);
  GUEST_STRIDED_ARRAY(int16_t, item_id, 0x02, kDropItemEntries, 6);
  GUEST_STRIDED_ARRAY(int16_t, item_weight, 0x04, kDropItemEntries, 6);
  GUEST_STRIDED_ARRAY(int16_t, item_flag, 0x06, kDropItemEntries, 6);
  // Hearts at +0x32, flowers at +0x72: threshold, entry chance, attempts, chance per attempt.
  GUEST_STRIDED_ARRAY(int16_t, heart_threshold, 0x32, kDropStatEntries, 8);
  GUEST_STRIDED_ARRAY(int16_t, heart_chance, 0x34, kDropStatEntries, 8);
  GUEST_STRIDED_ARRAY(int16_t, heart_attempts, 0x36, kDropStatEntries, 8);
  GUEST_STRIDED_ARRAY(int16_t, heart_attempt_chance, 0x38, kDropStatEntries, 8);
  GUEST_STRIDED_ARRAY(int16_t, flower_threshold, 0x72, kDropStatEntries, 8);
  GUEST_STRIDED_ARRAY(int16_t, flower_chance, 0x74, kDropStatEntries, 8);
  GUEST_STRIDED_ARRAY(int16_t, flower_attempts, 0x76, kDropStatEntries, 8);
  GUEST_STRIDED_ARRAY(int16_t, flower_attempt_chance, 0x78, kDropStatEntries, 8);
  GUEST_FIELD(int16_t, coins_a, 0xB2);
  GUEST_FIELD(int16_t, coins_b, 0xB4);
};

// One UI task: up to three callbacks (called with the slot), a few bytes of state and
// a heap block freed with the slot.
struct UiTaskSlot : guest::Record<UiTaskSlot, 0x1C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, cleared_00, 0x00);
  GUEST_FIELD(uint32_t, update, 0x04);
  GUEST_FIELD(uint32_t, draw_world, 0x08);
  GUEST_FIELD(uint32_t, draw_ui, 0x0C);
  GUEST_FIELD(int16_t, in_use, 0x10);
  GUEST_FIELD(int16_t, arg0, 0x12);
  GUEST_FIELD(int16_t, arg1, 0x14);
  GUEST_FIELD(uint8_t, state, 0x16);
  GUEST_FIELD(uint8_t, setup_pending, 0x17);
  GUEST_FIELD(uint32_t, block, 0x18);
};

inline constexpr int32_t kUiTaskSlots = 32;

// Globals.
inline constexpr guest::GlobalRecord<EncounterStatusRecord> encounter_status{0x800B0F10};
// Game data: the factor of a touch's reach (the NPC's radius and a margin).
GUEST_DATA(guest::kMainSection, 0x80098670, touch_distance_factor, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x8009A600, encounter_phase, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A5D0, encounter_phase_substate, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A678, encounter_phase_changed, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A654, battle_music_started, guest::Global<uint8_t>)
GUEST_DATA(guest::kMainSection, 0x80077C40, battle_skipped_flag, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A668, first_strike_banner_x, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8009A63C, skip_post_battle_pose, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x8009A670, ability_touch_battle, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x800A0BB0, coin_drop_script, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x800A0BB4, coin_drop_script_id, guest::Global<int32_t>)
GUEST_DATA(guest::kMainSection, 0x80077EB8, kDefaultDropTable, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80077C44, kCoinDropScript, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80077E38, kDefaultAfterBattleScript, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80077E9C, kOutcome2Script, guest::addr_t)
inline constexpr guest::GlobalRecordArray<UiTaskSlot, kUiTaskSlots> ui_task_slots{0x800A0BC0};
GUEST_DATA(guest::kNoSection, 0x800A0F40, merva_message_flag, guest::Global<uint32_t>)

// encounter_phase.
inline constexpr uint32_t kPhaseIdle = 0;
inline constexpr uint32_t kPhaseSetup = 1;
inline constexpr uint32_t kPhaseNeutral = 2;
inline constexpr uint32_t kPhaseBattleEntry = 3;
inline constexpr uint32_t kPhaseTalk = 4;
inline constexpr uint32_t kPhasePostBattle = 5;

// Every phase change: the phase, its changed word, its step 0.
inline void set_encounter_phase(guest::Rdram rdram, uint32_t phase) {
  data::encounter_phase(rdram) = phase;
  data::encounter_phase_changed(rdram) = 1;
  data::encounter_phase_substate(rdram) = 0;
}

}  // namespace game
