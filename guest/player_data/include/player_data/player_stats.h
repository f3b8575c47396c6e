#pragma once

// The player's persistent statistics and inventory, one record at a fixed address,
// saved and restored whole with the game, and the lists and counters kept in it.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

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
  GUEST_ARRAY(int32_t, partner_party_frames, 0x2C4, 12);  // by partner number
  GUEST_ARRAY(int32_t, partner_field_frames, 0x2F4, 12);
  GUEST_FIELD(int32_t, play_time_stamp_a, 0x324);  // play time saved by a room
  GUEST_FIELD(int32_t, play_time_stamp_b, 0x328);
  GUEST_FIELD(uint16_t, pickup_counter_total, 0x32C);
  GUEST_FIELD(int16_t, play_counter_a, 0x32E);  // plays of a room's pay-to-play game
  GUEST_FIELD(int16_t, play_counter_b, 0x336);
};

inline constexpr guest::GlobalRecord<PlayerStatsRecord> player_stats{0x8010F290};

inline constexpr int32_t kItemSlots = 10, kKeyItemSlots = 32, kBadgeSlots = 128, kStoredItemSlots = 32,
                         kEquippedBadgeSlots = 64;
// The item table: 32-byte records by item id.
inline constexpr guest::addr_t kItemTable = 0x800878E0;
inline constexpr uint32_t kItemRecordSize = 0x20;
inline constexpr uint32_t kItemTypeFlags = 0x18;  // u16
inline constexpr uint32_t kItemMoveId = 0x1A;     // u8: the move a badge grants
inline constexpr uint32_t kItemHpValue = 0x1B;    // s8
inline constexpr uint32_t kItemFpValue = 0x1C;    // s8
inline constexpr uint16_t kItemTypeBattleUsable = 0x02, kItemTypeKey = 0x08, kItemTypeBadge = 0x40;

inline constexpr guest::Global<int16_t> coin_counter_shown{0x8010CD10};
inline constexpr guest::Global<int16_t> coin_counter_just_closed{0x8010CD12};
inline constexpr guest::Global<int32_t> used_item_index{0x8010CD20};

guest::addr_t player_data_ptr(guest::Rdram rdram);
// The item lists: each returns the slot used, or -1 when the list is full.
int32_t player_item_list_add(guest::Rdram rdram, int32_t item);
int32_t player_count_item_slots_used(guest::Rdram rdram);
int32_t player_count_item_slots_free(guest::Rdram rdram);
int32_t player_locate_item(guest::Rdram rdram, int32_t item);
void player_item_list_compact(guest::Rdram rdram);
int32_t player_add_item_or_badge(guest::Rdram rdram, int32_t item);
int32_t player_stored_item_list_add(guest::Rdram rdram, int32_t item);
void player_remove_used_item(guest::Rdram rdram);
// The counters: each returns the new value.
int32_t player_coins_add(guest::Rdram rdram, int32_t delta);
int32_t player_star_points_add(guest::Rdram rdram, int32_t delta);
void player_star_power_bar_add(guest::Rdram rdram);
void player_star_power_bars_set(guest::Rdram rdram, int32_t bars);
int32_t player_restore_fp(guest::Rdram rdram, int32_t amount);
int32_t player_restore_hp(guest::Rdram rdram, int32_t amount);
int32_t player_hp_is_full(guest::Rdram rdram);
int32_t player_spend_counter_add(guest::Rdram rdram, int32_t delta);
// The second item list's used and free slots.
int32_t player_count_item_list2_used(guest::Rdram rdram);
int32_t player_count_item_list2_free(guest::Rdram rdram);
// Adds to the collectible counter (0 to 222); gains also count into its total.
int32_t player_collectibles_add(guest::Rdram rdram, int32_t amount);
// Adds to the star power, up to its bars, and starts the status bar's gain flash.
void player_gauge_add(guest::Rdram rdram, int32_t amount);
// Takes HP, never below 1; a negative amount leaves exactly 1.
void player_lose_hp(guest::Rdram rdram, int32_t amount);
int32_t player_fp_is_full(guest::Rdram rdram);
// Takes from the spend counter, not below 0; returns the new value.
int32_t player_special_count_sub(guest::Rdram rdram, int32_t amount);
int32_t player_special_count_get(guest::Rdram rdram);

// Uses the item in slot `slot` (0 to 9) of the player's item list from the field: loads
// the item-use code and starts its script; returns the started script's id.
int32_t field_use_item(guest::Rdram rdram, int32_t slot);

}  // namespace game
