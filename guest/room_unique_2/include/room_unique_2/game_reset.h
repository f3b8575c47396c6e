#pragma once

// Room x686's own script functions: the back screen overlay raised to full over 51
// frames, and every game system put back into its starting state before game mode 2.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kX686Section, 686);

// The level in script word 0x70, 5 more a call up to 255: 0 below it, then 1.
int32_t x686_RaiseBackOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Every system reset, the backdrop set, game mode 2 installed; 255 (the script ends).
int32_t x686_ResetGameAndSwitchMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
