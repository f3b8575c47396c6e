#pragma once

// A battle participant: the player, the partner or one of up to 24 enemies, with its two
// movement records, its scripts, statuses, target list and a list of parts. `ActorId`s
// name actors: the class in bits 8..10 and, for enemies, the slot in the low byte.

#include "game_data/actor_blueprint.h"
#include "game_data/actor_motion.h"
#include "game_data/actor_part.h"
#include "game_data/matrix.h"
#include "recomp/guest_record.h"

namespace game {

namespace actor_id {
inline constexpr int32_t kClassMask = 0x700;
inline constexpr int32_t kPlayer = 0x000;
inline constexpr int32_t kPartner = 0x100;
inline constexpr int32_t kEnemy = 0x200;
inline constexpr int32_t kSlotMask = 0xFF;
// In battle script arguments: the script's own actor.
inline constexpr int32_t kSelf = -127;
constexpr int32_t enemy(int32_t slot) { return kEnemy | slot; }
constexpr int32_t actor_class(int32_t id) { return id & kClassMask; }
}  // namespace actor_id

// One entry of an actor's target list.
struct TargetEntry : guest::Record<TargetEntry, 0x14> {
  using Record::Record;
  GUEST_FIELD(int16_t, actor, 0x00);
  GUEST_FIELD(int16_t, part_index, 0x02);
  GUEST_ARRAY(int16_t, point, 0x04, 3);
  GUEST_FIELD(int16_t, column_key, 0x0A);
  GUEST_FIELD(int16_t, base_y, 0x0C);
  GUEST_FIELD(int16_t, depth_key, 0x0E);
  GUEST_FIELD(int8_t, priority, 0x10);
  GUEST_FIELD(int8_t, column, 0x11);
  GUEST_FIELD(int8_t, row, 0x12);
  GUEST_FIELD(int8_t, depth_band, 0x13);
};

struct BattleActor : guest::Record<BattleActor, 0x444> {
  using Record::Record;
  static constexpr int32_t kVariables = 16;
  static constexpr int32_t kScriptSlots = 4;  // idle, turn, event handler, phase
  // Of the script slots.
  static constexpr int32_t kIdleSlot = 0, kTurnSlot = 1, kEventSlot = 2, kPhaseSlot = 3;
  static constexpr int32_t kTargets = 24;
  static constexpr int16_t kRenderOpaque = 13;
  static constexpr int16_t kRenderTranslucent = 34;
  // `flags`
  static constexpr uint32_t kInactive = 0x1;  // not updated, not drawn
  static constexpr uint32_t kNoShadow = 0x4;
  static constexpr uint32_t kNoPriorityRaise = 0x10;  // together with 0x4000
  static constexpr uint32_t kNotTargetableHidden = 0x40;
  static constexpr uint32_t kExcludedByTargeting20000 = 0x80;
  static constexpr uint32_t kExcludedByTargeting20 = 0x200;
  static constexpr uint32_t kUpsideDown = 0x800;
  static constexpr uint32_t kSeenTypeUsesBattleBits = 0x1000;
  static constexpr uint32_t kIntangible = 0x4000;  // copied into every part
  static constexpr uint32_t kHalfHeightAnchors = 0x8000;
  static constexpr uint32_t kSkipsTurn = 0x10000;    // a primary status keeps it from acting
  static constexpr uint32_t kHpBarHidden = 0x40000;  // as is kIntangible
  static constexpr uint32_t kTimedFlag = 0x80000;    // also: its HP bar is shown
  static constexpr uint32_t kBlocksPlayerFade = 0x200000;
  static constexpr uint32_t kNotCountedForClear = 0x400000;
  static constexpr uint32_t kStatusAnims = 0x4000000;
  static constexpr uint32_t kStatusShown = 0x8000000;
  static constexpr uint32_t kTrailActive = 0x10000000;
  static constexpr uint32_t kNoFade = 0x20000000;
  GUEST_FIELD(uint32_t, flags, 0x000);
  GUEST_FIELD(uint32_t, flags2, 0x004);
  GUEST_POINTER(ActorBlueprint, blueprint, 0x008);
  GUEST_SUBRECORD(ActorMotion, motion, 0x00C);
  // A work block of the actor's own for a battle area's function that runs over many
  // frames (the hanging chain's segments, the effect trios' records), in the word the
  // motion's walks keep their stop-at-ground flag in, which those actors leave unused.
  GUEST_FIELD(uint32_t, work_block, 0x078);
  GUEST_ARRAY(int32_t, variables, 0x088, kVariables);
  GUEST_SUBRECORD(ActorAltMotion, alt_motion, 0x0C8);
  GUEST_FIELD(uint8_t, serial, 0x134);
  GUEST_FIELD(uint8_t, footstep_counter, 0x135);
  GUEST_FIELD(uint8_t, type, 0x136);
  GUEST_SUBRECORD(Vec3f, home, 0x138);
  GUEST_SUBRECORD(Vec3f, position, 0x144);  // z truncated is the depth of its render tasks
  GUEST_ARRAY(int16_t, draw_offset, 0x150, 3);
  GUEST_ARRAY(int16_t, status_point, 0x156, 3);
  GUEST_SUBRECORD(Vec3f, rotation, 0x15C);  // degrees
  GUEST_ARRAY(int16_t, pivot, 0x168, 3);
  GUEST_SUBRECORD(Vec3f, scale, 0x170);
  GUEST_SUBRECORD(Vec3f, second_scale, 0x17C);
  GUEST_FIELD(float, size_factor, 0x188);
  GUEST_FIELD(float, yaw, 0x18C);
  GUEST_FIELD(uint8_t, size_x, 0x190);
  GUEST_FIELD(uint8_t, size_y, 0x191);
  GUEST_FIELD(int16_t, id, 0x192);
  GUEST_ARRAY(int8_t, status_icon_correction, 0x194, 4);
  GUEST_ARRAY(int8_t, status_point_shift, 0x198, 2);
  GUEST_FIELD(int8_t, extra_height, 0x19A);
  GUEST_SUBRECORD(ActorSoundSet, sounds, 0x19C);
  GUEST_FIELD(int8_t, hp, 0x1B8);
  GUEST_FIELD(int8_t, max_hp, 0x1B9);
  GUEST_FIELD(int8_t, hp_bar_fill, 0x1BC);  // 0..25
  GUEST_ARRAY(uint32_t, script_source, 0x1C0, kScriptSlots);
  GUEST_ARRAY(uint32_t, script, 0x1D0, kScriptSlots);
  GUEST_ARRAY(int32_t, script_id, 0x1E0, kScriptSlots);
  GUEST_FIELD(uint8_t, last_event, 0x1F0);
  GUEST_FIELD(int8_t, turn_priority, 0x1F1);
  GUEST_FIELD(uint8_t, slot, 0x1F2);
  GUEST_FIELD(int8_t, part_count, 0x1F3);
  GUEST_POINTER(ActorPartRecord, first_part, 0x1F4);
  GUEST_FIELD(int16_t, last_damage, 0x1F8);
  GUEST_ARRAY(int16_t, damage_sums, 0x1FA, 2);  // pending HP change, damage counter
  GUEST_FIELD(uint32_t, rating_effect, 0x200);
  GUEST_FIELD(int8_t, rating_streak, 0x204);
  GUEST_FIELD(int8_t, rating_timer, 0x205);
  GUEST_FIELD(int8_t, timed_flag_timer, 0x206);  // -1: never
  GUEST_FIELD(uint8_t, spare_207, 0x207);
  GUEST_FIELD(uint8_t, encounter_byte, 0x208);
  GUEST_FIELD(uint32_t, status_table, 0x20C);
  GUEST_FIELD(int8_t, status_key, 0x210);  // the primary status 3..10
  GUEST_FIELD(uint8_t, status_turns, 0x211);
  GUEST_FIELD(int8_t, status_key_11, 0x212);
  GUEST_FIELD(uint8_t, status_turns_11, 0x213);
  GUEST_FIELD(int8_t, status_key_12, 0x214);
  GUEST_FIELD(uint8_t, status_turns_12, 0x215);
  GUEST_FIELD(int8_t, status_key_13, 0x216);
  GUEST_FIELD(uint8_t, status_turns_13, 0x217);
  GUEST_FIELD(int8_t, transparency_key, 0x218);  // status key 14
  GUEST_FIELD(uint8_t, transparency_turns, 0x219);
  GUEST_FIELD(uint8_t, last_status_key, 0x21C);
  GUEST_FIELD(int8_t, status_display_delay, 0x21D);
  GUEST_FIELD(int16_t, spare_21e, 0x21E);
  GUEST_FIELD(uint8_t, boost_mark, 0x220);
  GUEST_FIELD(int8_t, attack_bonus, 0x221);
  GUEST_FIELD(int8_t, defence_bonus, 0x222);
  GUEST_FIELD(uint8_t, icon_group_d, 0x223);
  GUEST_FIELD(uint8_t, bonus_companion, 0x224);
  GUEST_FIELD(uint32_t, status_7_effect, 0x228);
  GUEST_SUBRECORDS(TargetEntry, target, 0x22C, kTargets);
  GUEST_FIELD(int8_t, target_count, 0x40C);  // -1: targeting refused
  GUEST_ARRAY(int8_t, target_order, 0x40D, kTargets);
  GUEST_FIELD(int8_t, target_cursor, 0x425);
  GUEST_FIELD(int8_t, target_part, 0x426);
  GUEST_FIELD(int16_t, target_actor, 0x428);
  GUEST_FIELD(int32_t, shadow, 0x42C);
  GUEST_FIELD(float, shadow_size, 0x430);
  GUEST_FIELD(int16_t, render_mode, 0x434);
  GUEST_FIELD(int16_t, status_icons, 0x436);
  GUEST_ARRAY(int32_t, looping_sound, 0x438, 2);
  GUEST_FIELD(uint32_t, status_display, 0x440);

  int32_t actor_class() const { return actor_id::actor_class(id()); }
};

}  // namespace game
