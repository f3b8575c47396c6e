#pragma once

// The encounter system's entries that the game initialisation calls. They grow here
// with the encounter system.

#include "guest/function.h"

namespace game {

void reset_encounter_status(guest::Rdram rdram);

}  // namespace game
