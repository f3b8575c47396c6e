#pragma once

// The melee guards' roots: the napping guard's `ZadidiNappingAI_Main` (sleep, waking, the
// look-around, pursuit, walk home and lie-down) and the patrolling guard's
// `ZadidiPatrolAI_Main` (its room's patrol handlers). Both ask before their dispatch
// whether the player stands within the strike reach and arc that the guard's companion
// (the NPC with the next id) holds, and then swing: wind-up, strike, recovery, the melee
// phase in the enemy's first work word for the companion to follow. Every room with melee
// guards carries its own copy of each root; a root calls its own room's handler copies
// through the lookup at the addresses its row names.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The enemy's work words of a swing.
inline constexpr int kMeleePhaseWord = 0;     // +0x6C: 0 idle, 1 turning, 2 wind-up, 3 strike, 4 recovery
inline constexpr int kMeleeWindupWord = 1;    // +0x70, its low half the wind-up frames
inline constexpr int kMeleeStrikeWord = 2;    // +0x74, its low half the strike frames
inline constexpr int kMeleeRecoveryWord = 3;  // +0x78, its low half the recovery frames
// The companion's words: the strike reach and half-arc.
inline constexpr int kMeleeReachWord = 2;  // +0x74, world units
inline constexpr int kMeleeArcWord = 3;    // +0x78, degrees

// The melee states.
inline constexpr int32_t kMeleeWindupStart = 30;
inline constexpr int32_t kMeleeWindup = 31;
inline constexpr int32_t kMeleeStrike = 32;
inline constexpr int32_t kMeleeRecover = 33;

// The swing, the same code beside each root in its room. The strike side is 90 degrees
// while the double at `strike_side` (of the room's data) is above the NPC's yaw relative
// to the camera's, else 270.
int32_t melee_ai_can_strike(guest::Rdram rdram, guest::addr_t strike_side, ScriptInstance script);
// State 30: phase 1 while the sprite turns; then phase 2, the wind-up timer, state 31.
void melee_ai_windup_start(guest::Rdram rdram, ScriptInstance script);
// State 31: the wind-up; then phase 3, the strike timer, state 32.
void melee_ai_windup_step(guest::Rdram rdram, ScriptInstance script);
// State 32: the strike; then phase 4, the recovery timer (an emote for a long one), state 33.
void melee_ai_strike_step(guest::Rdram rdram, ScriptInstance script);
// State 33: the recovery; then phase 0 and the pursuit (state 12).
void melee_ai_recover_step(guest::Rdram rdram, ScriptInstance script);

// What a copy of the napping root has of its own: its room's strike-side double and its
// room's copies of the handlers it calls.
struct ZadidiNappingRootCopy {
  guest::addr_t strike_side;
  guest::addr_t nap_start;          // state 0
  guest::addr_t nap_step;           // state 1
  guest::addr_t wake_step;          // state 2
  guest::addr_t look_around_start;  // state 3
  guest::addr_t look_around_step;   // state 4
  guest::addr_t walk_home_start;    // state 40
  guest::addr_t walk_home_step;     // state 41
  guest::addr_t lie_down_step;      // state 50
};
// What a copy of the patrolling root has of its own.
struct ZadidiPatrolRootCopy {
  guest::addr_t strike_side;
  guest::addr_t walk_start;       // state 0
  guest::addr_t walk_step;        // state 1
  guest::addr_t pause_start;      // state 2
  guest::addr_t pause_step;       // state 3
  guest::addr_t next_point;       // state 4
  guest::addr_t alert_hop_start;  // state 10
  guest::addr_t alert_hop_step;   // state 11
  guest::addr_t pursue_start;     // state 12
  guest::addr_t pursue_step;      // state 13
  guest::addr_t give_up_wait;     // state 14
};

int32_t ZadidiNappingAI_Main(guest::Rdram rdram, const ZadidiNappingRootCopy& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t ZadidiPatrolAI_Main(guest::Rdram rdram, const ZadidiPatrolRootCopy& copy, ScriptInstance script,
                            bool isInitialCall);

// The copies and what the descriptions count of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<ZadidiNappingRootCopy> kZadidiNappingAIMainCopies[] = {
#include "copies/ZadidiNappingAI_Main.inc"
};
inline constexpr guest::CopyRow<ZadidiPatrolRootCopy> kZadidiPatrolAIMainCopies[] = {
#include "copies/ZadidiPatrolAI_Main.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZadidiNappingAIMainCounts[] = {
#include "copies/ZadidiNappingAI_Main.inc"
};
inline constexpr guest::CopyCount kZadidiPatrolAIMainCounts[] = {
#include "copies/ZadidiPatrolAI_Main.inc"
};
#undef COPY_COUNT

}  // namespace game
