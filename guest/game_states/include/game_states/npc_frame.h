#pragma once

// The NPC system's entries that the frame loop, the world render and the game
// initialisation call. They grow here with the NPC system.

#include "guest/function.h"

namespace game {

void npcs_queue_render(guest::Rdram rdram);
void npc_frame_noop(guest::Rdram rdram);
void reset_npc_list(guest::Rdram rdram);
void reset_encounter_status(guest::Rdram rdram);

}  // namespace game
