#include "entities_models/world_objects.h"

#include "boot_core/game_status.h"
#include "guest/resident_sections.h"

namespace game {

void entities_step_all(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8010F6D0, entities_step_all)

void entities_queue_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8010FEB4, entities_queue_render)

// The texture base word comes first; loading the tree's textures from the archive grows
// here with the model system.
void load_model_textures(guest::Rdram rdram, guest::addr_t, uint32_t, uint32_t) {
  model_texture_base(rdram) = model_texture_heap(rdram) + (game_status(rdram).in_battle() != 0 ? 0x20000u : 0u);
}
GUEST_FUNCTION(guest::kSection2, 0x80115C24, load_model_textures)

void models_init(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80115D44, models_init)

void models_select_lists(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80115FE8, models_select_lists)

void models_init_bounding_extents(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x8011612C, models_init_bounding_extents)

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
