#pragma once

// The burrowing thrower of one room: its root `RevudOduzAI_Main`, a script native the
// NPC's AI script calls once a frame, runs the room's own state handlers (roam hidden,
// surface, look, launch the projectile NPC, burrow), some of them two in one frame, and
// holds the behaviour while other code suspends it. Its row names the room's handlers.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What the root has of its own: the addresses of its room's state handlers.
struct BurrowingThrowerRootCopy {
  guest::addr_t roam_start;     // state 0
  guest::addr_t roam_step;      // state 1
  guest::addr_t surface_start;  // state 12
  guest::addr_t surface_step;   // state 13
  guest::addr_t check_player;   // state 14
  guest::addr_t launch;         // state 15
  guest::addr_t burrow_start;   // state 20
  guest::addr_t burrow_step;    // state 21
};

int32_t RevudOduzAI_Main(guest::Rdram rdram, const BurrowingThrowerRootCopy& copy, ScriptInstance script,
                         bool isInitialCall);

// The copy and the game's counts of it, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<BurrowingThrowerRootCopy> kRevudOduzAIMainCopies[] = {
#include "copies/RevudOduzAI_Main.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRevudOduzAIMainCounts[] = {
#include "copies/RevudOduzAI_Main.inc"
};
#undef COPY_COUNT

}  // namespace game
