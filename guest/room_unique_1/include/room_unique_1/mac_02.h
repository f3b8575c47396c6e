#pragma once

// Room mac_02's own code: the result of one item or of a pair of items looked up in the
// room's combination tables (item 150 with a random outcome), the variable paired with
// an item set, the player's used and free item slots counted, and a scene set-up that
// tints every model outside group 71, blackens the blend colour and the background, and
// flags the NPCs.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kMac02Section, 309);

inline constexpr int32_t kMac02Items = 29, kMac02PairExceptions = 8, kMac02RandomOutcomes = 23,
                         kMac02RecordedItems = 52;

// A result record: the two words stored into the out variables.
struct ItemCombinationResult : guest::Record<ItemCombinationResult, 0x08> {
  using Record::Record;
  GUEST_FIELD(int32_t, second, 0x00);  // B, into the second out variable
  GUEST_FIELD(int32_t, first, 0x04);   // A, into the first
};
// A pair outside the grid: its two items (either order) and its result number.
struct ItemPairException : guest::Record<ItemPairException, 0x0C> {
  using Record::Record;
  GUEST_FIELD(int32_t, item_a, 0x00);
  GUEST_FIELD(int32_t, item_b, 0x04);
  GUEST_FIELD(int32_t, result, 0x08);
};

GUEST_DATA(kMac02Section, 0x80248A98, mac_02_item_ids, guest::GlobalArray<int32_t, 29>)
GUEST_DATA(kMac02Section, 0x80248B10, mac_02_results, guest::addr_t)
GUEST_DATA(kMac02Section, 0x80248CB0, mac_02_single_results, guest::GlobalArray<int8_t, 29>)
GUEST_DATA(kMac02Section, 0x80248CD0, mac_02_single_variant_results, guest::GlobalArray<int8_t, 29>)
GUEST_DATA(kMac02Section, 0x80248CF0, mac_02_pair_grid, guest::GlobalArray<int8_t, 841>)  // [smaller][larger]
GUEST_DATA(kMac02Section, 0x8024903C, mac_02_pair_exceptions, guest::addr_t)
GUEST_DATA(kMac02Section, 0x8024909C, mac_02_random_outcomes, guest::GlobalArray<int32_t, 23>)
GUEST_DATA(kMac02Section, 0x802493A0, mac_02_recorded_items, guest::GlobalArray<int32_t, 52>)
GUEST_DATA(kMac02Section, 0x80249470, mac_02_recorded_item_vars, guest::GlobalArray<int32_t, 52>)

inline ItemCombinationResult mac_02_result(guest::Rdram rdram, int32_t k) {
  return ItemCombinationResult(rdram, data::mac_02_results + ItemCombinationResult::kSize * static_cast<uint32_t>(k));
}
inline ItemPairException mac_02_pair_exception(guest::Rdram rdram, int32_t row) {
  return ItemPairException(rdram, data::mac_02_pair_exceptions + ItemPairException::kSize * static_cast<uint32_t>(row));
}

// Script functions (all return 2).
int32_t mac_02_SetUpSceneTint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_02_GetSingleItemResult(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_02_GetItemPairResult(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_02_RecordItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_02_CountUsedItemSlots(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_02_CountFreeItemSlots(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
