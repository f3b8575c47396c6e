// Section 237's item: one HP for the player.

#include "battle_unique/item_values.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

// The byte wraps as the guest's does; the cap compares it as a signed byte.
int32_t battle_move_s237_AddOneHp(guest::Rdram rdram, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  const auto hp = static_cast<int8_t>(static_cast<uint8_t>(stats.hp()) + 1);
  stats.hp() = hp;
  if (stats.max_hp() < hp)
    stats.hp() = stats.max_hp();
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay237, 0x802A12FC, battle_move_s237_AddOneHp)

}  // namespace game
