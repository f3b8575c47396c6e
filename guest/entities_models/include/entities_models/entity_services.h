#pragma once

// Entity services that the creation, render-hook, entity-model and data-area code call
// while their bodies are being written elsewhere in this library: their prototypes
// and pending rows. Callers reach them through their typed calls only, so a row and its
// prototype go as soon as the function is declared, and the file once it is empty.

#include "entities_models/entities.h"
#include "entities_models/entity_models.h"
#include "guest/call.h"
#include "guest/function.h"
#include "guest/resident_sections.h"
#include "system_library/matrix.h"

namespace game {

// Copies the area's entity-kind code in once.
void entity_variant_overlay_load(guest::Rdram rdram);
GUEST_PENDING(guest::kSection2, 0x80110C14, entity_variant_overlay_load)
// Brings a blueprint's cartridge data into the entity data area for the entity.
void entity_load_kind_data(guest::Rdram rdram, Entity entity, EntityKindDescriptor blueprint);
GUEST_PENDING(guest::kSection2, 0x801112A4, entity_load_kind_data)
// The same for split data; builds the entity's model animator.
void load_split_entity_data(guest::Rdram rdram, Entity entity, EntityKindDescriptor blueprint);
GUEST_PENDING(guest::kSection2, 0x80111408, load_split_entity_data)
// 1 while a live entity still uses the blueprint's data.
int32_t entity_kind_data_in_use(guest::Rdram rdram, EntityKindDescriptor blueprint);
GUEST_PENDING(guest::kSection2, 0x80111790, entity_kind_data_in_use)
// The entity's shadow, of the kind its blueprint asks for; the id, also kept at +0x16.
int32_t entity_create_shadow(guest::Rdram rdram, Entity entity, float x, float y, float z);
GUEST_PENDING(guest::kSection2, 0x801121CC, entity_create_shadow)
// One command of a model's list; 0 stops for this frame.
int32_t step_entity_model_commandlist(guest::Rdram rdram, EntityModel model);
GUEST_PENDING(guest::kSection2, 0x80120FB8, step_entity_model_commandlist)
// The draw function of a queued entity model.
void appendGfx_entity_model(guest::Rdram rdram, EntityModel model);
GUEST_PENDING(guest::kSection2, 0x80121184, appendGfx_entity_model)
// The empty function that stands in for a render hook's missing update or draw.
void render_noop(guest::Rdram rdram);
GUEST_PENDING(guest::kSection2, 0x801230B0, render_noop)
// The identity with -1 at [2][2].
void mtx_f_mirror_z(guest::Rdram rdram, FloatMatrix out);
GUEST_PENDING(guest::kSection2, 0x80121140, mtx_f_mirror_z)

}  // namespace game
