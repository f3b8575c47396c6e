#pragma once

// The ranged attacker's attack states, one body each for the copies of the ten rooms that
// have ranged attackers: the aim routine, which picks an idle projectile NPC when the player
// stands in the line of fire; the throw decision of state 12; the wind-up of state 30, at
// whose end the projectile is launched; the recovery start of state 31; and the watch of
// state 32, which keeps the thrower turned to its first projectile until that one is idle.
// A thrower with NPC id n owns the projectiles n + 1 to n + its count (enemy word +0x78); a
// launch is the projectile's enemy word +0x6C set to 1 and +0x7C to n.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The thrower's enemy working words (EnemyRecord::vars).
inline constexpr int kRangedCloseRangeWord = 0;       // +0x6C, planar distance; 0 for none
inline constexpr int kRangedWindupWord = 1;           // +0x70, the wind-up frames in its low half
inline constexpr int kRangedRecoveryWord = 2;         // +0x74, the recovery frames in its low half
inline constexpr int kRangedProjectileCountWord = 3;  // +0x78
// A projectile's enemy working words.
inline constexpr int kProjectileLaunchWord = 0;   // +0x6C, 0 idle, 1 launch requested
inline constexpr int kProjectileThrowerWord = 4;  // +0x7C, the NPC id of the thrower

// The ranged attack's AI states.
inline constexpr int32_t kRangedWindup = 30;
inline constexpr int32_t kRangedRecoverStart = 31;
inline constexpr int32_t kRangedWatchProjectile = 32;
inline constexpr int32_t kRangedRecover = 33;

// The aim routine's room constants: the facing split and the aim cone, doubles of the
// room's data.
struct RangedPickCopy {
  guest::addr_t facing_split;
  guest::addr_t aim_cone;
};
// The wind-up states' room's aim routine.
struct RangedWindupCopy {
  guest::addr_t pick_projectile;
};

// The NPC id of the projectile to throw now, or -1.
int32_t ranged_ai_pick_projectile(guest::Rdram rdram, const RangedPickCopy& copy, ScriptInstance script);
// State 12's throw decision with the chase test's radius and look-ahead: the wind-up
// (state 30), the give-up (state 33), or nothing, so that the root chases.
void ranged_ai_windup_start(guest::Rdram rdram, const RangedWindupCopy& copy, ScriptInstance script, float radius,
                            float look_ahead, AiTerritoryView view);
// State 30: the wind-up's countdown, then the throw or the give-up, and the recovery.
void ranged_ai_windup_step(guest::Rdram rdram, const RangedWindupCopy& copy, ScriptInstance script);
// State 31: the recovery's timer, then state 33.
void ranged_ai_recover_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script);
// State 32: turned to the first projectile until it is idle, then the recovery.
void ranged_ai_watch_projectile(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<RangedPickCopy> kRangedAiPickProjectileCopies[] = {
#include "copies/ranged_ai_pick_projectile.inc"
};
inline constexpr guest::CopyRow<RangedWindupCopy> kRangedAiWindupStartCopies[] = {
#include "copies/ranged_ai_windup_start.inc"
};
inline constexpr guest::CopyRow<RangedWindupCopy> kRangedAiWindupStepCopies[] = {
#include "copies/ranged_ai_windup_step.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRangedAiRecoverStartCopies[] = {
#include "copies/ranged_ai_recover_start.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRangedAiWatchProjectileCopies[] = {
#include "copies/ranged_ai_watch_projectile.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRangedAiPickProjectileCounts[] = {
#include "copies/ranged_ai_pick_projectile.inc"
};
inline constexpr guest::CopyCount kRangedAiWindupStartCounts[] = {
#include "copies/ranged_ai_windup_start.inc"
};
inline constexpr guest::CopyCount kRangedAiWindupStepCounts[] = {
#include "copies/ranged_ai_windup_step.inc"
};
inline constexpr guest::CopyCount kRangedAiRecoverStartCounts[] = {
#include "copies/ranged_ai_recover_start.inc"
};
inline constexpr guest::CopyCount kRangedAiWatchProjectileCounts[] = {
#include "copies/ranged_ai_watch_projectile.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kRangedAiPickProjectileSize =
#include "copies/ranged_ai_pick_projectile.inc"
    ;
inline constexpr uint32_t kRangedAiWindupStartSize =
#include "copies/ranged_ai_windup_start.inc"
    ;
inline constexpr uint32_t kRangedAiWindupStepSize =
#include "copies/ranged_ai_windup_step.inc"
    ;
inline constexpr uint32_t kRangedAiRecoverStartSize =
#include "copies/ranged_ai_recover_start.inc"
    ;
inline constexpr uint32_t kRangedAiWatchProjectileSize =
#include "copies/ranged_ai_watch_projectile.inc"
    ;
#undef COPY_SIZE

}  // namespace game
