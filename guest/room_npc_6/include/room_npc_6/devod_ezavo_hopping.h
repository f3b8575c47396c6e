#pragma once

// The Devod Ezavo's hopping behaviour, in each of the three rooms that have the chained
// hopping NPC: its root `DevodEzavoAI_Main`, a script native the NPC's AI script calls once
// a frame, sets the NPC up on the first call and runs the handler, or the pair of handlers,
// of the state in script +0x70. Its own code is the root and its two hop starts, which give
// every hop the gravity of 1.5 and a random take-off speed; the flight, the pause, the
// landing and the countdown back to roaming are the room's copies of the shared hopping
// handlers, whose addresses the root's row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: the addresses of its room's handlers.
struct DevodEzavoRootCopy {
  guest::addr_t roam_start;    // state 0, the roaming hop's start
  guest::addr_t pursue_start;  // state 12, the chasing hop's start
  guest::addr_t roam_step;     // states 0 and 1, the roaming hop's flight
  guest::addr_t pause_start;   // state 2
  guest::addr_t pause_step;    // states 2 and 3
  guest::addr_t pursue_step;   // states 12 and 13, the chasing hop's flight
  guest::addr_t countdown;     // state 14, the countdown back to roaming
};

int32_t DevodEzavoAI_Main(guest::Rdram rdram, const DevodEzavoRootCopy& copy, ScriptInstance script,
                          bool isInitialCall);
// State 0: the base roam start (state 1), then the hop's gravity and a take-off speed of
// 8 to 13.
void stone_gnasher_ai_roam_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView view);
// State 12: the base pursue start (state 13), then the hop's gravity and a take-off speed
// of 5 to 10.
void stone_gnasher_ai_pursue_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<DevodEzavoRootCopy> kDevodEzavoAIMainCopies[] = {
#include "copies/DevodEzavoAI_Main.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStoneGnasherAiRoamStartCopies[] = {
#include "copies/stone_gnasher_ai_roam_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStoneGnasherAiPursueStartCopies[] = {
#include "copies/stone_gnasher_ai_pursue_start.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kDevodEzavoAIMainCounts[] = {
#include "copies/DevodEzavoAI_Main.inc"
};
inline constexpr guest::CopyCount kStoneGnasherAiRoamStartCounts[] = {
#include "copies/stone_gnasher_ai_roam_start.inc"
};
inline constexpr guest::CopyCount kStoneGnasherAiPursueStartCounts[] = {
#include "copies/stone_gnasher_ai_pursue_start.inc"
};
#undef COPY_COUNT

}  // namespace game
