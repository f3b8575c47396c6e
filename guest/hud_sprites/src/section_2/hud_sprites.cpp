#include "hud_sprites/hud_sprites.h"

#include "boot_core/game_status.h"
#include "boot_core/heap.h"
#include "guest/resident_sections.h"
#include "system_library/sdk.h"

namespace game {


void appendGfx_background_texture(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80145EC0, appendGfx_background_texture)

void sprite_shading_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80148040, sprite_shading_init)

void sprite_shading_select_profiles(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x801480F0, sprite_shading_select_profiles)

}  // namespace game
