#include "script_api/inventory_natives.h"

#include "calls/player_data.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "item_table_entry.h"

namespace game {

namespace {

// The lowest key-item or carried slot holding the item (item 0: the first empty one), or -1.
int32_t lowest_key_slot(const PlayerStatsRecord& stats, int32_t item) {
  for (int32_t i = 0; i < kKeyItemSlots; ++i)
    if (stats.key_items(i) == item)
      return i;
  return -1;
}
int32_t lowest_carried_slot(const PlayerStatsRecord& stats, int32_t item) {
  for (int32_t i = 0; i < kItemSlots; ++i)
    if (stats.items(i) == item)
      return i;
  return -1;
}

// (item, out): out := the answer for the item.
template <int32_t (*Answer)(guest::Rdram, int32_t)>
int32_t answer_for_item(guest::Rdram rdram, ScriptInstance script) {
  ScriptArgs args(script);
  const int32_t item = args.next_int();
  const ScriptVar out = args.next_var();
  out.set_int(Answer(rdram, item));
  return kScriptDoneGoOn;
}

int32_t key_item_owned(guest::Rdram rdram, int32_t item) {
  return lowest_key_slot(player_stats(rdram), item) >= 0 ? 1 : 0;
}
int32_t key_item_slot(guest::Rdram rdram, int32_t item) { return lowest_key_slot(player_stats(rdram), item); }
int32_t carried_item_slot(guest::Rdram rdram, int32_t item) { return lowest_carried_slot(player_stats(rdram), item); }
int32_t add_carried_item(guest::Rdram rdram, int32_t item) { return call::player_item_list_add(rdram, item); }
int32_t add_badge_or_item(guest::Rdram rdram, int32_t item) { return call::player_add_item_or_badge(rdram, item); }
int32_t take_carried_item(guest::Rdram rdram, int32_t item) {
  const PlayerStatsRecord stats = player_stats(rdram);
  const int32_t slot = lowest_carried_slot(stats, item);
  if (slot >= 0)
    stats.items(slot) = 0;
  call::player_item_list_compact(rdram);
  return slot;
}

}  // namespace

// (item): the first empty key-item slot takes it; item 16 raises the tally instead.
int32_t GiveKeyItem(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t item = ScriptArgs(script).next_int();
  const PlayerStatsRecord stats = player_stats(rdram);
  if (item == kTallyKeyItem) {
    stats.spend_counter() = static_cast<int8_t>(stats.spend_counter() + 1);
    return kScriptDoneGoOn;
  }
  const int32_t slot = lowest_key_slot(stats, 0);
  if (slot >= 0)
    stats.key_items(slot) = static_cast<int16_t>(item);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D68C8, GiveKeyItem)

// (slot): leaves a hole; the key-item list is never compacted.
int32_t ClearKeyItemSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  player_stats(rdram).key_items(ScriptArgs(script).next_int()) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6858, ClearKeyItemSlot)

int32_t TestKeyItemOwned(guest::Rdram rdram, ScriptInstance script, bool) {
  return answer_for_item<key_item_owned>(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D699C, TestKeyItemOwned)

int32_t LocateKeyItem(guest::Rdram rdram, ScriptInstance script, bool) {
  return answer_for_item<key_item_slot>(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6A14, LocateKeyItem)

int32_t GiveCarriedItem(guest::Rdram rdram, ScriptInstance script, bool) {
  return answer_for_item<add_carried_item>(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6A98, GiveCarriedItem)

// (slot): empties the slot and closes the gap.
int32_t ClearCarriedItemSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  player_stats(rdram).items(ScriptArgs(script).next_int()) = 0;
  call::player_item_list_compact(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D688C, ClearCarriedItemSlot)

int32_t LocateCarriedItem(guest::Rdram rdram, ScriptInstance script, bool) {
  return answer_for_item<carried_item_slot>(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6B18, LocateCarriedItem)

// (item, out): the slot the item was taken from, or -1; the list is compacted either way.
int32_t TakeCarriedItem(guest::Rdram rdram, ScriptInstance script, bool) {
  return answer_for_item<take_carried_item>(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6B9C, TakeCarriedItem)

int32_t GiveBadgeOrItem(guest::Rdram rdram, ScriptInstance script, bool) {
  return answer_for_item<add_badge_or_item>(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6FF8, GiveBadgeOrItem)

// (item): removes the badge from the owned and the equipped lists.
int32_t PurgeBadge(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t item = ScriptArgs(script).next_int();
  const PlayerStatsRecord stats = player_stats(rdram);
  for (int32_t i = 0; i < kBadgeSlots; ++i)
    if (stats.badges(i) == item)
      stats.badges(i) = 0;
  for (int32_t i = 0; i < kEquippedBadgeSlots; ++i)
    if (stats.equipped_badges(i) == item)
      stats.equipped_badges(i) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7050, PurgeBadge)

int32_t ReadTally(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(player_stats(rdram).spend_counter());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6C4C, ReadTally)

// (amount): the tally goes down, and a result negative as a signed byte becomes 0.
int32_t SpendTally(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t amount = ScriptArgs(script).next_int();
  const PlayerStatsRecord stats = player_stats(rdram);
  const auto tally = static_cast<int8_t>(stats.spend_counter() - amount);
  stats.spend_counter() = tally < 0 ? int8_t{0} : tally;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6C94, SpendTally)

// (amount): the counter's new value goes to local word 0.
int32_t GrantCoins(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = call::player_coins_add(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7278, GrantCoins)

int32_t GrantPoints(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = call::player_star_points_add(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D72B4, GrantPoints)

int32_t GrantCollectibles(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = call::player_collectibles_add(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D72F0, GrantCollectibles)

// (item, out A, out B): the two signed bytes +0x1B and +0x1C of the item's table entry.
int32_t ReadItemTableBytes(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ItemTableEntry entry = item_table_entry(rdram, args.next_int());
  args.next_var().set_int(entry.byteA());
  args.next_var().set_int(entry.byteB());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D732C, ReadItemTableBytes)

}  // namespace game
