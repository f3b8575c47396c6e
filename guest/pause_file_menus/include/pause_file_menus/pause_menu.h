#pragma once

// The pause menu: an overlay loaded at 0x80242BA0 while the field is suspended, reached
// through the lookup. Its entries grow here with the menu.

#include "guest/function.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kPauseMenuSection, 6);

inline constexpr guest::addr_t kPauseMenuDescriptor = 0x8007795C;  // its overlay descriptor (game data)

void pause_menu_init(guest::Rdram rdram);
// One frame of the menu with the buttons newly pressed and the auto-repeat buttons; the
// menu closes itself with the switch to the leave-pause mode.
void pause_menu_step(guest::Rdram rdram, uint32_t pressed, uint32_t repeat);
void pause_cleanup(guest::Rdram rdram);

}  // namespace game
