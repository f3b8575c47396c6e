// The travelling NPC's presence, one shared source of the town rooms that carry it.

#include "room_shared_4/travelling_npc.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_states/enemy_ai.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace travelling_npc {

// The save data of the placement.
constexpr int32_t kPlacedFlag = 1768, kWithdrawnFlag = 1769;
constexpr int32_t kGroupByte = 350, kPlaceByte = 351, kCounterByte = 352, kSelectorByte = 0;
constexpr int32_t kDrawChance = 30;  // a place is drawn when random_number(100) gives less
constexpr int32_t kPercent = 100;

int32_t flag_word(int32_t index) { return ScriptArgWord::variable(VarSpace::SaveFlags, index).word; }
int32_t byte_word(int32_t index) { return ScriptArgWord::variable(VarSpace::SaveBytes, index).word; }
int32_t low16(int32_t v) { return static_cast<int16_t>(v); }

// Gives the limit of the first entry whose threshold is above the selector; a selector equal to a
// threshold moves on to the next entry. When no threshold is above it, the entry after the last
// threshold supplies the limit, so the table needs one entry more than kTravelLimitThresholds.
int32_t limit_for(guest::Rdram rdram, guest::addr_t table, int32_t selector) {
  int32_t i = 0;
  while (i < kTravelLimitThresholds &&
         TravelLimitEntry(rdram, table + i * TravelLimitEntry::kSize).threshold() <= selector)
    ++i;
  return TravelLimitEntry(rdram, table + i * TravelLimitEntry::kSize).limit();
}

}  // namespace travelling_npc

// Decides whether this enemy stays in the room, leaving 1 in local word 0 if it does. The
// placement in the save data is renewed first, then compared with the group and place packed in
// the enemy's own working word.
int32_t DecideTravellingNpcPresence(guest::Rdram rdram, const TravellingNpcCopy& copy, ScriptInstance script, bool) {
  using namespace travelling_npc;
  const EnemyRecord enemy = ai_enemy(script);
  int32_t placed = call::evt_resolve_int(rdram, script, flag_word(kPlacedFlag));
  int32_t withdrawn = call::evt_resolve_int(rdram, script, flag_word(kWithdrawnFlag));
  int32_t current_group = call::evt_resolve_int(rdram, script, byte_word(kGroupByte));
  int32_t current_place = call::evt_resolve_int(rdram, script, byte_word(kPlaceByte));
  // Working word 0: group code, place count and place index in its three low bytes.
  const auto word = static_cast<uint32_t>(enemy.vars(0).get());
  // A word of 0x020503 means group 2, 5 places and place index 3.
  const int32_t group = static_cast<int32_t>((word >> 16) & 0xFF);
  const int32_t count = static_cast<int32_t>((word >> 8) & 0xFF);
  const int32_t place = static_cast<int32_t>(word & 0xFF);
  // A placement made for another group does not count here, so both flags start afresh and a draw
  // becomes possible.
  if (low16(group) != low16(current_group)) {
    placed = 0;
    withdrawn = 0;
  }
  // When the draw fails after a group change, the saved group stays the old one, so the next call
  // finds the mismatch again and gets another chance.
  if (placed == 0 && call::random_number(rdram, kPercent) < kDrawChance) {
    const int32_t drawn = call::random_number(rdram, count - 1);
    call::evt_store_int(rdram, script, byte_word(kGroupByte), group);
    call::evt_store_int(rdram, script, byte_word(kPlaceByte), low16(drawn));
    current_group = group;
    current_place = drawn;
    placed = 1;
  }
  // Stored on every call, drawn or not, so that flags cleared by a group change are cleared in the
  // save data too.
  call::evt_store_int(rdram, script, flag_word(kPlacedFlag), low16(placed));
  call::evt_store_int(rdram, script, flag_word(kWithdrawnFlag), low16(withdrawn));
  const ScriptInstance none(rdram, 0);
  const int32_t counter = call::evt_resolve_int(rdram, none, byte_word(kCounterByte));
  const int32_t selector = call::evt_resolve_int(rdram, none, byte_word(kSelectorByte));
  const bool below = counter < limit_for(rdram, copy.limit_table, selector);
  const bool in_place =
      low16(group) == low16(current_group) && low16(place) == low16(current_place) && low16(withdrawn) == 0;
  // The override stands in for the match of group and place and for the withdrawn flag, but not
  // for the limit: a counter equal to the limit removes the enemy even with the override set.
  if (below && (in_place || game_status(rdram).travelling_npc_override() != 0)) {
    script.localWords(0) = 1;
    return kScriptDoneGoOn;
  }
  // Removing the enemy ends its scripts: when this is one of them, nothing of it is
  // touched again and the interpreter is told it ended.
  const int32_t caller = script.scriptId();
  call::remove_enemy(rdram, enemy);
  if (call::is_script_id_live(rdram, caller) == 0)
    return kScriptEnded;
  // Reached only when the calling script outlives the enemy; a script that ended with it gets no
  // answer in its local word.
  script.localWords(0) = 0;
  return kScriptDoneGoOn;
}

// The answer goes to local word 0, the same word DecideTravellingNpcPresence writes, so a script
// that calls both must use the first result before the second call.
int32_t GetTravellingNpcOverride(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 0).word,
                      game_status(rdram).travelling_npc_override());
  return kScriptDoneGoOn;
}

}  // namespace game
