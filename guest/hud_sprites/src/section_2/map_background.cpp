// The map background's wave switch and its drawing.

#include "hud_sprites/map_background.h"

#include "guest/resident_sections.h"

namespace game {

void background_wave_on(guest::Rdram rdram) { background_wave_enabled(rdram) = 1; }
GUEST_FUNCTION(guest::kSection2, 0x8014720C, background_wave_on)

void background_wave_disable(guest::Rdram rdram) { background_wave_enabled(rdram) = 0; }
GUEST_FUNCTION(guest::kSection2, 0x8014721C, background_wave_disable)

void appendGfx_background_texture(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80145EC0, appendGfx_background_texture)

}  // namespace game
