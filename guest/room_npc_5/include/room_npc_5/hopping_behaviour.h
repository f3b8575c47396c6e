#pragma once

// The hopping behaviour of room NPCs: its root `HoppingAI_Main`, a script native the NPC's
// behaviour script calls once a frame, sets the behaviour up on the first call, holds while
// the enemy is suspended and runs the handler, or the chain of handlers, of the state in
// script +0x70. The NPC roams and chases in hops under its own gravity (NPC flag 0x800 set
// while it is in the air). Every room that has hopping NPCs carries its own copy of the
// root and of each handler; a root calls its own room's copies through the lookup at the
// addresses its row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: its state table and the name it gives the range trap
// (neither is read: the range test keeps the trap out of reach), and the addresses of its
// room's copies of every handler.
struct HoppingRootCopy {
  guest::addr_t state_table;
  const char* name;
  guest::addr_t roam_start;    // state 0
  guest::addr_t roam_step;     // state 1
  guest::addr_t pause_start;   // state 2
  guest::addr_t pause_step;    // state 3
  guest::addr_t pursue_start;  // state 12
  guest::addr_t pursue_step;   // state 13
  guest::addr_t countdown;     // state 14, the countdown back to roaming
};

// The room's factor on the NPC's collision diameter for the roaming hop's wall test, a
// double in the overlay's data.
struct HoppingRoamStepCopy {
  guest::addr_t wall_size_factor;
};

// The EnemyRecord working word that receives the root's second argument on every call.
inline constexpr int kHoppingSecondArgument = 10;  // +0x94

int32_t HoppingAI_Main(guest::Rdram rdram, const HoppingRootCopy& copy, ScriptInstance script, bool isInitialCall);
// State 0: the base roam start, then a hop launched at 8.0 to 12.5 with its sound, turned
// again at random, or back toward the territory's centre past the walls when outside it.
void hopping_ai_roam_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view);
// State 1: a frame of the roaming hop: the look for the player at the settings' interval,
// the move behind a wall test, the landing (then a pause or a new hop) or the flight.
void hopping_ai_roam_step(guest::Rdram rdram, const HoppingRoamStepCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);
// State 3: the wait between hops, looking for the player, turning about while looks remain.
void hopping_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view);
// State 12: the base pursue start, then a hop at 10.0 to 15.0 aimed straight at the player.
void hopping_ai_pursue_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);
// State 13: a frame of the pursuit hop; on landing a dust puff and, while the player is
// still seen, the next hop, else the lost-track emote and the countdown.
void hopping_ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView view);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<HoppingRootCopy> kHoppingAIMainCopies[] = {
#include "copies/HoppingAI_Main.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kHoppingAiRoamStartCopies[] = {
#include "copies/hopping_ai_roam_start.inc"
};
inline constexpr guest::CopyRow<HoppingRoamStepCopy> kHoppingAiRoamStepCopies[] = {
#include "copies/hopping_ai_roam_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kHoppingAiPauseStepCopies[] = {
#include "copies/hopping_ai_pause_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kHoppingAiPursueStartCopies[] = {
#include "copies/hopping_ai_pursue_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kHoppingAiPursueStepCopies[] = {
#include "copies/hopping_ai_pursue_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kHoppingAIMainCounts[] = {
#include "copies/HoppingAI_Main.inc"
};
inline constexpr guest::CopyCount kHoppingAiRoamStartCounts[] = {
#include "copies/hopping_ai_roam_start.inc"
};
inline constexpr guest::CopyCount kHoppingAiRoamStepCounts[] = {
#include "copies/hopping_ai_roam_step.inc"
};
inline constexpr guest::CopyCount kHoppingAiPauseStepCounts[] = {
#include "copies/hopping_ai_pause_step.inc"
};
inline constexpr guest::CopyCount kHoppingAiPursueStartCounts[] = {
#include "copies/hopping_ai_pursue_start.inc"
};
inline constexpr guest::CopyCount kHoppingAiPursueStepCounts[] = {
#include "copies/hopping_ai_pursue_step.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kHoppingAiRoamStartSize =
#include "copies/hopping_ai_roam_start.inc"
    ;
inline constexpr uint32_t kHoppingAiPursueStartSize =
#include "copies/hopping_ai_pursue_start.inc"
    ;
#undef COPY_SIZE

}  // namespace game
