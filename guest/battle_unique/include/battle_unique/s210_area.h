#pragma once

// Battle area s210's own function: colours cycled along a list on the sprite of the
// script actor's part 1.

#include "data/battle_unique.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS210AreaSection, 210);

// The area's data handed to image-effect kind 15 on component 1.
GUEST_DATA(kS210AreaSection, 0x8021A2B8, kS210ComponentImgFx, guest::addr_t)

// Script function that never finishes (returns 0): the phase in scratch word 1, whole
// degrees advanced by 10 a frame; component 0's 20 colours from three sine waves 45
// degrees apart, each entry 25 degrees on from the one before.
int32_t CyclePartPaletteColors(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
