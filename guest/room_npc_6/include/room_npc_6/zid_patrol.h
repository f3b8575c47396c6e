#pragma once

// The floating patroller of two rooms: its root `ZidPatrolAI_Main`, a script native the
// NPC's AI script calls once a frame, glides from patrol point to patrol point of its
// territory with its room's walk start, pause start and next point, floating at each
// point's own height (the point's y) above the floor below it, and never takes notice of
// the player. Its own walk step and pause step serve states 1 and 3; each frame the root
// also leaves the NPC's height, a whole number, in the enemy's first working word. Every
// room that has one carries its own copy of the root and of both handlers; its row names
// its room's copies.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: the addresses of its room's copies of the handlers.
struct ZidPatrolRootCopy {
  guest::addr_t walk_step;    // state 1
  guest::addr_t pause_step;   // state 3
  guest::addr_t walk_start;   // state 0
  guest::addr_t pause_start;  // state 2
  guest::addr_t next_point;   // state 4
};

// The enemy's working word the root leaves the NPC's height in.
inline constexpr int kZidHeightWord = 0;

int32_t ZidPatrolAI_Main(guest::Rdram rdram, const ZidPatrolRootCopy& copy, ScriptInstance script, bool isInitialCall);
// State 1: a step toward the current point at the move speed, the height moved at most 2
// toward the point's height above the floor below; within one move speed of the point,
// the pause (state 2).
void zid_ai_walk_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                      NpcAiSettings settings, AiTerritoryView view);
// State 3: the pause's timer counted down; once below 0, the idle animation and on to the
// next point (state 4).
void zid_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                       NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<ZidPatrolRootCopy> kZidPatrolAIMainCopies[] = {
#include "copies/ZidPatrolAI_Main.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZidAiWalkStepCopies[] = {
#include "copies/zid_ai_walk_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZidAiPauseStepCopies[] = {
#include "copies/zid_ai_pause_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZidPatrolAIMainCounts[] = {
#include "copies/ZidPatrolAI_Main.inc"
};
inline constexpr guest::CopyCount kZidAiWalkStepCounts[] = {
#include "copies/zid_ai_walk_step.inc"
};
inline constexpr guest::CopyCount kZidAiPauseStepCounts[] = {
#include "copies/zid_ai_pause_step.inc"
};
#undef COPY_COUNT

}  // namespace game
