#include "hud_sprites/hud_sprites.h"

#include "guest/resident_sections.h"

namespace game {

void hud_elements_update_all(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80141610, hud_elements_update_all)

void hud_elements_draw_back(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80142210, hud_elements_draw_back)

void hud_elements_draw_front(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8014271C, hud_elements_draw_front)

void hud_elements_draw_world(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801436B4, hud_elements_draw_world)

void windows_update(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147414, windows_update)

void windows_draw(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80147AC4, windows_draw)

void appendGfx_background_texture(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80145EC0, appendGfx_background_texture)

void sprite_shading_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80148040, sprite_shading_init)

void hud_elements_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80141100, hud_elements_init)

void windows_reset(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801473F0, windows_reset)

}  // namespace game
