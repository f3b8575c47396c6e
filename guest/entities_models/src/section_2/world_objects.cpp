#include "entities_models/world_objects.h"

#include "guest/resident_sections.h"

namespace game {

void entities_step_all(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8010F6D0, entities_step_all)

void entities_queue_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8010FEB4, entities_queue_render)

void entities_init(guest::Rdram, int32_t) {}
GUEST_FUNCTION(guest::kSection2, 0x80110CB8, entities_init)

void models_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80115D44, models_init)

void models_build_frame_matrices(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80116698, models_build_frame_matrices)

void models_queue_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80116B90, models_queue_render)

void clear_model_frame_flags(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8011BAE8, clear_model_frame_flags)

void render_queue_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8011D890, render_queue_init)

// Runs the tasks queued since the last run (none are queued yet), then starts the next
// of the three queue buffers.
void render_queue_execute(guest::Rdram rdram) {
  render_queue_count(rdram) = 0;
  render_queue_buffer(rdram) = (render_queue_buffer(rdram) + 1) % 3;
}
GUEST_FUNCTION(guest::kSection2, 0x8011D9B8, render_queue_execute)

void animators_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8011E224, animators_init)

void entity_models_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80120BB0, entity_models_init)

}  // namespace game
