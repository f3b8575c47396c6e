#pragma once

// The groove behaviour of room NPCs: its root `ZodaveVezAI_Main`, a script native the NPC's
// behaviour script calls once a frame. The NPC roams, notices, pursues and loses the player
// on the base library's generic handlers; its pause is its own: it faces 270 degrees, sways
// through three animations in a 16-frame rhythm, spins about its vertical axis, faces 270
// again and roams on, never looking for the player meanwhile. Each room with groove NPCs
// carries its own copy of the root and of the pause step; a root calls its own room's
// state-2 function and pause step through the lookup.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: its state table and the jump that reads it (not read:
// the range test keeps the trap out of reach) and its room's copies of the state-2 function
// and of the pause step.
struct GrooveRootCopy {
  guest::addr_t state_table_jump;
  guest::addr_t state_table;
  guest::addr_t pause_start;  // state 2
  guest::addr_t pause_step;   // state 3
};

// The room's spin constants, doubles in the overlay's read-only data: the turn added each
// spin frame and the rotation it is brought back below.
struct GroovePauseCopy {
  guest::addr_t spin_increment;
  guest::addr_t spin_limit;
};

// The EnemyRecord working words of the pause.
inline constexpr int kGroovePausePhase = 0;  // 0 start, 1 sway, 2 spin start, 3 spin, 4 end
inline constexpr int kGroovePauseFrames = 1;

int32_t ZodaveVezAI_Main(guest::Rdram rdram, const GrooveRootCopy& copy, ScriptInstance script, bool isInitialCall);
// State 3: one frame of the groove pause. The tuning and the view are not read.
void groove_ai_pause_step(guest::Rdram rdram, const GroovePauseCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView view);

#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<GrooveRootCopy> kZodaveVezAIMainCopies[] = {
#include "copies/ZodaveVezAI_Main.inc"
};
inline constexpr guest::CopyRow<GroovePauseCopy> kGrooveAiPauseStepCopies[] = {
#include "copies/groove_ai_pause_step.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZodaveVezAIMainCounts[] = {
#include "copies/ZodaveVezAI_Main.inc"
};
inline constexpr guest::CopyCount kGrooveAiPauseStepCounts[] = {
#include "copies/groove_ai_pause_step.inc"
};
#undef COPY_COUNT

}  // namespace game
