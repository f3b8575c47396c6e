#pragma once

// Enemy record lookups of rooms with enemies: script functions that hand the room's
// script an enemy's record (or whether it exists), and the pool lookups with which a
// room's own code picks the first free enemy of a set with consecutive NPC ids from 50.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Local word 0 := the record of the enemy with the NPC id, or 0; return 2.
int32_t GetEnemyRecordOfNpc0(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t GetEnemyRecordOfNpc2(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Local word 0 := 1 when an enemy has the NPC id, else 0; return 2.
int32_t HasEnemyNpc1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t HasEnemyNpc6(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The lowest NPC id of the pool whose enemy is free, or -1. The pool's ids must all be
// present (the lookup stops the thread on an absent one, as in the game).
int32_t find_free_enemy_50_to_53(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t find_free_enemy_50_to_59(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t find_free_enemy_50_to_55(guest::Rdram rdram, const guest::NoCopyValues& copy);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetEnemyRecordOfNpc0Copies[] = {
#include "copies/GetEnemyRecordOfNpc0.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetEnemyRecordOfNpc2Copies[] = {
#include "copies/GetEnemyRecordOfNpc2.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kHasEnemyNpc1Copies[] = {
#include "copies/HasEnemyNpc1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kHasEnemyNpc6Copies[] = {
#include "copies/HasEnemyNpc6.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFindFreeEnemy50To53Copies[] = {
#include "copies/find_free_enemy_50_to_53.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFindFreeEnemy50To59Copies[] = {
#include "copies/find_free_enemy_50_to_59.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFindFreeEnemy50To55Copies[] = {
#include "copies/find_free_enemy_50_to_55.inc"
};
#undef COPY_ROW

}  // namespace game
