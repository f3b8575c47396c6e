/*
 * Gives two guest functions of section 2 empty bodies, so calling them changes nothing.
 */
#include "entities_models/world_objects.h"

#include "guest/resident_sections.h"

namespace game {

void entities_step_all(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8010F6D0, entities_step_all)

void entities_queue_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8010FEB4, entities_queue_render)

}  // namespace game
