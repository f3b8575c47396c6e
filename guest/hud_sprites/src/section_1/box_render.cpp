// The shared framed-box renderer. It grows here with the window system; until then a box
// draws nothing.

#include "guest/resident_sections.h"
#include "hud_sprites/hud_sprites.h"

namespace game {

void ui_box_render(guest::Rdram, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                   int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
GUEST_FUNCTION(guest::kSection1, 0x800F52E0, ui_box_render)

}  // namespace game
