#pragma once

// The code sections that the game's initialisation copies in from the cartridge at boot
// and that stay resident from then on, beside the main section, and the small block of
// entry points the main thread reaches the audio and game initialisations through.
// Their rows are in the game's table; every file with functions in one of them includes
// this header. (The sixth boot-time copy, to 0x802EB3D0, is data: section 6 is the
// pause menu.)

#include "guest/section.h"

namespace guest {

// The player's movement and the base code's own services.
GUEST_SECTION(kSection1, 1);
// Resident game systems: entities, models, messages, sound, save variables and triggers.
GUEST_SECTION(kSection2, 2);
// The script interpreter and the script API.
GUEST_SECTION(kSection3, 3);
// The sprite system.
GUEST_SECTION(kSection4, 4);
GUEST_SECTION(kSection5, 5);
// Four entry points, 60 bytes apart; no catalogue names its cartridge range.
GUEST_SECTION(kSection13, 13);

}  // namespace guest
