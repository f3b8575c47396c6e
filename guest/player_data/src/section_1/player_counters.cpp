// The player's small counter routines: the second item list's fill, the collectibles,
// the star-power gain with the status bar's flash, HP loss, the FP-full test and the
// spend counter's take and read.

#include "calls/player_data.h"
#include "game_data/status_bar.h"
#include "guest/resident_sections.h"
#include "player_data/player_stats.h"

namespace game {

namespace {

constexpr int32_t kCollectiblesMax = 222;
constexpr int8_t kGaugeFlashRequested = 1, kGaugeFlashFrames = 60;

}  // namespace

// A slot is used when it is not 0. Each slot is looked at, so gaps in the list do not matter.
int32_t player_count_item_list2_used(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t used = 0;
  for (int32_t i = 0; i < kStoredItemSlots; ++i)
    used += stats.stored_items(i) != 0 ? 1 : 0;
  return used;
}
GUEST_FUNCTION(guest::kSection1, 0x800E7814, player_count_item_list2_used)

int32_t player_count_item_list2_free(guest::Rdram rdram) {
  return kStoredItemSlots - call::player_count_item_list2_used(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800E7848, player_count_item_list2_free)

int32_t player_collectibles_add(guest::Rdram rdram, int32_t amount) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Summed in 32 bits and clamped before narrowing to the stored byte: 220 + 5 gives 222, and 3 -
  // 10 gives 0.
  int32_t sum = stats.pickup_counter() + amount;
  sum = sum > kCollectiblesMax ? kCollectiblesMax : sum < 0 ? 0 : sum;
  stats.pickup_counter() = static_cast<uint8_t>(sum);
  // The running total takes the whole amount even when the counter hits its limit, and losses
  // leave it alone. At 220, adding 5 raises the counter by 2 but the total by 5.
  if (amount > 0)
    stats.pickup_counter_total() = static_cast<uint16_t>(stats.pickup_counter_total() + amount);
  return stats.pickup_counter();
}
GUEST_FUNCTION(guest::kSection1, 0x800EA170, player_collectibles_add)

void player_gauge_add(guest::Rdram rdram, int32_t amount) {
  const PlayerStatsRecord stats = player_stats(rdram);
  const StatusBarRecord bar = status_bar(rdram);
  const int16_t old = stats.star_power();
  bar.star_power_flash_state() = kGaugeFlashRequested;
  bar.star_power_flash_frames() = kGaugeFlashFrames;
  // Taken from the value before the gain, in steps of 32: an old value of 300 gives 9.
  bar.star_power_flash_base() = static_cast<int8_t>(old / 32);
  const uint32_t sum = static_cast<uint32_t>(amount) + static_cast<uint16_t>(stats.star_power().get());
  stats.star_power() = static_cast<int16_t>(sum);
  // Each bar holds 256. With 2 bars the cap is 512, so 500 + 20 ends at 512.
  const int32_t cap = stats.star_power_bars() * 256;
  if (cap < stats.star_power())
    stats.star_power() = static_cast<int16_t>(cap);
  // Copied after the cap, so the status bar record gets the value that was really stored.
  bar.shown_star_power() = stats.star_power().get();
}
GUEST_FUNCTION(guest::kSection1, 0x800EA1F4, player_gauge_add)

void player_lose_hp(guest::Rdram rdram, int32_t amount) {
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t hp = stats.hp();
  // This function never leaves HP below 1: 5 - 7 gives 1, and a negative amount sets 1 whatever
  // the HP was. An amount of 0 leaves positive HP unchanged.
  if (amount > 0)
    hp -= amount;
  if (amount < 0 || hp <= 0)
    hp = 1;
  stats.hp() = static_cast<int8_t>(hp);
}
GUEST_FUNCTION(guest::kSection1, 0x800EA334, player_lose_hp)

int32_t player_fp_is_full(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Tests equality, so a value above the maximum would not count as full.
  return stats.fp() == stats.max_fp() ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EA37C, player_fp_is_full)

int32_t player_special_count_sub(guest::Rdram rdram, int32_t amount) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Works in 8 bits and reads the top bit as a sign: 10 - 4 gives 6, while 3 - 5 wraps to 254, has
  // the top bit set and is stored as 0.
  const uint8_t left = static_cast<uint8_t>(static_cast<uint8_t>(stats.spend_counter().get()) - amount);
  stats.spend_counter() = (left & 0x80) != 0 ? int8_t{0} : static_cast<int8_t>(left);
  return stats.spend_counter();
}
GUEST_FUNCTION(guest::kSection1, 0x800EA3B8, player_special_count_sub)

int32_t player_special_count_get(guest::Rdram rdram) { return player_stats(rdram).spend_counter(); }
GUEST_FUNCTION(guest::kSection1, 0x800EA3E4, player_special_count_get)

}  // namespace game
