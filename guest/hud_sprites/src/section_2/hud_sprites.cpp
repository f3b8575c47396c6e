#include "hud_sprites/hud_sprites.h"

#include "guest/resident_sections.h"

namespace game {

void step_deferred_frees(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8013A6E8, step_deferred_frees)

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

void sprite_shading_select_profiles(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801480F0, sprite_shading_select_profiles)

void hud_elements_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80141100, hud_elements_init)

void hud_elements_select(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80141300, hud_elements_select)

void set_hud_graphics_buffer(guest::Rdram rdram, guest::addr_t buffer, uint32_t size) {
  hud_graphics_buffer(rdram) = buffer;
  hud_graphics_buffer_size(rdram) = buffer == 0 ? kHudGraphicsDefaultSize : size;
}
GUEST_FUNCTION(guest::kSection2, 0x801452E8, set_hud_graphics_buffer)

void windows_reset(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801473F0, windows_reset)

void windows_select_group(guest::Rdram, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80147EC4, windows_select_group)

}  // namespace game
