#pragma once

// The Riz Eres' behaviours. The wandering root `RizEreWanderAI_Main`, a script native
// the NPC's AI script calls once a frame, runs the base enemy states and, once the chase
// is lost, the Riz Ere's own give-up states 14 to 17: a run on along the chase's heading
// at two speeds, then a rest, then a new roam. The patrolling root `RizErePatrolAI_Main`
// walks its territory's patrol points with its room's patrol handlers instead and ends a
// lost chase with the same give-up states. Every room that has Riz Eres carries its
// own copy of the root and of each give-up handler (a room with both behaviours two of
// the handlers, each with its own speed factors); a root calls its own room's copies
// through the lookup at the addresses its row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The give-up states.
inline constexpr int32_t kRizEreGiveUpStart = 14;
inline constexpr int32_t kRizEreGiveUpFirstRun = 15;
inline constexpr int32_t kRizEreGiveUpSecondRun = 16;
inline constexpr int32_t kRizEreGiveUpRest = 17;

// What a room's wandering root has of its own: its room's copies of the give-up handlers.
struct RizEreWanderRootCopy {
  guest::addr_t give_up_start;       // state 14
  guest::addr_t give_up_first_run;   // state 15
  guest::addr_t give_up_second_run;  // state 16
  guest::addr_t give_up_rest;        // state 17
};

// What a room's patrolling root has of its own: its room's copies of the give-up handlers
// and of the patrol handlers.
struct RizErePatrolRootCopy {
  guest::addr_t give_up_start;       // state 14
  guest::addr_t give_up_first_run;   // state 15
  guest::addr_t give_up_second_run;  // state 16
  guest::addr_t give_up_rest;        // state 17
  guest::addr_t walk_start;          // state 0
  guest::addr_t walk_step;           // state 1
  guest::addr_t pause_start;         // state 2
  guest::addr_t pause_step;          // state 3
  guest::addr_t next_point;          // state 4
  guest::addr_t alert_hop_start;     // state 10
  guest::addr_t alert_hop_step;      // state 11
  guest::addr_t pursue_start;        // state 12
  guest::addr_t pursue_step;         // state 13
};

// A room's speed factor of a give-up run, a double in the overlay's data.
struct RizEreGiveUpFactorCopy {
  guest::addr_t factor;
};

int32_t RizEreWanderAI_Main(guest::Rdram rdram, const RizEreWanderRootCopy& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t RizErePatrolAI_Main(guest::Rdram rdram, const RizErePatrolRootCopy& copy, ScriptInstance script,
                            bool isInitialCall);
// State 14: the chase's speed times the room's first factor, the run animation, 5 frames.
void rizere_ai_give_up_start(guest::Rdram rdram, const RizEreGiveUpFactorCopy& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view);
// State 15: the first run; when it ends, the speed times the room's second factor for 10 frames.
void rizere_ai_give_up_first_run_step(guest::Rdram rdram, const RizEreGiveUpFactorCopy& copy, ScriptInstance script,
                                      NpcAiSettings settings, AiTerritoryView view);
// State 16: the second run, then a rest of 30 frames.
void rizere_ai_give_up_second_run_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                       NpcAiSettings settings, AiTerritoryView view);
// State 17: the rest in place, then the idle animation and state 0.
void rizere_ai_give_up_rest_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<RizEreWanderRootCopy> kRizEreWanderAIMainCopies[] = {
#include "copies/RizEreWanderAI_Main.inc"
};
inline constexpr guest::CopyRow<RizErePatrolRootCopy> kRizErePatrolAIMainCopies[] = {
#include "copies/RizErePatrolAI_Main.inc"
};
inline constexpr guest::CopyRow<RizEreGiveUpFactorCopy> kRizereAiGiveUpStartCopies[] = {
#include "copies/rizere_ai_give_up_start.inc"
};
inline constexpr guest::CopyRow<RizEreGiveUpFactorCopy> kRizereAiGiveUpFirstRunStepCopies[] = {
#include "copies/rizere_ai_give_up_first_run_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRizereAiGiveUpSecondRunStepCopies[] = {
#include "copies/rizere_ai_give_up_second_run_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRizereAiGiveUpRestStepCopies[] = {
#include "copies/rizere_ai_give_up_rest_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRizEreWanderAIMainCounts[] = {
#include "copies/RizEreWanderAI_Main.inc"
};
inline constexpr guest::CopyCount kRizErePatrolAIMainCounts[] = {
#include "copies/RizErePatrolAI_Main.inc"
};
inline constexpr guest::CopyCount kRizereAiGiveUpStartCounts[] = {
#include "copies/rizere_ai_give_up_start.inc"
};
inline constexpr guest::CopyCount kRizereAiGiveUpFirstRunStepCounts[] = {
#include "copies/rizere_ai_give_up_first_run_step.inc"
};
inline constexpr guest::CopyCount kRizereAiGiveUpSecondRunStepCounts[] = {
#include "copies/rizere_ai_give_up_second_run_step.inc"
};
inline constexpr guest::CopyCount kRizereAiGiveUpRestStepCounts[] = {
#include "copies/rizere_ai_give_up_rest_step.inc"
};
#undef COPY_COUNT

}  // namespace game
