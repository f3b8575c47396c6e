// The strange cake's statuses on the player, by the symbol its reel picked.

#include "../overlay_actors.h"
#include "battle_unique/item_statuses.h"
#include "calls/battle_actors.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Gives the player one of three statuses for a fixed three turns, each through its own script
// command that finishes in one call. The commands share one helper and differ only in the status
// number and in whether the player's first part is made translucent.
constexpr int32_t kCakeStatus6 = 6, kCakeStatus11 = 11, kCakeStatus14 = 14;
constexpr int32_t kCakeStatusTurns = 3;

// Inflicts first and zeroes the last status key after, so the key ends at zero. The translucent
// flag is added to the part's other flags, and nothing here takes it off again.
void strange_cake_inflict(guest::Rdram rdram, int32_t status, bool translucent) {
  const BattleActor player = overlay_player(rdram);
  call::inflict_status(rdram, player, status, kCakeStatusTurns);
  player.last_status_key() = 0;
  if (translucent)
    player.first_part().flags() |= ActorPartRecord::kTranslucent;
}

}  // namespace

int32_t battle_item_strange_cake_InflictPlayerStatus(guest::Rdram rdram, ScriptInstance, bool) {
  strange_cake_inflict(rdram, kCakeStatus11, false);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStrangeCakeItemOverlay, 0x802A1AD8, battle_item_strange_cake_InflictPlayerStatus)

int32_t InflictPlayerStatus14ForThreeTurns(guest::Rdram rdram, ScriptInstance, bool) {
  strange_cake_inflict(rdram, kCakeStatus14, true);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStrangeCakeItemOverlay, 0x802A1B14, InflictPlayerStatus14ForThreeTurns)

int32_t InflictPlayerStatus6ForThreeTurns(guest::Rdram rdram, ScriptInstance, bool) {
  strange_cake_inflict(rdram, kCakeStatus6, false);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStrangeCakeItemOverlay, 0x802A1B68, InflictPlayerStatus6ForThreeTurns)

}  // namespace game
