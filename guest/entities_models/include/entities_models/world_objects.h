#pragma once

// The entity, model, animator and render-queue entries that the frame loop, the world
// render and the game initialisation call. They grow here with their systems.

#include "guest/function.h"

namespace game {

void entities_step_all(guest::Rdram rdram);
void clear_model_frame_flags(guest::Rdram rdram);
void models_build_frame_matrices(guest::Rdram rdram);
void entities_queue_render(guest::Rdram rdram);
void models_queue_render(guest::Rdram rdram);
void animators_init(guest::Rdram rdram);
void models_init(guest::Rdram rdram);

}  // namespace game
