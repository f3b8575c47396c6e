#pragma once

// The player's persistent statistics and inventory, one record at a fixed address,
// saved and restored whole with the game, and the lists and counters kept in it.
//
// This header holds the records, constants and globals; the functions are declared in
// `player_data/player_stats.h`.

#include "data/game_data.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

struct PlayerStatsRecord : guest::Record<PlayerStatsRecord, 0x428> {
  using Record::Record;
  GUEST_FIELD(int8_t, boots_level, 0x000);
  GUEST_FIELD(int8_t, hammer_level, 0x001);  // -1: no hammer
  GUEST_FIELD(int8_t, hp, 0x002);
  GUEST_FIELD(int8_t, max_hp, 0x003);
  GUEST_FIELD(int8_t, base_max_hp, 0x004);
  GUEST_FIELD(int8_t, fp, 0x005);
  GUEST_FIELD(int8_t, max_fp, 0x006);
  GUEST_FIELD(int8_t, base_max_fp, 0x007);
  GUEST_FIELD(int8_t, max_bp, 0x008);
  GUEST_FIELD(int8_t, level, 0x009);
  GUEST_FIELD(int8_t, ability_6_granted, 0x00A);
  GUEST_FIELD(int16_t, coins, 0x00C);
  GUEST_FIELD(int8_t, spend_counter, 0x00E);
  GUEST_FIELD(uint8_t, pickup_counter, 0x00F);
  GUEST_FIELD(int8_t, star_points, 0x010);
  GUEST_FIELD(int8_t, current_partner, 0x012);  // 0: none
  // The first byte of each partner's 8-byte entry, by partner number, and the second: its level.
  GUEST_STRIDED_ARRAY(uint8_t, partner_in_party, 0x014, 12, 8);
  GUEST_STRIDED_ARRAY(int8_t, partner_level, 0x015, 12, 8);
  GUEST_ARRAY(int16_t, key_items, 0x074, 32);
  GUEST_ARRAY(int16_t, badges, 0x0B4, 128);  // owned badges, item ids, 0 = empty
  GUEST_ARRAY(int16_t, items, 0x1B4, 10);    // item ids, 0 = empty
  GUEST_ARRAY(int16_t, stored_items, 0x1C8, 32);
  GUEST_ARRAY(int16_t, equipped_badges, 0x208, 64);  // item ids, 0 = empty
  GUEST_ARRAY(uint8_t, battle_bytes, 0x288, 2);      // used by the battle and encounter code
  GUEST_FIELD(int8_t, coinless_victories, 0x28A);    // victories whose coin drop came to nothing
  GUEST_FIELD(int16_t, coinless_victory_word, 0x28C);
  GUEST_FIELD(int8_t, star_power_bars, 0x28E);
  GUEST_FIELD(int16_t, star_power, 0x290);  // 256 a bar
  GUEST_FIELD(uint8_t, cleared_292, 0x292);
  GUEST_ARRAY(int16_t, stat_counters, 0x294, 12);
  GUEST_FIELD(int32_t, walk_frames, 0x2AC);
  GUEST_FIELD(int32_t, run_frames, 0x2B0);
  GUEST_FIELD(int32_t, coins_total, 0x2B4);
  GUEST_FIELD(uint16_t, stand_frames, 0x2B8);
  GUEST_FIELD(int32_t, play_time, 0x2BC);  // in 1/60 s
  GUEST_FIELD(int16_t, room_counter_a, 0x2C0);
  GUEST_FIELD(int16_t, room_counter_b, 0x2C2);
  GUEST_FIELD(uint16_t, match_attempts, 0x2C0);   // the same words as the town rooms' table match counts
  GUEST_FIELD(uint16_t, match_successes, 0x2C2);  // them (a count of calls up to 999, and of matches)
  GUEST_ARRAY(int32_t, partner_party_frames, 0x2C4, 12);  // by partner number
  GUEST_ARRAY(int32_t, partner_field_frames, 0x2F4, 12);
  GUEST_FIELD(int32_t, play_time_stamp_a, 0x324);  // play time saved by a room
  GUEST_FIELD(int32_t, play_time_stamp_b, 0x328);
  GUEST_FIELD(uint16_t, pickup_counter_total, 0x32C);
  GUEST_FIELD(int16_t, play_counter_a, 0x32E);  // plays of a room's pay-to-play game
  GUEST_FIELD(int16_t, play_counter_b, 0x336);
  // The rooms' two minigames' records: the running totals and the best scores of games a
  // (plays at play_counter_a) and b (plays at play_counter_b).
  GUEST_FIELD(int32_t, game_total_a, 0x330);
  GUEST_FIELD(uint16_t, game_best_a, 0x334);
  GUEST_FIELD(int32_t, game_total_b, 0x338);
  GUEST_FIELD(uint16_t, game_best_b, 0x33C);
};

inline constexpr guest::GlobalRecord<PlayerStatsRecord> player_stats{0x8010F290};

inline constexpr int32_t kItemSlots = 10, kKeyItemSlots = 32, kBadgeSlots = 128, kStoredItemSlots = 32,
                         kEquippedBadgeSlots = 64;
// The item table: 32-byte records by item id.
GUEST_DATA(guest::kMainSection, 0x800878E0, kItemTable, guest::addr_t)
inline constexpr uint32_t kItemRecordSize = 0x20;
inline constexpr uint32_t kItemTypeFlags = 0x18;  // u16
inline constexpr uint32_t kItemMoveId = 0x1A;     // u8: the move a badge grants
inline constexpr uint32_t kItemHpValue = 0x1B;    // s8
inline constexpr uint32_t kItemFpValue = 0x1C;    // s8
inline constexpr uint16_t kItemTypeBattleUsable = 0x02, kItemTypeKey = 0x08, kItemTypeBadge = 0x40;

GUEST_DATA(guest::kNoSection, 0x8010CD10, coin_counter_shown, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010CD12, coin_counter_just_closed, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010CD20, used_item_index, guest::Global<int32_t>)

}  // namespace game
