#pragma once

// Entity-model and render-hook entries that the script API calls before the entity-model
// system's stepping and drawing are written here.

#include "entities_models/entity_models.h"
#include "entities_models/render_hooks.h"
#include "guest/resident_sections.h"

namespace game {

// As entity_model_create, with a parameter block the command list fills.
int32_t entity_model_create_image(guest::Rdram rdram, guest::addr_t commands);
GUEST_PENDING(guest::kSection2, 0x80120DE4, entity_model_create_image)
// Steps one model's command list by its time scale.
void entity_model_tick(guest::Rdram rdram, int32_t id);
GUEST_PENDING(guest::kSection2, 0x80120F04, entity_model_tick)
// Copies the matrix into the model and queues it in the frame's sorted draw queue.
void entity_model_queue_render(guest::Rdram rdram, int32_t id, FixedMatrix transform);
GUEST_PENDING(guest::kSection2, 0x80121CE8, entity_model_queue_render)
// Draws one model with flag 8 at once.
void draw_entity_model_E(guest::Rdram rdram, int32_t id, FixedMatrix transform);
GUEST_PENDING(guest::kSection2, 0x80122288, draw_entity_model_E)
void entity_model_set_commandlist(guest::Rdram rdram, int32_t id, guest::addr_t commands);
GUEST_PENDING(guest::kSection2, 0x80122D7C, entity_model_set_commandlist)
void entity_model_add_flags(guest::Rdram rdram, int32_t id, uint32_t bits);
GUEST_PENDING(guest::kSection2, 0x80122EE8, entity_model_add_flags)
void entity_model_remove_flags(guest::Rdram rdram, int32_t id, uint32_t bits);
GUEST_PENDING(guest::kSection2, 0x80122F24, entity_model_remove_flags)
// As render_hook_add_world, drawn in the back-UI pass.
int32_t render_hook_add_back_ui(guest::Rdram rdram, guest::addr_t update, guest::addr_t draw);
GUEST_PENDING(guest::kSection2, 0x80123320, render_hook_add_back_ui)

}  // namespace game
