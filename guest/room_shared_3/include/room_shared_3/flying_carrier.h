#pragma once

// The flying carriers of the two rooms with riders: a flier that roams and pauses with a
// sine bob at its hover height above the floor; when it notices the player it claims a
// free rider of its room and makes a short carry run at the player, picking the rider up
// and dropping it on the way, or, with no rider free, dives at the player as the flying
// behaviour does. Its root runs its own roam and pause steps and its room's copies of
// the flying behaviour's set-up and handlers, the pause start and the rider search.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The carrier's states beside the flying behaviour's: the carry run.
inline constexpr int32_t kCarrierApproach = 30;
inline constexpr int32_t kCarrierPickedUp = 31;
inline constexpr int32_t kCarrierDropped = 32;
inline constexpr int32_t kCarrierRecovery = 33;

// What a room's root has of its own: the addresses of its room's copies of the set-up,
// of every handler and of the rider search.
struct FlyingCarrierCopy {
  guest::addr_t init;          // (npc, enemy, script, settings), on the first call
  guest::addr_t roam_start;    // state 0
  guest::addr_t roam_step;     // state 1
  guest::addr_t pause_start;   // state 2
  guest::addr_t pause_step;    // state 3
  guest::addr_t pursue_start;  // state 12 without a free rider
  guest::addr_t pursue_delay;  // state 13
  guest::addr_t pursue_step;   // state 14
  guest::addr_t free_rider;    // () -> the lowest free rider id of the room, or -1
};

int32_t FlyingCarrierAI_Main(guest::Rdram rdram, const FlyingCarrierCopy& copy, ScriptInstance script,
                             bool isInitialCall);
// State 1: the bob, the look for the player at the settings' interval, the turn back
// into the territory, the move and the roam time; then the pauses, or a new roam.
void flying_carrier_ai_roam_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView view);
// State 3: the bob, the look for the player on every call, and the pause's legs, each
// after the first a half turn.
void flying_carrier_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<FlyingCarrierCopy> kFlyingCarrierAIMainCopies[] = {
#include "copies/FlyingCarrierAI_Main.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingCarrierAiRoamStepCopies[] = {
#include "copies/flying_carrier_ai_roam_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingCarrierAiPauseStepCopies[] = {
#include "copies/flying_carrier_ai_pause_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFlyingCarrierAIMainCounts[] = {
#include "copies/FlyingCarrierAI_Main.inc"
};
inline constexpr guest::CopyCount kFlyingCarrierAiRoamStepCounts[] = {
#include "copies/flying_carrier_ai_roam_step.inc"
};
inline constexpr guest::CopyCount kFlyingCarrierAiPauseStepCounts[] = {
#include "copies/flying_carrier_ai_pause_step.inc"
};
#undef COPY_COUNT

}  // namespace game
