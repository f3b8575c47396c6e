#pragma once

// The fixed player data the demo battles are played with.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/main_section.h"

namespace game {

void load_demo_player_data(guest::Rdram rdram);
GUEST_PENDING(guest::kMainSection, 0x80072D2C, load_demo_player_data)

}  // namespace game
