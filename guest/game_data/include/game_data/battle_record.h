#pragma once

// The battle's global record: the actor pointers and the battle-wide state that the
// battle core, the actor layer, the battle scripts and the overlays share.

#include "game_data/matrix.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct BattleRecord : guest::Record<BattleRecord, 0x47C> {
  using Record::Record;
  static constexpr uint32_t kActorsLive = 0x1;                 // `flags1`
  static constexpr uint32_t kEnemyHpBarsShown = 0x2;           // `flags1`
  static constexpr uint32_t kStatusHidden = 0x4;               // `flags1`
  static constexpr uint32_t kRevived = 0x8;                    // `flags1`
  static constexpr uint32_t kSecondControllerInput = 0x80000;  // `flags1`, with the game status's partner controller
  static constexpr uint32_t kNoCelebration = 0x20000;          // `flags1`
  static constexpr uint32_t kOutcomeByScript = 0x40000;        // `flags1`; also an escape's success mark
  static constexpr uint32_t kPartnerInFront = 0x100000;        // `flags1`
  static constexpr uint32_t kDefeatIsNotOver = 0x800000;       // `flags1`: a defeat does not end the game
  static constexpr uint32_t kDropOutcomeByScript = 0x1000000;  // `flags1`
  static constexpr uint32_t kPlayerFaded = 0x2;                // `flags2`
  static constexpr uint32_t kPartnerFaded = 0x4;               // `flags2`
  static constexpr uint32_t kTurnMarks = 0x1E;                 // `flags2`: the turns used and their marks
  static constexpr uint32_t kPartnerChanging = 0x10;           // `flags2`
  static constexpr uint32_t kSpecialMode = 0x40;               // `flags2`
  static constexpr uint32_t kPlayerEffectHidden = 0x10000;     // `flags2`
  static constexpr uint32_t kPlayerNeverFaded = 0x100000;      // `flags2`
  static constexpr uint32_t kKeepMusic = 0x2000000;            // `flags2`
  static constexpr uint32_t kPlayerInDanger = 0x08000000;      // `flags2`: his moves trail after-images
  static constexpr uint32_t kBonusItemEarned = 0x10000000;     // `flags2`
  static constexpr uint32_t kCounterCentred = 0x1;             // `flags2`: the point counter moves to the centre
  static constexpr int32_t kEnemySlots = 24;
  static constexpr int32_t kScriptWords = 16;
  static constexpr int32_t kMoveListEntries = 24;
  static constexpr int32_t kButtonHistory = 64;
  static constexpr int32_t kSlotBytes = 16;
  static constexpr int32_t kKnownKindBytes = 28;  // of `seen_types`, cleared at the start
  GUEST_FIELD(uint32_t, flags1, 0x000);
  GUEST_FIELD(uint32_t, flags2, 0x004);
  GUEST_ARRAY(int32_t, script_words, 0x008, kScriptWords);
  GUEST_FIELD(int8_t, celebration_choice, 0x048);  // also the battle menus' chosen command kind
  GUEST_FIELD(uint8_t, menu_move_index, 0x049);    // the menus' choices; cleared at the start
  GUEST_FIELD(uint8_t, menu_strategy, 0x04A);
  GUEST_FIELD(uint8_t, menu_move_entry, 0x04B);
  GUEST_ARRAY(uint8_t, slot_bytes_a, 0x04C, kSlotBytes);  // 0xFF each at the start
  GUEST_ARRAY(uint8_t, slot_bytes_b, 0x05C, kSlotBytes);  // 0xFF each at the start
  GUEST_FIELD(int16_t, menu_resume_substate, 0x06C);      // where a menu state resumes on a cancelled target
  GUEST_FIELD(int16_t, menu_free_substate, 0x06E);        // the sub-state that frees its menus
  GUEST_FIELD(int16_t, control_half, 0x070);
  GUEST_FIELD(int32_t, control_word, 0x074);
  GUEST_FIELD(int8_t, reward_count, 0x078);    // star points earned and not yet awarded
  GUEST_FIELD(int8_t, points_pending, 0x079);  // still to be ticked into the point counter
  GUEST_FIELD(int8_t, tally_timer, 0x07A);
  GUEST_FIELD(uint8_t, coin_bonus, 0x07B);  // handed to the encounter when the battle ends
  GUEST_FIELD(int8_t, change_partner_state, 0x07C);
  GUEST_FIELD(int8_t, usable_items, 0x07D);
  GUEST_FIELD(int8_t, first_gear_state, 0x07E);
  GUEST_FIELD(int8_t, second_gear_state, 0x07F);
  GUEST_FIELD(int8_t, partner_move_state, 0x080);
  GUEST_FIELD(int8_t, action_result, 0x081);  // 1 success, -1 failure
  GUEST_FIELD(int8_t, action_success_threshold, 0x082);
  GUEST_FIELD(int8_t, action_command_mode, 0x083);
  GUEST_FIELD(int8_t, action_level, 0x084);
  GUEST_FIELD(int8_t, action_stage, 0x085);
  GUEST_FIELD(int8_t, action_rating, 0x086);
  GUEST_FIELD(int8_t, guard_result, 0x087);
  GUEST_FIELD(int8_t, refuse_statuses, 0x088);
  GUEST_FIELD(int8_t, bonus_amount, 0x089);     // a recovery kept for the end of the player's move
  GUEST_FIELD(int8_t, turn_bonus_kind, 0x08A);  // the armed turn bonus
  GUEST_FIELD(int8_t, room_set_byte, 0x08B);    // turns of a battle-wide player effect; scripts set it
  GUEST_FIELD(uint8_t, hold_counter, 0x08C);
  GUEST_FIELD(int8_t, fade_step, 0x08D);  // added to the end-of-battle fade each frame
  // The formation's enemies of a type that counts.
  GUEST_FIELD(uint8_t, counted_enemies, 0x08E);
  GUEST_FIELD(uint16_t, frames_since_burst, 0x090);
  GUEST_FIELD(uint8_t, mirror_flags, 0x092);  // bit 0: every actor drawn a second time, mirrored
  GUEST_FIELD(uint8_t, actor_serial, 0x093);  // the next actor's serial
  GUEST_FIELD(int8_t, state_23_detour, 0x094);
  GUEST_FIELD(int8_t, awaited_state, 0x095);
  GUEST_FIELD(int8_t, player_effect_f_turns, 0x096);
  GUEST_FIELD(int8_t, player_effect_e_turns, 0x097);
  GUEST_FIELD(int8_t, player_attack_up_turns, 0x098);  // the player's attacks +2 while not 0
  GUEST_FIELD(uint8_t, danger_marks, 0x099);
  GUEST_FIELD(int8_t, player_dimmed, 0x09A);
  GUEST_FIELD(int8_t, player_effect_11_turns, 0x09B);
  GUEST_FIELD(uint8_t, player_effect_11_mark, 0x09C);
  GUEST_FIELD(int8_t, player_follow_a_turns, 0x09D);
  GUEST_FIELD(uint8_t, player_follow_a_mark, 0x09E);
  GUEST_FIELD(uint32_t, player_follow_a, 0x0A0);
  GUEST_FIELD(int8_t, player_follow_b_turns, 0x0A4);
  GUEST_FIELD(int8_t, player_evade_chance, 0x0A5);  // percent, while +0xA4 is not 0
  GUEST_FIELD(uint32_t, player_follow_b, 0x0A8);
  GUEST_FIELD(uint8_t, bonus_shown_a, 0x0AC);  // 3 once the turn bonus of kind 1 is spent
  GUEST_FIELD(uint8_t, bonus_shown_b, 0x0AD);  // 3 once the turn bonus of kind 2 plays
  // Turns until a battle script runs, -1 while idle; while one of the first three runs,
  // the player menu shows the hammer, jump or items command greyed.
  GUEST_ARRAY(int8_t, script_countdowns, 0x0AE, 3);
  GUEST_FIELD(uint32_t, update_callback, 0x0B4);  // called each frame after the input; 0: none
  GUEST_FIELD(uint32_t, frame_callback, 0x0B8);
  GUEST_FIELD(uint32_t, running_script, 0x0BC);
  GUEST_FIELD(int32_t, running_script_id, 0x0C0);
  GUEST_FIELD(uint32_t, camera_script, 0x0C4);
  GUEST_FIELD(int32_t, camera_script_id, 0x0C8);
  GUEST_SUBRECORD(Vec3f, camera_look_at, 0xCC);  // of every camera updated in the zoom-orbit mode
  GUEST_FIELD(uint32_t, player_actor, 0x0D8);
  GUEST_FIELD(uint32_t, partner_actor, 0x0DC);              // 0: none
  GUEST_ARRAY(uint32_t, enemy_actors, 0x0E0, kEnemySlots);  // 0: an empty slot
  GUEST_ARRAY(int16_t, turn_order, 0x140, kEnemySlots);     // -1: a dropped entry
  GUEST_FIELD(int8_t, turn_cursor, 0x170);
  GUEST_FIELD(int8_t, turn_count, 0x171);
  GUEST_FIELD(int16_t, turn_entry, 0x172);
  GUEST_FIELD(uint32_t, acting_actor, 0x174);  // the enemy whose turn it is
  GUEST_FIELD(int8_t, action_kind, 0x178);
  GUEST_FIELD(int16_t, selected_item, 0x17A);  // item, gear or partner level, or star power
  GUEST_FIELD(int16_t, selected_move, 0x17C);
  GUEST_FIELD(int16_t, attack_power, 0x17E);
  GUEST_FIELD(int16_t, hit_damage, 0x180);
  GUEST_FIELD(int32_t, targeting_flags, 0x184);
  GUEST_FIELD(int32_t, attack_flags, 0x188);
  GUEST_FIELD(uint32_t, attack_flags2, 0x18C);  // counter suppression
  GUEST_FIELD(uint32_t, attack_status_flags, 0x190);
  GUEST_FIELD(uint8_t, attack_status_base_chance, 0x193);  // the status word's low byte
  GUEST_FIELD(uint8_t, attack_status_chance, 0x194);       // 254: no roll
  GUEST_FIELD(int8_t, attack_status_turns, 0x195);
  GUEST_FIELD(uint8_t, acting_cell, 0x197);
  GUEST_FIELD(int8_t, damage_bonus, 0x198);
  GUEST_FIELD(uint8_t, status_inflicted, 0x199);  // 1 when the last hit inflicted a status
  GUEST_FIELD(uint8_t, script_byte, 0x19A);
  GUEST_FIELD(uint16_t, chosen_target, 0x1A0);
  GUEST_FIELD(uint8_t, chosen_target_part, 0x1A2);
  GUEST_FIELD(int16_t, hit_target, 0x1A4);
  GUEST_FIELD(int8_t, hit_target_part, 0x1A6);
  GUEST_FIELD(int8_t, situation, 0x1A7);
  GUEST_FIELD(int16_t, hit_source, 0x1A8);
  GUEST_FIELD(int16_t, selected_item_id, 0x1AA);
  GUEST_FIELD(uint8_t, new_partner, 0x1AC);  // the partner a change brings in
  GUEST_ARRAY(uint16_t, move_badges, 0x1AE, kMoveListEntries);
  GUEST_ARRAY(uint8_t, move_ids, 0x1DE, kMoveListEntries);
  GUEST_ARRAY(int8_t, move_states, 0x1F6, kMoveListEntries);
  GUEST_FIELD(uint8_t, move_count, 0x20E);
  GUEST_FIELD(uint32_t, buttons_held, 0x210);
  GUEST_FIELD(uint32_t, buttons_pressed, 0x214);
  GUEST_FIELD(uint32_t, buttons_repeated, 0x218);
  GUEST_FIELD(int32_t, stick_x, 0x21C);
  GUEST_FIELD(int32_t, stick_y, 0x220);
  GUEST_FIELD(int32_t, input_mask, 0x224);       // -1: the input words are not refreshed
  GUEST_FIELD(int32_t, stick_angle, 0x228);      // degrees, 0 up, 90 right
  GUEST_FIELD(int32_t, stick_magnitude, 0x22C);  // 0 to 60
  GUEST_ARRAY(uint32_t, held_history, 0x230, kButtonHistory);
  GUEST_ARRAY(uint32_t, button_history, 0x330, kButtonHistory);
  GUEST_FIELD(uint8_t, history_byte, 0x430);  // 0 at the start
  GUEST_FIELD(int8_t, button_history_index, 0x431);
  GUEST_FIELD(int8_t, darkness, 0x432);
  GUEST_FIELD(uint8_t, byte_433, 0x433);  // 0xFF from the start
  GUEST_FIELD(uint32_t, action_command_table, 0x434);
  GUEST_FIELD(uint32_t, stage, 0x438);
  GUEST_FIELD(uint32_t, player_effects_display, 0x43C);
  GUEST_ARRAY(uint8_t, seen_types, 0x440, 32);
  GUEST_FIELD(uint8_t, area, 0x47A);
};

inline constexpr guest::GlobalRecord<BattleRecord> battle_record{0x800DC070};

}  // namespace game
