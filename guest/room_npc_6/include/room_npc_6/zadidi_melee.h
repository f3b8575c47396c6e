#pragma once

// The melee guards' roots: the napping guard's `ZadidiNappingAI_Main` (sleep, waking, the
// look-around, pursuit, walk home and lie-down) and the patrolling guard's
// `ZadidiPatrolAI_Main` (its room's patrol handlers). Both ask before their dispatch
// whether the player stands within the strike reach and arc that the guard's companion
// (the NPC with the next id) holds, and then swing (room_npc_4/melee_attack.h). Every
// room with melee guards carries its own copy of each root; a root calls its own room's handler copies
// through the lookup at the addresses its row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"
#include "room_npc_4/melee_attack.h"

namespace game {

// What a copy of the napping root has of its own: its room's strike-side double and its
// room's copies of the handlers it calls.
struct ZadidiNappingRootCopy {
  guest::addr_t strike_side;
  guest::addr_t nap_start;          // state 0
  guest::addr_t nap_step;           // state 1
  guest::addr_t wake_step;          // state 2
  guest::addr_t look_around_start;  // state 3
  guest::addr_t look_around_step;   // state 4
  guest::addr_t walk_home_start;    // state 40
  guest::addr_t walk_home_step;     // state 41
  guest::addr_t lie_down_step;      // state 50
};
// What a copy of the patrolling root has of its own.
struct ZadidiPatrolRootCopy {
  guest::addr_t strike_side;
  guest::addr_t walk_start;       // state 0
  guest::addr_t walk_step;        // state 1
  guest::addr_t pause_start;      // state 2
  guest::addr_t pause_step;       // state 3
  guest::addr_t next_point;       // state 4
  guest::addr_t alert_hop_start;  // state 10
  guest::addr_t alert_hop_step;   // state 11
  guest::addr_t pursue_start;     // state 12
  guest::addr_t pursue_step;      // state 13
  guest::addr_t give_up_wait;     // state 14
};

int32_t ZadidiNappingAI_Main(guest::Rdram rdram, const ZadidiNappingRootCopy& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t ZadidiPatrolAI_Main(guest::Rdram rdram, const ZadidiPatrolRootCopy& copy, ScriptInstance script,
                            bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<ZadidiNappingRootCopy> kZadidiNappingAIMainCopies[] = {
#include "copies/ZadidiNappingAI_Main.inc"
};
inline constexpr guest::CopyRow<ZadidiPatrolRootCopy> kZadidiPatrolAIMainCopies[] = {
#include "copies/ZadidiPatrolAI_Main.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZadidiNappingAIMainCounts[] = {
#include "copies/ZadidiNappingAI_Main.inc"
};
inline constexpr guest::CopyCount kZadidiPatrolAIMainCounts[] = {
#include "copies/ZadidiPatrolAI_Main.inc"
};
#undef COPY_COUNT

}  // namespace game
