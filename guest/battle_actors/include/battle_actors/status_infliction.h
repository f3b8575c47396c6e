#pragma once

// Statuses of battle actors: numbered keys with a count of turns each, kept in the actor's
// status slots. Putting a status on an actor (with the palette mode, status icon or effect
// that goes with its key), the roll of the current attack's status against the target's
// status table, the stacking key 13, keeping the turn counters in step after a move,
// ending the player side's statuses and battle-wide effects, and the timed actor flag.

#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "recomp/guest_function.h"

namespace game {

// The status keys, the same numbers everywhere in the battle code. Keys 3 to 10 share the
// primary slot; 11 to 14 each have a slot of their own. 0 is no status; 1, 2 and keys
// from 15 on are not inflicted.
namespace status {
inline constexpr int8_t kNone = 0, kSleep = 3, kDizzy = 4, kParalyze = 5, kStop = 6, kStatus7 = 7, kStatus8 = 8,
                        kPoison = 9, kShrink = 10, kLasting = 11, kStatus12 = 12, kPartnerKey13 = 13, kTransparent = 14;
inline constexpr int8_t kFirstPrimary = kSleep, kLastPrimary = kShrink;
}  // namespace status

// Bits of the current attack's status flags (`BattleRecord` +0x190).
inline constexpr uint32_t kAttackStatusCertain = 0x40000000;   // chance 100 unless the table refuses
inline constexpr uint32_t kAttackStatusOwnTurns = 0x80000000;  // turns from the attack's turns byte

// Bits of btl_remove_player_effects.
namespace player_effect {
inline constexpr uint32_t kEffectE = 0x1, kEffectF = 0x2, kStatus12 = 0x8, kRoomSet = 0x10, kLasting = 0x20,
                          kTransparent = 0x40, kEffect11 = 0x100, kFollowA = 0x200, kFollowB = 0x80,
                          kPartnerByte = 0x10000;
}  // namespace player_effect

// Answers 0 when the key is one of 3 to 10 and the player is protected, 1 otherwise.
int32_t inflict_status(guest::Rdram rdram, BattleActor actor, int32_t key, int32_t turns);
// Key 13 only: adds the turns to a key-13 slot already held (at most 9), otherwise inflicts.
int32_t inflict_stacking_status(guest::Rdram rdram, BattleActor actor, int32_t key, int32_t turns);
// The turns inflicted, or 0 when the status did not take.
int32_t roll_status_from_attack(guest::Rdram rdram, BattleActor actor, int32_t key, int32_t turn_key);
int32_t inflict_status_if_susceptible(guest::Rdram rdram, BattleActor actor, int32_t key, int32_t ignored,
                                      int32_t turns);
void btl_refresh_status_turn_counters(guest::Rdram rdram);
void btl_remove_player_effects(guest::Rdram rdram, uint32_t bits);
void set_actor_timed_state(guest::Rdram rdram, BattleActor actor);
void clear_actor_timed_state(guest::Rdram rdram, BattleActor actor);
// Once a frame: the enemies' running timers count down; at 0 their timed flag ends.
void btl_tick_actor_timed_states(guest::Rdram rdram);

}  // namespace game
