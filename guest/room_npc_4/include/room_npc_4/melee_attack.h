#pragma once

// The melee NPCs' swing, which the wandering melee root and the melee guards' roots run:
// the reach test (is the player within the strike reach and arc that the companion, the
// NPC with the next id, holds, on the side the NPC shows the camera?) and the four attack
// states: the turn, the wind-up, the strike and the recovery, the melee phase kept in the
// enemy's first work word for the companion to follow. Every room with melee NPCs carries
// its own copies; each room's reach test reads its own room's facing split.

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

// The melee phases.
enum MeleePhase : int32_t {
  kMeleeIdle = 0,
  kMeleeTurning = 1,
  kMeleeWindingUp = 2,
  kMeleeStriking = 3,
  kMeleeRecovering = 4
};

// The melee states.
inline constexpr int32_t kMeleeAttackStart = 30;
inline constexpr int32_t kMeleeWindup = 31;
inline constexpr int32_t kMeleeStrike = 32;
inline constexpr int32_t kMeleeRecover = 33;

// What a copy of the reach test has of its own: its room's facing split, a double.
struct MeleeReachCopy {
  guest::addr_t facing_split;
};
// 1 when the player is within the companion's reach and arc of the side the NPC shows the
// camera (90 degrees while the NPC's yaw relative to the camera's is below the facing
// split, else 270), within twice the NPC's height, and no partner ability of kind 9 or 7
// is in use; else 0.
int32_t melee_ai_player_in_reach(guest::Rdram rdram, const MeleeReachCopy& copy, ScriptInstance script);
// State 30: phase 1 while the sprite turns; then phase 2, the wind-up timer, state 31.
void melee_ai_attack_start(guest::Rdram rdram, ScriptInstance script);
// State 31: the wind-up; then phase 3, the strike timer, state 32.
void melee_ai_windup_step(guest::Rdram rdram, ScriptInstance script);
// State 32: the strike; then phase 4, the recovery timer (an emote for a long one), state 33.
void melee_ai_strike_step(guest::Rdram rdram, ScriptInstance script);
// State 33: the recovery; then phase 0 and the pursuit (state 12).
void melee_ai_recover_step(guest::Rdram rdram, ScriptInstance script);

}  // namespace game
