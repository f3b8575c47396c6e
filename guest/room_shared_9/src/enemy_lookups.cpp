// Enemy record lookups, shared by the rooms whose scripts and code look enemies up by
// NPC id.

#include "room_shared_9/enemy_lookups.h"

#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Looks enemies up by NPC id, for scripts and for other code. The script functions use a lookup
// that may find nothing and leave a record address or a 1 or 0 in local word 0. The pool searches
// return an id directly and tell free members from used ones by one of the enemy's variable words.
constexpr int32_t kPoolFirst = 50;

int32_t store_record_of(guest::Rdram rdram, ScriptInstance script, int32_t npc_id) {
  script.localWords(0) = static_cast<int32_t>(call::find_enemy_by_npc_id_or_null(rdram, npc_id).address());
  return kScriptDoneGoOn;
}

int32_t store_presence_of(guest::Rdram rdram, ScriptInstance script, int32_t npc_id) {
  script.localWords(0) = call::find_enemy_by_npc_id_or_null(rdram, npc_id) ? 1 : 0;
  return kScriptDoneGoOn;
}

// The pools mark a member in use in one of two enemy words: var 0 (its flags) or var
// 10.
enum class PoolWord : int32_t { kFlags = 0, kInUse = 10 };

// Both ends are included, and the lowest free id wins: with 50 and 51 in use and 52 free, it
// returns 52 without looking further. The result is -1 when all are in use. Members up to the one
// returned must exist, as the lookup's result is read at once.
int32_t first_free(guest::Rdram rdram, int32_t last, PoolWord word) {
  for (int32_t id = kPoolFirst; id <= last; ++id)
    if (call::find_enemy_by_npc_id(rdram, id).vars(static_cast<int32_t>(word)) == 0)
      return id;
  return -1;
}

}  // namespace

int32_t GetEnemyRecordOfNpc0(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return store_record_of(rdram, script, 0);
}

int32_t GetEnemyRecordOfNpc2(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return store_record_of(rdram, script, 2);
}

int32_t HasEnemyNpc1(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return store_presence_of(rdram, script, 1);
}

int32_t HasEnemyNpc6(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return store_presence_of(rdram, script, 6);
}

int32_t find_free_enemy_50_to_53(guest::Rdram rdram, const guest::NoCopyValues&) {
  return first_free(rdram, 53, PoolWord::kInUse);
}

// This pool is judged by the flags word, so a member with any flag set counts as in use.
int32_t find_free_enemy_50_to_59(guest::Rdram rdram, const guest::NoCopyValues&) {
  return first_free(rdram, 59, PoolWord::kFlags);
}

int32_t find_free_enemy_50_to_55(guest::Rdram rdram, const guest::NoCopyValues&) {
  return first_free(rdram, 55, PoolWord::kInUse);
}

}  // namespace game
