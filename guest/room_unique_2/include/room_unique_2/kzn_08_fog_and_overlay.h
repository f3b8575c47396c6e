#pragma once

// Room kzn_08's fog level and the player's screen overlay: the world fog set from a level,
// and every frame the back overlay's amount from the models' tint level with overlay 1 on
// the player, dipping while the partner's ability is in use in the partner's view.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kKzn08Section, 591);

// (level): the fog on with near distance 995 - level, or off at level 0; returns 2.
int32_t kzn_08_SetFogLevel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Runs for as long as its script: overlay 1's opacity in scratch word 0, the dip's flag in
// scratch word 1; 0 always.
int32_t kzn_08_UpdatePlayerOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
