#include "hud_sprites/hud_sprites.h"

#include "boot_core/game_status.h"
#include "boot_core/heap.h"
#include "guest/resident_sections.h"
#include "system_library/sdk.h"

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

void appendGfx_background_texture(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80145EC0, appendGfx_background_texture)

void sprite_shading_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80148040, sprite_shading_init)

void sprite_shading_select_profiles(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801480F0, sprite_shading_select_profiles)

}  // namespace game
