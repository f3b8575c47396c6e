#pragma once

// The flying behaviours' state 14: one frame of the dive at the player and the climb back
// to cruising height. The roots of the flying behaviours call their own room's copy with
// (script, settings, view); the copies differ in nothing but their place.

#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

void flying_ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view);

// The copies, the game's counts of them and the size of each copy's code.
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlyingAiPursueStepCopies[] = {
#include "copies/flying_ai_pursue_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFlyingAiPursueStepCounts[] = {
#include "copies/flying_ai_pursue_step.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kFlyingAiPursueStepSize =
#include "copies/flying_ai_pursue_step.inc"
    ;
#undef COPY_SIZE

}  // namespace game
