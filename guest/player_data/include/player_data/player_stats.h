#pragma once

// The functions over the records of game_data/player_stats.h.

#include "game_data/player_stats.h"

namespace game {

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
