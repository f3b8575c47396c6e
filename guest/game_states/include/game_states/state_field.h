#pragma once

// The field mode: the player walks a loaded room. Every frame it updates the field's
// systems in a fixed order and draws the status bar and the encounters' drawing; the
// mode that loaded the room set up the room, the player and the NPCs before it.

#include "recomp/guest_function.h"

namespace game {

void state_init_field(guest::Rdram rdram);
void state_step_field(guest::Rdram rdram);
void state_drawUI_field(guest::Rdram rdram);
void state_drawLateUI_field(guest::Rdram rdram);

}  // namespace game
