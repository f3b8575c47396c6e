#pragma once

// The entity, model and animator entries that the frame loop, the world render, the
// game initialisation and the game states call. They grow here with their systems.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

void entities_step_all(guest::Rdram rdram);
void clear_model_frame_flags(guest::Rdram rdram);
void models_build_frame_matrices(guest::Rdram rdram);
void entities_queue_render(guest::Rdram rdram);
void models_queue_render(guest::Rdram rdram);

// Each system with a field table and a battle table has an init that selects the table
// by the game-status context byte and clears it, and a select that re-selects it
// without clearing (the models' are in models.h).
void animators_init(guest::Rdram rdram);
void animators_select_table(guest::Rdram rdram);

// A walk over the 256 model slots that changes nothing.
void models_frame_step(guest::Rdram rdram);

}  // namespace game
