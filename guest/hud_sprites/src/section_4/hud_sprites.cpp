/*
 * Registers an entry point of section 4 whose body does nothing.
 */
#include "hud_sprites/hud_sprites.h"

#include "guest/resident_sections.h"

namespace game {

void sprites_frame_begin(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection4, 0x802DDA60, sprites_frame_begin)

}  // namespace game
