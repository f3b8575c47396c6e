// The player data's reset to a new game's values, the item, badge and stored-item lists,
// and the counters (coins, star points, star power, HP and FP) kept in the record.

#include "calls/player_data.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "guest/resident_sections.h"
#include "player_data/player_data_reset.h"
#include "player_data/player_stats.h"

namespace game {

namespace {

constexpr int16_t kCoinsMax = 999;
constexpr uint32_t kCoinsTotalMax = 99999;
constexpr int32_t kStarPointsMax = 100;
constexpr int32_t kRaiseMaximum = -2, kFillToMaximum = -1;

// The item number is cut to 16 bits and used as an index without a range check, so callers must
// pass a valid item.
uint16_t item_type_flags(guest::Rdram rdram, int32_t item) {
  return guest::load<uint16_t>(rdram,
                               data::kItemTable + kItemRecordSize * static_cast<uint16_t>(item) + kItemTypeFlags);
}

// The first slot of a list holding `item`, or -1.
template <class List>
int32_t find_in(List list, int32_t count, int32_t item) {
  // The list is any callable that maps an index to a slot, so one loop serves every item list in
  // the record. Searching for 0 finds the first empty slot.
  for (int32_t i = 0; i < count; ++i) {
    if (list(i) == item)
      return i;
  }
  return -1;
}

// Stores the item in the first empty slot of a list; -1 when it is full.
template <class List>
int32_t store_in_first_empty(List list, int32_t count, int32_t item) {
  const int32_t slot = find_in(list, count, 0);
  // When the list is full nothing is written, and the -1 from the search goes back to the caller.
  if (slot >= 0)
    list(slot) = static_cast<int16_t>(item);
  return slot;
}

// HP and FP restore alike: -2 raises the maximum and fills, -1 fills, a positive
// amount adds up to the maximum, anything else only holds the value to the maximum.
int32_t restore(guest::Field<int8_t> value, guest::Field<int8_t> maximum, int32_t amount) {
  // The two special amounts must be handled before the general case, which would treat them as
  // plain negatives. With a maximum of 10, -2 makes both fields 11.
  if (amount == kRaiseMaximum) {
    // Both parameters are handles onto the record, so these writes reach the player's data
    // although they are passed by value.
    maximum += 1;
    value = maximum.get();
    return maximum;
  }
  if (amount == kFillToMaximum) {
    value = maximum.get();
    return value;
  }
  // Summed in 32 bits, so the comparison with the maximum sees the true sum: 8 + 5 with a maximum
  // of 10 stores 10. An amount of 0 or below -2 takes nothing away.
  const int32_t wanted = amount > 0 ? value + amount : value.get();
  value = static_cast<int8_t>(wanted > maximum ? maximum.get() : wanted);
  return value;
}

}  // namespace

// Writes the starting values field by field: level 1, HP 10, FP 5 and BP 3, with empty lists and
// zeroed counters. Current and base maximums are set together so that they start out equal. Some
// ranges are cleared by raw offset, so moving fields in the record means checking those loops as
// well.
void player_data_reset(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  data::coin_counter_shown(rdram) = 0;
  data::coin_counter_just_closed(rdram) = 0;
  stats.hammer_level() = -1;
  stats.hp() = 10;
  stats.max_hp() = 10;
  stats.base_max_hp() = 10;
  stats.fp() = 5;
  stats.max_fp() = 5;
  stats.base_max_fp() = 5;
  stats.max_bp() = 3;
  stats.level() = 1;
  stats.boots_level() = 0;
  stats.ability_6_granted() = 0;
  stats.coins() = 0;
  // The end is inclusive: four bytes here and three in the next loop.
  for (uint32_t offset = 0x0E; offset <= 0x11; ++offset)
    stats.field<uint8_t>(offset) = 0;
  for (uint32_t offset = 0x288; offset <= 0x28A; ++offset)
    stats.field<uint8_t>(offset) = 0;
  stats.coinless_victory_word() = -1;
  stats.star_power_bars() = 0;
  stats.star_power() = 0;
  stats.cleared_292() = 0;
  stats.current_partner() = 0;
  // Here the end is exclusive: 0x60 bytes, cleared as 48 halfwords.
  for (uint32_t offset = 0x014; offset < 0x074; offset += 2)
    stats.field<uint16_t>(offset) = 0;
  for (int32_t i = kKeyItemSlots - 1; i >= 0; --i)
    stats.key_items(i) = 0;
  for (int32_t i = kBadgeSlots - 1; i >= 0; --i)
    stats.badges(i) = 0;
  for (int32_t i = kItemSlots - 1; i >= 0; --i)
    stats.items(i) = 0;
  for (int32_t i = kEquippedBadgeSlots - 1; i >= 0; --i)
    stats.equipped_badges(i) = 0;
  for (int32_t i = kStoredItemSlots - 1; i >= 0; --i)
    stats.stored_items(i) = 0;
  for (int32_t i = 0; i < 12; ++i)
    stats.stat_counters(i) = 0;
  stats.walk_frames() = 0;
  stats.run_frames() = 0;
  stats.coins_total() = 0;
  stats.play_time() = 0;
  stats.stand_frames() = 0;
  stats.room_counter_a() = 0;
  stats.room_counter_b() = 0;
  for (int32_t i = 0; i < 12; ++i) {
    stats.partner_party_frames(i) = 0;
    stats.partner_field_frames(i) = 0;
  }
  // Eleven halfwords, again with an exclusive end.
  for (uint32_t offset = 0x328; offset < 0x33E; offset += 2)
    stats.field<uint16_t>(offset) = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E73A0, player_data_reset)

guest::addr_t player_data_ptr(guest::Rdram) { return player_stats.address; }
GUEST_FUNCTION(guest::kSection1, 0x800E7564, player_data_ptr)

int32_t player_item_list_add(guest::Rdram rdram, int32_t item) {
  // Compacting packs the items against the end of the list, so if there is room, slot 0 is empty
  // and takes the new item. The result is therefore 0, or -1 when the list is full.
  call::player_item_list_compact(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  return store_in_first_empty([&](int32_t i) { return stats.items(i); }, kItemSlots, item);
}
GUEST_FUNCTION(guest::kSection1, 0x800E7574, player_item_list_add)

int32_t player_count_item_slots_used(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t used = 0;
  // Counts every slot, so the list need not be compacted first.
  for (int32_t i = 0; i < kItemSlots; ++i)
    used += stats.items(i) != 0 ? 1 : 0;
  return used;
}
GUEST_FUNCTION(guest::kSection1, 0x800E75EC, player_count_item_slots_used)

int32_t player_count_item_slots_free(guest::Rdram rdram) {
  return kItemSlots - call::player_count_item_slots_used(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800E7620, player_count_item_slots_free)

int32_t player_locate_item(guest::Rdram rdram, int32_t item) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Key items have their own list, and the returned slot does not say which list it belongs to.
  // The badge list is not searched.
  if ((item_type_flags(rdram, item) & kItemTypeKey) != 0)
    return find_in([&](int32_t i) { return stats.key_items(i); }, kKeyItemSlots, static_cast<int16_t>(item));
  return find_in([&](int32_t i) { return stats.items(i); }, kItemSlots, static_cast<int16_t>(item));
}
GUEST_FUNCTION(guest::kSection1, 0x800E7644, player_locate_item)

// Moves the items toward the end of the list, keeping their order.
void player_item_list_compact(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Starts at the last slot but one, since the last has nowhere to go. With four slots, A 0 B 0
  // first becomes A 0 0 B and then 0 0 A B.
  for (int32_t i = kItemSlots - 2; i >= 0; --i) {
    if (stats.items(i) == 0)
      continue;
    // Searching from the end finds the empty slot next to the items already packed, which is what
    // keeps the order.
    for (int32_t j = kItemSlots - 1; j > i; --j) {
      if (stats.items(j) == 0) {
        stats.items(j) = stats.items(i).get();
        stats.items(i) = 0;
        break;
      }
    }
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E76CC, player_item_list_compact)

// A badge's slot, or 0 when the badge list is full (as for slot 0).
int32_t player_add_item_or_badge(guest::Rdram rdram, int32_t item) {
  // Anything without the badge flag goes to the item list, and that list's -1 for full is passed
  // on unchanged, unlike the badge path's 0.
  if ((item_type_flags(rdram, item) & kItemTypeBadge) == 0)
    return call::player_item_list_add(rdram, item);
  const PlayerStatsRecord stats = player_stats(rdram);
  const int32_t slot = store_in_first_empty([&](int32_t i) { return stats.badges(i); }, kBadgeSlots, item);
  return slot < 0 ? 0 : slot;
}
GUEST_FUNCTION(guest::kSection1, 0x800E773C, player_add_item_or_badge)

int32_t player_stored_item_list_add(guest::Rdram rdram, int32_t item) {
  // This list is not compacted, so a new item fills the first gap: with slots 5, 0, 7 it goes into
  // slot 1.
  const PlayerStatsRecord stats = player_stats(rdram);
  return store_in_first_empty([&](int32_t i) { return stats.stored_items(i); }, kStoredItemSlots, item);
}
GUEST_FUNCTION(guest::kSection1, 0x800E77C4, player_stored_item_list_add)

int32_t player_coins_add(guest::Rdram rdram, int32_t delta) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // The sum is narrowed to 16 bits before the limits are applied, so it has to fit. Then 990 + 20
  // ends at 999 and 5 - 20 ends at 0.
  stats.coins() = static_cast<int16_t>(stats.coins() + delta);
  if (stats.coins() > kCoinsMax)
    stats.coins() = kCoinsMax;
  if (stats.coins() < 0)
    stats.coins() = 0;
  // The lifetime total takes the full gain even when the purse is capped, and spending never
  // lowers it. It stops at its own limit.
  if (delta > 0) {
    stats.coins_total() += delta;
    if (static_cast<uint32_t>(stats.coins_total().get()) > kCoinsTotalMax)
      stats.coins_total() = static_cast<int32_t>(kCoinsTotalMax);
  }
  return stats.coins();
}
GUEST_FUNCTION(guest::kSection1, 0x800EA0C0, player_coins_add)

int32_t player_star_points_add(guest::Rdram rdram, int32_t delta) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Clamped in 32 bits before it is stored in 8: 95 + 10 gives 100, and 5 - 10 gives 0.
  int32_t points = stats.star_points() + delta;
  points = points > kStarPointsMax ? kStarPointsMax : points < 0 ? 0 : points;
  stats.star_points() = static_cast<int8_t>(points);
  return stats.star_points();
}
GUEST_FUNCTION(guest::kSection1, 0x800EA128, player_star_points_add)

void player_star_power_bar_add(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // A new bar also refills all the others, since the power is set to 256 for each bar: going from
  // 2 bars to 3 gives 768. That matches the cap used by player_gauge_add.
  stats.star_power_bars() += 1;
  stats.star_power() = static_cast<int16_t>(static_cast<uint8_t>(stats.star_power_bars().get()) << 8);
}
GUEST_FUNCTION(guest::kSection1, 0x800EA1B4, player_star_power_bar_add)

void player_star_power_bars_set(guest::Rdram rdram, int32_t bars) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // The count is kept in 8 bits and read back as unsigned before the shift. The power is set to
  // full for the new count, so 5 bars give 1280 whatever was left before.
  stats.star_power_bars() = static_cast<int8_t>(bars);
  stats.star_power() = static_cast<int16_t>(static_cast<uint8_t>(stats.star_power_bars().get()) << 8);
}
GUEST_FUNCTION(guest::kSection1, 0x800EA1D8, player_star_power_bars_set)

