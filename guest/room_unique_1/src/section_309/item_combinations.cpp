// Room mac_02's item combination tables, recorded items, item-slot counts and scene tint.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "room_unique_1/mac_02.h"
#include "script_interpreter/native.h"

namespace game {

namespace mac_02_room {

// This item skips the single-item tables and gets a random result instead.
constexpr int32_t kRandomItem = 150;
constexpr int32_t kCoinFlipItem = 194, kTableOutcomeKind = 4;
constexpr int32_t kUntintedGroup = 71;
constexpr int32_t kSceneNpcSlots = 64;
constexpr int8_t kKeptNpcId = -4;
constexpr uint32_t kSceneNpcFlag = 0x00800000;

// The item's position in the item id table, kMac02Items when it is not there.
int32_t item_position(guest::Rdram rdram, int32_t item) {
  int32_t i = 0;
  // The bound is tested before the table is read, and the first match wins. Callers must compare
  // the result with kMac02Items before using it as an index.
  while (i < kMac02Items && data::mac_02_item_ids(rdram, i) != item)
    ++i;
  return i;
}

// var_a and var_b are script words naming the variables to write, so callers fetch them with
// next_raw; next_int would give the variables' current values.
void store_pair(guest::Rdram rdram, ScriptInstance script, int32_t var_a, int32_t var_b, int32_t a, int32_t b) {
  call::evt_store_int(rdram, script, var_a, a);
  call::evt_store_int(rdram, script, var_b, b);
}
// k is a row of the result table. Both callers start from k = 0, so row 0 is the answer for an
// item or pair that has no entry.
void store_result(guest::Rdram rdram, ScriptInstance script, int32_t var_a, int32_t var_b, int32_t k) {
  const ItemCombinationResult r = mac_02_result(rdram, k);
  store_pair(rdram, script, var_a, var_b, r.first(), r.second());
}

}  // namespace mac_02_room

int32_t mac_02_GetSingleItemResult(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_02_room;
  ScriptArgs args(script);
  // Each read moves on to the next script argument, so the order of these declarations is the
  // script's argument order: two output variables, then the inputs. Comma-separated declarators
  // are evaluated left to right, which call arguments would not guarantee.
  const int32_t var_a = args.next_raw(), var_b = args.next_raw();
  const int32_t item = args.next_int(), variant = args.next_int();
  // A first draw below 500 gives the fixed pair (194, 0). Otherwise a second draw, reduced by the
  // modulo to a table index, picks the first value and 4 is stored as the second. The variant
  // argument plays no part.
  if (item == kRandomItem) {
    if (call::random_number(rdram, 1000) < 500)
      store_pair(rdram, script, var_a, var_b, kCoinFlipItem, 0);
    else
      store_pair(rdram, script, var_a, var_b,
                 data::mac_02_random_outcomes(rdram, call::random_number(rdram, 10000) % kMac02RandomOutcomes),
                 kTableOutcomeKind);
    return kScriptDoneGoOn;
  }
  const int32_t i = item_position(rdram, item);
  int32_t k = 0;
  // Variant 0 reads the ordinary result table, anything else the variant table; both are indexed
  // by the item's position, not its id.
  if (i < kMac02Items)
    k = variant == 0 ? data::mac_02_single_results(rdram, i) : data::mac_02_single_variant_results(rdram, i);
  store_result(rdram, script, var_a, var_b, k);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac02Section, 0x80242C44, mac_02_GetSingleItemResult)

int32_t mac_02_GetItemPairResult(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_02_room;
  ScriptArgs args(script);
  const int32_t var_a = args.next_raw(), var_b = args.next_raw();
  const int32_t x = args.next_int(), y = args.next_int();
  const int32_t i = item_position(rdram, x), j = item_position(rdram, y);
  int32_t k = 0;
  bool from_grid = false;
  if (i < kMac02Items && j < kMac02Items) {
    // Putting the lower position first makes the lookup independent of the order in which the
    // items were given. Positions 5 and 2 both ways read row 2, column 5, at index kMac02Items * 2
    // + 5.
    const int32_t low = i < j ? i : j, high = i < j ? j : i;
    const int32_t b = data::mac_02_pair_grid(rdram, kMac02Items * low + high);
    // A grid entry of 0 or less means the grid has no result, which sends the pair on to the
    // exception list.
    if (b > 0) {
      k = b;
      from_grid = true;
    }
  }
  // Also reached when either item is missing from the id table, which is why the rows are matched
  // by item id and in both orders. The search does not stop at a match, so the last matching row
  // decides.
  if (!from_grid)
    for (int32_t row = 0; row < kMac02PairExceptions; ++row) {
      const ItemPairException e = mac_02_pair_exception(rdram, row);
      if ((e.item_a() == x && e.item_b() == y) || (e.item_a() == y && e.item_b() == x))
        k = e.result();
    }
  store_result(rdram, script, var_a, var_b, k);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac02Section, 0x80242DBC, mac_02_GetItemPairResult)

int32_t mac_02_RecordItem(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t item = args.next_int();
  // Two parallel tables: the item found at i sets the variable named at the same i to 1. Only the
  // first match counts, and an unlisted item changes nothing.
  for (int32_t i = 0; i < kMac02RecordedItems; ++i)
    if (data::mac_02_recorded_items(rdram, i) == item) {
      call::evt_store_int(rdram, ScriptInstance(rdram, 0), data::mac_02_recorded_item_vars(rdram, i), 1);
      break;
    }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac02Section, 0x80242F60, mac_02_RecordItem)

int32_t mac_02_CountUsedItemSlots(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Fetched raw because the count is written to this variable; mac_02_CountFreeItemSlots does the
  // same.
  const int32_t var = args.next_raw();
  call::evt_store_int(rdram, script, var, call::player_count_item_slots_used(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac02Section, 0x80243040, mac_02_CountUsedItemSlots)

int32_t mac_02_CountFreeItemSlots(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t var = args.next_raw();
  call::evt_store_int(rdram, script, var, call::player_count_item_slots_free(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac02Section, 0x80243088, mac_02_CountFreeItemSlots)

int32_t mac_02_SetUpSceneTint(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace mac_02_room;
  call::model_group_set_tint_modes(rdram, kUntintedGroup, -1, 1, 1);
  call::set_model_blend_color(rdram, 0, 0, 0, 255);
  const CameraRecord camera = cameras(rdram, 0);
  // Sets all three background channels of camera 0 to 0, the same black as the blend colour above.
  for (int32_t c = 0; c < 3; ++c)
    camera.background_color(c) = 0;
  for (int32_t slot = 0; slot < kSceneNpcSlots; ++slot) {
    const NpcRecord npc = call::npc_by_list_index(rdram, slot);
    // The address is checked first because the other two tests read the record itself. Records
    // with no flags set and the one id -4 are passed over; the flag is ORed in, so the other flags
    // survive and a repeat call changes nothing.
    if (npc.address() != 0 && npc.flags() != 0 && npc.npc_id() != kKeptNpcId)
      npc.flags() |= kSceneNpcFlag;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac02Section, 0x802405F0, mac_02_SetUpSceneTint)

}  // namespace game
