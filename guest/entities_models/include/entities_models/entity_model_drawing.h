#pragma once

// Drawing entity models: the queueing of every visible entity's model and of the
// shadows for the camera being drawn, the single-model queue routines, and the render
// task that writes a model's display-list commands.

#include "data/entities_models.h"
#include "entities_models/entity_models.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

// The segment the segment-carrying queue routines name, one for every model.
GUEST_DATA(guest::kNoSection, 0x80154374, entity_model_segment_number, guest::Global<int32_t>)
// The lights of the image models (the game's data).
GUEST_DATA(guest::kSection2, 0x8014C270, kEntityImageLight1, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014C268, kEntityImageLight2, guest::addr_t)
inline constexpr float kEntityFilterDistance = 200.0f;

void entities_queue_render(guest::Rdram rdram);
void shadows_queue_render(guest::Rdram rdram);
void entity_model_queue_render_segment(guest::Rdram rdram, int32_t id, guest::addr_t matrix, int32_t segment,
                                       guest::addr_t segment_base);
void entity_model_queue_render_mirrored(guest::Rdram rdram, int32_t id, guest::addr_t matrix);
void entity_model_queue_render_mirrored_segment(guest::Rdram rdram, int32_t id, guest::addr_t matrix, int32_t segment,
                                                guest::addr_t segment_base);
void appendGfx_entity_model(guest::Rdram rdram, EntityModel model);
// The identity with -1 in row 2, column 2.
void mtx_f_mirror_z(guest::Rdram rdram, FloatMatrix out);
void entity_default_render_setup(guest::Rdram rdram, uint32_t unused);
void entity_emit_alpha_render_state(guest::Rdram rdram, uint32_t unused, int32_t alpha);

}  // namespace game
