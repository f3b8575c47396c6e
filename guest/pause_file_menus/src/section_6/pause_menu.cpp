#include "pause_file_menus/pause_menu.h"

namespace game {

void pause_menu_init(guest::Rdram) {}
GUEST_FUNCTION(kPauseMenuSection, 0x80244060, pause_menu_init)

void pause_menu_step(guest::Rdram, uint32_t, uint32_t) {}
GUEST_FUNCTION(kPauseMenuSection, 0x80244424, pause_menu_step)

void pause_cleanup(guest::Rdram) {}
GUEST_FUNCTION(kPauseMenuSection, 0x80244708, pause_cleanup)

}  // namespace game
