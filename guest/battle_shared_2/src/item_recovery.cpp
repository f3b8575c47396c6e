// The item overlays' recovery and status setters, one shared source of the item overlays
// that carry them.

#include "battle_shared_2/item_recovery.h"

#include <cstdio>

#include "calls/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/item_table.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr uint32_t kItemRecoveryFp = 1;  // a copy's stat: 0 HP, 1 FP
constexpr int32_t kItemRecoveryStatus = 11;

// The amount added to a stat's byte (read unsigned), the low 8 bits kept; a sum above
// the maximum (both signed) is the maximum.
void add_capped(guest::Field<int8_t> stat, int8_t most, int32_t amount) {
  stat = static_cast<int8_t>(static_cast<uint8_t>(stat.get()) + amount);
  if (most < stat.get())
    stat = most;
}

}  // namespace

int32_t RestorePlayerStatFromItem(guest::Rdram rdram, const RestorePlayerStatFromItemCopy& copy, ScriptInstance script,
                                  bool) {
  // The copy's amount byte of its item's record (the HP or the FP amount).
  const uint8_t amount = guest::load<uint8_t>(rdram, item_record(rdram, copy.item).address() + copy.amount_byte);
  const PlayerStatsRecord stats = player_stats(rdram);
  if (copy.stat == kItemRecoveryFp)
    add_capped(stats.fp(), stats.max_fp(), amount);
  else
    add_capped(stats.hp(), stats.max_hp(), amount);
  script.localWords(3) = static_cast<int8_t>(amount);
  return kScriptDoneGoOn;
}

int32_t AddPlayerHpFixed(guest::Rdram rdram, const AddPlayerHpFixedCopy& copy, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  add_capped(stats.hp(), stats.max_hp(), copy.amount);
  return kScriptDoneGoOn;
}

int32_t ApplyPlayerStatusKind11(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const BattleActor actor(rdram, battle_record(rdram).player_actor());
  // Without the player's actor there is no status to give (the game would write into low
  // memory).
  if (!actor) {
    std::fprintf(stderr, "[WARN] No player actor: status %d is not applied\n", kItemRecoveryStatus);
    return kScriptDoneGoOn;
  }
  call::inflict_status(rdram, actor, kItemRecoveryStatus, script.localWords(0));
  actor.last_status_key() = 0;
  return kScriptDoneGoOn;
}

}  // namespace game
