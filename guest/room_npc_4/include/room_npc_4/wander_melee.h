#pragma once

// The wandering melee behaviour's root, `WanderMeleeAI_Main`, and its jan variant,
// `RaderAzuAI_Main`: each frame the NPC, its tuning and the territory view (height band
// 65), the reset on the first call and on a suspend request, the melee trigger (the reach
// test, while no swing is under way and the state is below 30), and the state's handler,
// some followed in the same frame by the next: roaming, pausing (the jan variant loiters
// instead), noticing, the chase and giving up are the base game's handlers, 30 to 33 the
// swing (room_npc_4/melee_attack.h), 99 the wait while suspended. Every room with the
// behaviour carries its own copy; no copy's address is known, so none is registered yet:
// a placement found later is a row of the family.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a copy of `WanderMeleeAI_Main` has of its own: its room's facing split (the reach
// test's double).
struct WanderMeleeRootCopy {
  guest::addr_t facing_split;
};
// What a copy of `RaderAzuAI_Main` has of its own: the facing split and its room's copies
// of the loiter start (state 2) and the loiter (state 3).
struct RaderAzuRootCopy {
  guest::addr_t facing_split;
  guest::addr_t loiter_start;
  guest::addr_t loiter;
};

// Both return 0 on every call.
int32_t WanderMeleeAI_Main(guest::Rdram rdram, const WanderMeleeRootCopy& copy, ScriptInstance script,
                           bool isInitialCall);
int32_t RaderAzuAI_Main(guest::Rdram rdram, const RaderAzuRootCopy& copy, ScriptInstance script, bool isInitialCall);

}  // namespace game