int32_t player_restore_fp(guest::Rdram rdram, int32_t amount) {
  const PlayerStatsRecord stats = player_stats(rdram);
  return restore(stats.fp(), stats.max_fp(), amount);
}
GUEST_FUNCTION(guest::kSection1, 0x800EA264, player_restore_fp)

int32_t player_restore_hp(guest::Rdram rdram, int32_t amount) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // An amount of -2 raises max_hp only; base_max_hp stays as it was.
  return restore(stats.hp(), stats.max_hp(), amount);
}
GUEST_FUNCTION(guest::kSection1, 0x800EA2CC, player_restore_hp)

int32_t player_hp_is_full(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  return stats.hp() == stats.max_hp() ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EA360, player_hp_is_full)

int32_t player_spend_counter_add(guest::Rdram rdram, int32_t delta) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // No limits are applied here, so the sum wraps at 8 bits: 120 + 10 is stored as -126. The floor
  // at 0 exists only in player_special_count_sub.
  stats.spend_counter() = static_cast<int8_t>(stats.spend_counter() + delta);
  return stats.spend_counter();
}
GUEST_FUNCTION(guest::kSection1, 0x800EA398, player_spend_counter_add)

void player_remove_used_item(guest::Rdram rdram) {
  const int32_t index = data::used_item_index(rdram);
  // An index outside the list would clear a neighbouring field: nothing is cleared then.
  if (index >= 0 && index < kItemSlots)
    player_stats(rdram).items(index) = 0;
  // Runs even when nothing was cleared. Afterwards the removed item's slot may hold an earlier
  // item, so the stored index must not be used again to name it.
  call::player_item_list_compact(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800EA47C, player_remove_used_item)

}  // namespace game
