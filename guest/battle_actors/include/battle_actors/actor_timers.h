#pragma once

// The action commands' set-up at the battle's start (the per-frame timers the state machine
// steps are the status infliction's and the hit presentation's).

#include "battle_actors/hit_presentation.h"
#include "battle_actors/status_infliction.h"
#include "battle_core/battle_core.h"
#include "guest/function.h"

namespace game {

// Registers the action commands' per-frame hook for the battle.
void action_command_init(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80268E88, action_command_init)
// Non-zero when the defender's timed guard with one of the buttons of the mask succeeded.
int32_t check_timed_guard_press(guest::Rdram rdram, int32_t buttons);
GUEST_PENDING(kBattleSection, 0x80268ECC, check_timed_guard_press)

}  // namespace game
