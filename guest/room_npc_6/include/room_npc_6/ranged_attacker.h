#pragma once

// The ranged attacker of ten rooms: its root `RangedAttackAI_Main`, a script native the
// NPC's AI script calls once a frame, roams, pauses, notices, chases and gives up as the
// base enemy does, but on each chase start with the player beyond its close range it tries
// its room's throw decision first; its room's wind-up, recovery start, projectile watch and
// countdown serve the attack states 30 to 33. Its row names the room's copies of them.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's root has of its own: the addresses of its room's attack handlers.
struct RangedAttackRootCopy {
  guest::addr_t windup_start;      // state 12's throw decision
  guest::addr_t windup_step;       // state 30
  guest::addr_t recover_start;     // state 31
  guest::addr_t watch_projectile;  // state 32
  guest::addr_t countdown;         // state 33, the countdown back to roaming
};

int32_t RangedAttackAI_Main(guest::Rdram rdram, const RangedAttackRootCopy& copy, ScriptInstance script,
                            bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<RangedAttackRootCopy> kRangedAttackAIMainCopies[] = {
#include "copies/RangedAttackAI_Main.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRangedAttackAIMainCounts[] = {
#include "copies/RangedAttackAI_Main.inc"
};
#undef COPY_COUNT

}  // namespace game
