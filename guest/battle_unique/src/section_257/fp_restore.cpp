// Section 257's item: the FP of its item's record for the player.

#include "battle_unique/item_values.h"
#include "game_data/item_table.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kFpRestoreItem = 204;
constexpr int32_t kFpRestoreSecondLocal = 3;

}  // namespace

// The sum wraps as the guest's byte does; the cap compares it as a signed byte.
int32_t battle_move_s257_RestoreFpFromItem(guest::Rdram rdram, ScriptInstance script, bool) {
  const ItemRecord item = item_record(rdram, kFpRestoreItem);
  const PlayerStatsRecord stats = player_stats(rdram);
  const auto fp = static_cast<int8_t>(static_cast<uint8_t>(stats.fp()) + static_cast<uint8_t>(item.hp_value()));
  stats.fp() = fp;
  if (stats.max_fp() < fp)
    stats.fp() = stats.max_fp();
  script.localWords(kFpRestoreSecondLocal) = item.fp_value();
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay257, 0x802A14F0, battle_move_s257_RestoreFpFromItem)

}  // namespace game
