#include "hud_sprites/hud_sprites.h"

#include "boot_core/heap.h"
#include "guest/resident_sections.h"

namespace game {

void imgfx_defer_free(guest::Rdram rdram, guest::addr_t block, uint8_t heap) {
  for (int32_t i = 0; i < kImgFxDeferredFrees; ++i) {
    const ImgFxDeferredFree entry = imgfx_deferred_frees(rdram, i);
    if (entry.block() != 0)
      continue;
    entry.block() = block;
    entry.countdown() = kImgFxDeferFrames;
    entry.heap() = heap;
    return;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013A610, imgfx_defer_free)

void imgfx_deferred_free_tick(guest::Rdram rdram) {
  for (int32_t i = 0; i < kImgFxDeferredFrees; ++i) {
    const ImgFxDeferredFree entry = imgfx_deferred_frees(rdram, i);
    if (entry.block() == 0)
      continue;
    entry.countdown() = static_cast<uint8_t>(entry.countdown() - 1);
    if (entry.countdown() != 0)
      continue;
    if (entry.heap() != 0)
      game_free(rdram, entry.block());
    else
      general_heap_free(rdram, entry.block());
    entry.block() = 0;
    entry.countdown() = 0;
    entry.heap() = 0;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013A650, imgfx_deferred_free_tick)

void step_deferred_frees(guest::Rdram rdram) { imgfx_deferred_free_tick(rdram); }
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
