#pragma once

// AI state handlers that several room NPC behaviours share, each room's roots calling the
// copy in their own overlay: the start of a chase leg (state 12), the hop an NPC makes
// when it notices the player (state 11) and the countdown back to the behaviour's first
// state.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// Where a copy of the chase-leg start reads its three tuning values in the behaviour's
// settings: the guard behaviour's record lacks the three leading words of the others'.
struct PursueStartCopy {
  uint32_t pursuit_speed;   // f32, distance per frame
  uint32_t turn_limit;      // s32, whole degrees per leg
  uint32_t pursuit_frames;  // s32, the base length of a leg
};

// The leg's frames drawn from the pursuit frames, the chase animation and the pursuit
// speed, the NPC turned toward the player by no more than the turn limit, then state 13.
void ai_pursue_start(guest::Rdram rdram, const PursueStartCopy& copy, ScriptInstance script, NpcAiSettings settings,
                     AiTerritoryView view);
// One step of the hop; on coming down to the landing height the NPC is put there, no
// longer airborne, and the behaviour goes on to state 12.
void ai_alert_hop_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                       NpcAiSettings settings, AiTerritoryView view);
// The NPC's timer counted down by one; when it runs out the behaviour goes back to state 0.
void ai_countdown_to_roam(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, speed, turn, frames) {section, address, {speed, turn, frames}},
inline constexpr guest::CopyRow<PursueStartCopy> kAiPursueStartCopies[] = {
#include "copies/ai_pursue_start.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiAlertHopStepCopies[] = {
#include "copies/ai_alert_hop_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiCountdownToRoamCopies[] = {
#include "copies/ai_countdown_to_roam.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kAiPursueStartCounts[] = {
#include "copies/ai_pursue_start.inc"
};
inline constexpr guest::CopyCount kAiAlertHopStepCounts[] = {
#include "copies/ai_alert_hop_step.inc"
};
inline constexpr guest::CopyCount kAiCountdownToRoamCounts[] = {
#include "copies/ai_countdown_to_roam.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kAiPursueStartSize =
#include "copies/ai_pursue_start.inc"
    ;
inline constexpr uint32_t kAiAlertHopStepSize =
#include "copies/ai_alert_hop_step.inc"
    ;
inline constexpr uint32_t kAiCountdownToRoamSize =
#include "copies/ai_countdown_to_roam.inc"
    ;
#undef COPY_SIZE

}  // namespace game
