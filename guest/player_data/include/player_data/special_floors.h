#pragma once

// The special floors: what the floor under the player does to it once a frame.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/resident_sections.h"

namespace game {

void handle_floor_behavior(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EFD08, handle_floor_behavior)

}  // namespace game
