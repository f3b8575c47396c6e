// The setters of the texture-pan units.

#include "entities_models/tex_pan.h"

#include "guest/resident_sections.h"

namespace game {

// The offset replaces the old one rather than adding to it, so a caller that scrolls by steps
// keeps the running total itself. The unit number is passed on as it is.
void tex_pan_unit_set_u0(guest::Rdram rdram, int32_t unit, int32_t offset) { tex_pan_first_u(rdram, unit) = offset; }
GUEST_FUNCTION(guest::kSection2, 0x8011BC1C, tex_pan_unit_set_u0)

void tex_pan_unit_set_v0(guest::Rdram rdram, int32_t unit, int32_t offset) { tex_pan_first_v(rdram, unit) = offset; }
GUEST_FUNCTION(guest::kSection2, 0x8011BC34, tex_pan_unit_set_v0)

void tex_pan_unit_set_u1(guest::Rdram rdram, int32_t unit, int32_t offset) { tex_pan_second_u(rdram, unit) = offset; }
GUEST_FUNCTION(guest::kSection2, 0x8011BC4C, tex_pan_unit_set_u1)

void tex_pan_unit_set_v1(guest::Rdram rdram, int32_t unit, int32_t offset) { tex_pan_second_v(rdram, unit) = offset; }
GUEST_FUNCTION(guest::kSection2, 0x8011BC64, tex_pan_unit_set_v1)

}  // namespace game
