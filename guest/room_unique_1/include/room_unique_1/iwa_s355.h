#pragma once

// The iwa room of section 355: its owner NPC blinks out for twenty frames as it is
// defeated, with a sound, damage stars, a puff and the enemy's drops on the way.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kIwaS355Section, 355);

// Script function: 0 while the blink runs, 1 on its twentieth call, the NPC left shown.
int32_t iwa_s355_DefeatBlink(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
