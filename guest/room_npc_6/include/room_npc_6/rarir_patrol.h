#pragma once

// The tackling patrollers of five rooms: their root `RarirPatrolAI_Main`, a script native
// the NPC's AI script calls once a frame, walks the territory's patrol points with its
// room's patrol handlers and, once they notice the player, tackles with its room's four
// tackle steps; around the tackle's dash, which may lower the NPC to half its height, the
// root keeps the NPC's own height and puts it back at every set-up and patrol start. Its
// row names its room's copies of the handlers.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: the addresses of its room's copies of the handlers.
struct RarirPatrolRootCopy {
  guest::addr_t walk_start;    // state 0
  guest::addr_t walk_step;     // state 1
  guest::addr_t pause_start;   // state 2
  guest::addr_t pause_step;    // state 3
  guest::addr_t next_point;    // state 4
  guest::addr_t windup_start;  // state 12
  guest::addr_t windup_step;   // state 13
  guest::addr_t dash_step;     // state 14
  guest::addr_t recover_step;  // state 15
};

// The enemy's working word the set-up clears.
inline constexpr int kRarirClearedWord = 8;

int32_t RarirPatrolAI_Main(guest::Rdram rdram, const RarirPatrolRootCopy& copy, ScriptInstance script,
                           bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<RarirPatrolRootCopy> kRarirPatrolAIMainCopies[] = {
#include "copies/RarirPatrolAI_Main.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRarirPatrolAIMainCounts[] = {
#include "copies/RarirPatrolAI_Main.inc"
};
#undef COPY_COUNT

}  // namespace game
