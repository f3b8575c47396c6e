#include "hud_sprites/hud_sprites.h"

#include "guest/resident_sections.h"

namespace game {

void sprites_frame_begin(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection4, 0x802DDA60, sprites_frame_begin)

void sprites_init(guest::Rdram, int32_t) {}
GUEST_FUNCTION(guest::kSection4, 0x802DD8F8, sprites_init)

}  // namespace game
