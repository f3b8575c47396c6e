#pragma once

// The code sections that the game's initialisation copies in from the cartridge at boot
// and that stay resident from then on, beside the main section, and the small block of
// entry points the main thread reaches the audio and game initialisations through.
// Every file with functions in one of them includes this header; identical rows merge
// when the table is assembled.

#include "guest/section.h"

namespace guest {

// The player's movement and the base code's own services.
GUEST_SECTION(kSection1, 1, 0x759B0, 0x800DC500, 0x30420);
// Resident game systems: entities, models, messages, sound, save variables and triggers.
GUEST_SECTION(kSection2, 2, 0xA5DD0, 0x8010F6D0, 0x41BE0);
// The script interpreter and the script API.
GUEST_SECTION(kSection3, 3, 0xE79B0, 0x802C3000, 0x17480);
// The sprite system.
GUEST_SECTION(kSection4, 4, 0xFEE30, 0x802DBD40, 0x37E0);
GUEST_SECTION(kSection5, 5, 0x102610, 0x802E0D90, 0xA600);
GUEST_SECTION(kSection6, 6, 0x10CC10, 0x802EB3D0, 0x25A0);
// Four entry points, 60 bytes apart; its cartridge range is bound at run time.
GUEST_SECTION(kSection13, 13, kNoRomAddress, 0x802B2000, 0xF0);

}  // namespace guest
