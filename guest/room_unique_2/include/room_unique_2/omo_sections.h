#pragma once

// The omo area's room sections whose own code lives here, all loaded at 0x80240000.

#include "guest/section.h"

namespace game {

GUEST_SECTION(kOmo01Section, 664);
GUEST_SECTION(kOmo02Section, 665);
GUEST_SECTION(kOmo05Section, 668);
GUEST_SECTION(kOmo07Section, 670);
GUEST_SECTION(kOmo09Section, 672);
GUEST_SECTION(kOmoX674Section, 674);
GUEST_SECTION(kOmoX675Section, 675);
GUEST_SECTION(kOmo13Section, 676);
GUEST_SECTION(kOmoX677Section, 677);
GUEST_SECTION(kOmoX679Section, 679);

}  // namespace game
