#include "entities_models/world_objects.h"

#include "guest/resident_sections.h"

namespace game {

void entities_step_all(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8010F6D0, entities_step_all)

void entities_queue_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8010FEB4, entities_queue_render)

void models_frame_step(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80116674, models_frame_step)

void models_build_frame_matrices(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80116698, models_build_frame_matrices)

void models_queue_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80116B90, models_queue_render)

void clear_model_frame_flags(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8011BAE8, clear_model_frame_flags)

void animators_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8011E224, animators_init)

void animators_select_table(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8011E310, animators_select_table)

}  // namespace game
