#pragma once

// Point tests and enemy actions: script functions with which NPC and room scripts measure
// angles and distances in the ground plane, and the AI state handler with which two NPC
// behaviours start a pause facing 270 degrees.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// Arguments: a float variable, then x1, z1, x2, z2: the variable := the heading from the
// first point to the second in [0, 360). Returns 2.
int32_t GetAngleBetweenPoints(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// LVar0 := 1 while the player spins down (action 14 or 16) within array word 4 of the
// point (array words 2, 3), else 0. Returns 2.
int32_t TestPlayerActionNearPoint(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
// LVar0 := 1 within 37.5 of the point (array words 2, 4), 2 within 112.5, else 0.
int32_t GetPlayerDistanceBand(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// The script's enemy drops item 342 at the top of its NPC with a chance of 700 in 1001,
// at most five times (counted in the enemy's working word 0). Returns 2.
int32_t DropItemsFromNpc(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// The NPC's timer cleared, the NPC turned to 270, the behaviour's working word cleared,
// then AI state 3.
void ai_pause_start_face_270(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetAngleBetweenPointsCopies[] = {
#include "copies/GetAngleBetweenPoints.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestPlayerActionNearPointCopies[] = {
#include "copies/TestPlayerActionNearPoint.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPlayerDistanceBandCopies[] = {
#include "copies/GetPlayerDistanceBand.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDropItemsFromNpcCopies[] = {
#include "copies/DropItemsFromNpc.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiPauseStartFace270Copies[] = {
#include "copies/ai_pause_start_face_270.inc"
};
#undef COPY_ROW

}  // namespace game
