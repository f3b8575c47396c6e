#pragma once

// The spear carrier's pause (its behaviour's state 3): it faces 270 degrees and loiters
// through idle routines, a standing one or one that turns it to 90 degrees, each closed by
// a pose with a small effect above its head, until a draw sends it back to roaming. Every
// room that has spear carriers carries its own copy.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The loiter's words of the enemy: its sub-state and the frames of the running routine.
inline constexpr int32_t kLoiterStage = 0;
inline constexpr int32_t kLoiterFrames = 1;

// The sub-states.
inline constexpr int32_t kLoiterChoose = 0;
inline constexpr int32_t kLoiterStandBegin = 1;
inline constexpr int32_t kLoiterStand = 2;
inline constexpr int32_t kLoiterTurnBegin = 3;
inline constexpr int32_t kLoiterTurn = 4;
inline constexpr int32_t kLoiterCloseBegin = 5;
inline constexpr int32_t kLoiterClose = 6;
inline constexpr int32_t kLoiterDone = 7;

void RaderAzuAI_Loiter(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                       NpcAiSettings settings, AiTerritoryView view);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kRaderAzuAILoiterCopies[] = {
#include "copies/RaderAzuAI_Loiter.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRaderAzuAILoiterCounts[] = {
#include "copies/RaderAzuAI_Loiter.inc"
};
#undef COPY_COUNT

}  // namespace game
