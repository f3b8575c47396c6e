// Section 246's item: the player's primary status and statuses 11, 12 and 14 cured; his
// second status slot is left as it is.

#include "../overlay_actors.h"
#include "battle_unique/item_statuses.h"
#include "calls/game_states.h"
#include "script_interpreter/native.h"

namespace game {

int32_t battle_move_s246_CurePlayerStatuses(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleActor player = overlay_player(rdram);
  if (player.status_key() != 0) {
    player.status_turns() = 0;
    player.status_key() = 0;
    call::status_icon_end_group_a(rdram, player.status_icons());
  }
  if (player.status_key_11() != 0) {
    player.status_turns_11() = 0;
    player.status_key_11() = 0;
    call::status_icon_end_group_b(rdram, player.status_icons());
  }
  if (player.status_key_12() != 0) {
    player.status_turns_12() = 0;
    player.status_key_12() = 0;
  }
  if (player.transparency_key() != 0) {
    player.transparency_turns() = 0;
    player.transparency_key() = 0;
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay246, 0x802A123C, battle_move_s246_CurePlayerStatuses)

}  // namespace game
