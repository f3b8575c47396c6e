#pragma once

// The entity, model and animator entries that the frame loop, the world render, the
// game initialisation and the game states call. They grow here with their systems.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

void entities_step_all(guest::Rdram rdram);
void entities_queue_render(guest::Rdram rdram);

}  // namespace game
