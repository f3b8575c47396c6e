#include "battle_actors/script_loaders.h"

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "data/battle_actors.h"
#include "game_data/battle_record.h"
#include "game_data/item_table.h"
#include "game_data/player_stats.h"
#include "recomp/overlays.h"

namespace game {

namespace {

// The list ends where the item rows begin, whatever it holds.
constexpr int32_t kOwnOverlayItemWords = static_cast<int32_t>((data::kItemOverlayTable - data::kOwnOverlayItems) / 4);

ScriptOverlayEntry item_overlay_row(guest::Rdram rdram, int16_t item) {
  int32_t row = -1;
  for (int32_t i = 0; i < kOwnOverlayItemWords; ++i) {
    const uint32_t word = guest::load<uint32_t>(rdram, data::kOwnOverlayItems + static_cast<guest::addr_t>(i) * 4);
    if (word == 0)
      break;
    if (word == static_cast<uint32_t>(static_cast<int32_t>(item))) {
      row = i;
      break;
    }
  }
  if (row < 0)
    row = (item_record(rdram, item).type_flags() & kItemUsesFirstOverlay) != 0 ? 0 : 1;
  return ScriptOverlayEntry(rdram, data::kItemOverlayTable).at(row);
}

// Copies the row's overlay in over whatever held its range (the battle menus among them,
// which share the load address), and hands its main script to the script.
void load_script_overlay(guest::Rdram rdram, ScriptInstance script, ScriptOverlayEntry row) {
  const uint32_t start = row.rom_start(), end = row.rom_end();
  const guest::addr_t destination = row.load_address();
  if (end > start)
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(destination), end - start);
  call::load_rom_range(rdram, start, end, destination);
  script.localWords(0) = static_cast<int32_t>(row.main_script().get());
}

}  // namespace

// The item must be in the player's list; an item that is not removes nothing.
int32_t ReadyItemScript(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  const int16_t item = battle.selected_item();
  const PlayerStatsRecord stats = player_stats(rdram);
  for (int32_t i = 0; i < kItemSlots; ++i) {
    if (stats.items(i) == item) {
      stats.items(i) = 0;
      call::player_item_list_compact(rdram);
      break;
    }
  }
  const int16_t move = battle.selected_move();
  if (move == kItemMoveA && battle.refuse_statuses() == kItemMoveARefusal)
    call::deduct_move_fp_cost(rdram);
  if (move == kItemMoveB && battle.refuse_statuses() == kItemMoveBRefusal)
    call::deduct_move_fp_cost(rdram);
  const ScriptOverlayEntry row = item_overlay_row(rdram, item);
  load_script_overlay(rdram, script, row);
  script.localWords(1) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80267ED0, ReadyItemScript)

// The item stays in the inventory. The target is the entry the list's first place names;
// a place outside the list (which an empty list leaves as it was) records none.
int32_t ReadyItemScriptOnTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  const int16_t item = battle.selected_item();
  const BattleActor player(rdram, battle.player_actor());
  battle.attack_flags() = 0;
  battle.targeting_flags() = static_cast<int32_t>(item_record(rdram, item).targeting_flags() | kItemTargetingChosen);
  call::build_target_list_current(rdram, player);
  const int32_t place = player.target_order(0);
  if (place >= 0 && place < BattleActor::kTargets) {
    const TargetEntry entry = player.target(place);
    battle.chosen_target() = static_cast<uint16_t>(entry.actor());
    battle.chosen_target_part() = static_cast<uint8_t>(entry.part_index());
  }
  load_script_overlay(rdram, script, item_overlay_row(rdram, item));
  script.localWords(1) = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026801C, ReadyItemScriptOnTarget)

int32_t ReadyMoveScript(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  load_script_overlay(rdram, script, ScriptOverlayEntry(rdram, data::kMoveOverlayTable).at(battle.selected_move()));
  call::deduct_move_fp_cost(rdram);
  if (battle.flags2() & BattleRecord::kPlayerInDanger)
    call::player_trail_start(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80268130, ReadyMoveScript)

}  // namespace game
