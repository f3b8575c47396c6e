#include "effects_maps/effect_passes.h"

#include "guest/main_section.h"

namespace game {

void reset_effect_system(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80059C9C, reset_effect_system)

// The per-frame update of the effect instances of the current context.
void update_effects_frame(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80059D50, update_effects_frame)

void draw_effects_world(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80059EF4, draw_effects_world)

void draw_effects_ui(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80059F94, draw_effects_ui)

}  // namespace game
