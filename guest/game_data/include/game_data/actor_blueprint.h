#pragma once

// What a battle actor is made from (game data): the actor's blueprint with its array of
// part blueprints, the formation entries that place enemies, the sound set every actor
// and part carries, and the key/value tables (animation, status and defence) the parts
// and actors point at.

#include "data/game_data.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "recomp/guest_record.h"

namespace game {

// Pairs {key, value} of words, ended by a pair whose key is 0.
struct KeyValueEntry : guest::Record<KeyValueEntry, 0x8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, key, 0x0);
  GUEST_FIELD(uint32_t, value, 0x4);
};

// The default keys: the value that answers for a key the table does not list.
inline constexpr uint32_t kAnimTableDefaultKey = 1;     // animation and defence tables
inline constexpr uint32_t kStatusChanceDefaultKey = 2;  // status tables: chances
inline constexpr uint32_t kTurnBonusDefaultKey = 31;    // status tables: turn bonuses

// Six sound ids and two spacings; the movement code plays pair 0 spaced by spacing 0 and
// pair 1 spaced by spacing 1.
struct ActorSoundSet : guest::Record<ActorSoundSet, 0x1C> {
  using Record::Record;
  static constexpr int32_t kSounds = 6;
  static constexpr int32_t kSpacings = 2;
  GUEST_ARRAY(uint32_t, sounds, 0x00, kSounds);      // kinds 0 (0, 1), 1 (2, 3), 2 (4), 3 (5)
  GUEST_ARRAY(uint16_t, spacings, 0x18, kSpacings);  // kinds 4 and 5
};
GUEST_DATA(kBattleSection, 0x80281468, kActorSoundTable, guest::addr_t)  // one set per actor type

struct PartBlueprint : guest::Record<PartBlueprint, 0x24> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(int8_t, index, 0x04);
  GUEST_ARRAY(int8_t, offset, 0x05, 3);
  GUEST_ARRAY(int8_t, aim_offset, 0x08, 2);
  GUEST_FIELD(uint16_t, opacity, 0x0A);
  GUEST_FIELD(uint32_t, anim_table, 0x0C);
  GUEST_FIELD(uint32_t, defence_table, 0x10);
  GUEST_FIELD(uint32_t, flags3, 0x14);
  GUEST_FIELD(uint32_t, flags4, 0x18);
  GUEST_ARRAY(uint8_t, extra, 0x1C, 2);
  GUEST_FIELD(uint32_t, name_msg, 0x20);  // 0: the actor type's name
};

struct ActorBlueprint : guest::Record<ActorBlueprint, 0x28> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(uint8_t, type, 0x05);
  GUEST_FIELD(uint8_t, level, 0x06);
  GUEST_FIELD(uint8_t, max_hp, 0x07);
  GUEST_FIELD(int16_t, part_count, 0x08);
  GUEST_FIELD(uint32_t, parts, 0x0C);  // PartBlueprint[part_count]
  GUEST_FIELD(uint32_t, init_script, 0x10);
  GUEST_FIELD(uint32_t, status_table, 0x14);
  GUEST_FIELD(uint8_t, escape_chance, 0x18);          // percent
  GUEST_FIELD(uint8_t, carry_chance, 0x19);           // percent: a partner carries the enemy off
  GUEST_FIELD(uint8_t, partner_chance_factor, 0x1B);  // percent of the attack's status chance
  GUEST_FIELD(uint8_t, blow_away_chance, 0x1A);       // percent: a gust carries the enemy off the field
  GUEST_FIELD(uint8_t, star_power_chance, 0x1C);      // percent: a star power's chance against the actor
  GUEST_FIELD(uint8_t, remap_hammer_level, 0x1D);     // the hammer level a remap needs; 0xFF never
  GUEST_FIELD(uint8_t, repeat_chance, 0x1E);          // percent: how much of a repeated partner attack's chance is kept
  GUEST_FIELD(uint8_t, reward_bonus, 0x1F);           // added to the battle's reward total when it is dismissed
  GUEST_FIELD(uint8_t, size_x, 0x20);
  GUEST_FIELD(uint8_t, size_y, 0x21);
  GUEST_FIELD(int8_t, status_point_x, 0x22);
  GUEST_FIELD(int8_t, status_point_y, 0x23);
  GUEST_ARRAY(int8_t, status_icon_offset, 0x24, 4);
  PartBlueprint part(int32_t i) const { return PartBlueprint(rdram(), parts()).at(i); }
};

struct FormationEntry : guest::Record<FormationEntry, 0x1C> {
  using Record::Record;
  // Homes below this (signed) are guest addresses of three s32; others index the
  // built-in home positions.
  static constexpr int32_t kHomeIsAddressBelow = -270000000;
  static constexpr int32_t kVariables = 4;
  GUEST_FIELD(uint32_t, blueprint, 0x00);
  GUEST_FIELD(int32_t, home, 0x04);
  GUEST_FIELD(int32_t, priority_word, 0x08);  // its low byte is the turn priority
  GUEST_FIELD(int8_t, priority, 0x0B);
  GUEST_ARRAY(int32_t, variables, 0x0C, kVariables);
};

// The built-in home positions: three s16 x, y, z a row.
struct HomePosition : guest::Record<HomePosition, 0x6> {
  using Record::Record;
  GUEST_ARRAY(int16_t, axis, 0x0, 3);
};
GUEST_DATA(kBattleSection, 0x80283524, kBuiltInHomePositions, guest::addr_t)

}  // namespace game
