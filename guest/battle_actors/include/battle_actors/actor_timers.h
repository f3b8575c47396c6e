#pragma once

// The per-frame timers of the battle: the timed effects, the actors' effect timers and the
// actors' timed states, which the state machine steps once a frame after the state; and the
// action commands' set-up at the battle's start.

#include "battle_core/battle_core.h"
#include "guest/function.h"

namespace game {

void btl_expire_timed_effects(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80266684, btl_expire_timed_effects)
void btl_tick_actor_effect_timers(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80266978, btl_tick_actor_effect_timers)
void btl_tick_actor_timed_states(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80266B14, btl_tick_actor_timed_states)

// Registers the action commands' per-frame hook for the battle.
void action_command_init(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80268E88, action_command_init)

}  // namespace game
