#pragma once

// The own functions of two small kmr rooms: NPC 0's travel time to the player
// (kmr_s340), and the player's HP and an entity's command list run (kmr_s341).

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kKmrS340Section, 340);
GUEST_SECTION(kKmrS341Section, 341);

// Local word 1 = the frames NPC 0 takes to the player at 0.8 of its speed.
int32_t kmr_s340_GetNpcZeroTravelTime(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local word 0 = the player's HP.
int32_t kmr_s341_GetPlayerHp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Runs the command list of the entity whose index is in local word 0.
int32_t kmr_s341_RunEntityCommands(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
