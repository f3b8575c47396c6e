/*
 * Pays the selected move's cost out of the player's star energy, copies the overlay chosen by the
 * selected item from ROM to its load address, and hands the calling script that overlay's main
 * script in its first local word.
 */
#include "battle_actors/star_power_loader.h"

#include "calls/boot_core.h"
#include "data/battle_actors.h"
#include "data/game_data.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"

namespace game {

// Does the whole job on every call; the star energy has no lower bound and wraps.
int32_t load_star_power_overlay(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  const int32_t cost = MoveTableEntry(rdram, data::kMoveTable).at(battle.selected_move()).cost();
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.star_power() = static_cast<int16_t>(static_cast<uint16_t>(stats.star_power()) - cost * kStarEnergyPerCost);
  // The row comes from the selected item, while the cost above came from the selected move.
  const StarPowerOverlayEntry row =
      StarPowerOverlayEntry(rdram, data::kStarPowerOverlayTable).at(battle.selected_item());
  call::load_rom_range(rdram, row.rom_start(), row.rom_end(), row.load_address().get());
  script.localWords(0) = static_cast<int32_t>(row.main_script().get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80280950, load_star_power_overlay)

}  // namespace game
