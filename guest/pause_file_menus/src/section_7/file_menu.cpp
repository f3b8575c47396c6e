#include "pause_file_menus/file_menu.h"

namespace game {

void filemenu_step(guest::Rdram) {}
GUEST_FUNCTION(kFileMenuSection, 0x802431A0, filemenu_step)

void filemenu_init(guest::Rdram, int32_t) {}
GUEST_FUNCTION(kFileMenuSection, 0x802448E0, filemenu_init)

void filemenu_cleanup(guest::Rdram) {}
GUEST_FUNCTION(kFileMenuSection, 0x80244B00, filemenu_cleanup)

// No save file is chosen until the menu's pages exist.
int32_t filemenu_get_exit_result(guest::Rdram) { return 0; }
GUEST_FUNCTION(kFileMenuSection, 0x80244BC4, filemenu_get_exit_result)

}  // namespace game
