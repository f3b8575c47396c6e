#pragma once

// The NPCs that run away from the player. Their root `AvoidPlayerAI_Main`, a script native
// the NPC's AI script calls once a frame, runs the base enemy states for the roam, the
// pause and the notice; once the player has been noticed the NPC flees instead of
// chasing: state 12 plans a leg of the flight away from the player around the walls (or
// leaves the NPC cornered), state 13 runs it while the player stays in sight, and state
// 14 waits after the player got away. Every room that has such NPCs carries its own copy
// of the root and of the three handlers; a root calls its own room's copies through the
// lookup at the addresses its row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

inline constexpr int32_t kAvoidPlayerFlee = 13;
inline constexpr int32_t kAvoidPlayerGiveUpWait = 14;

// What a room's root has of its own: its room's copies of the three handlers.
struct AvoidPlayerRootCopy {
  guest::addr_t flee_start;    // state 12
  guest::addr_t flee_step;     // state 13
  guest::addr_t give_up_wait;  // state 14
};

int32_t AvoidPlayerAI_Main(guest::Rdram rdram, const AvoidPlayerRootCopy& copy, ScriptInstance script,
                           bool isInitialCall);
// State 12: a flight time, the flee animation and speed, a turn away from the player and
// toward the way with most room, or the cornered pose when walls close every way and the
// player is near; then state 13.
void avoid_player_ai_flee_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                NpcAiSettings settings, AiTerritoryView view);
// State 13: a step along the yaw a frame while the player stays in sight (none in the
// cornered pose), a new plan when the time is up; once the player is lost the emote and
// 25 frames of state 14.
void avoid_player_ai_flee_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view);
// State 14: the wait until the timer reaches exactly 0, then a new roam.
void avoid_player_ai_give_up_wait(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<AvoidPlayerRootCopy> kAvoidPlayerAIMainCopies[] = {
#include "copies/AvoidPlayerAI_Main.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAvoidPlayerAiFleeStartCopies[] = {
#include "copies/avoid_player_ai_flee_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAvoidPlayerAiFleeStepCopies[] = {
#include "copies/avoid_player_ai_flee_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAvoidPlayerAiGiveUpWaitCopies[] = {
#include "copies/avoid_player_ai_give_up_wait.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kAvoidPlayerAIMainCounts[] = {
#include "copies/AvoidPlayerAI_Main.inc"
};
inline constexpr guest::CopyCount kAvoidPlayerAiFleeStartCounts[] = {
#include "copies/avoid_player_ai_flee_start.inc"
};
inline constexpr guest::CopyCount kAvoidPlayerAiFleeStepCounts[] = {
#include "copies/avoid_player_ai_flee_step.inc"
};
inline constexpr guest::CopyCount kAvoidPlayerAiGiveUpWaitCounts[] = {
#include "copies/avoid_player_ai_give_up_wait.inc"
};
#undef COPY_COUNT

}  // namespace game
