#pragma once

// What the partner menu state's files share: the immediate switch, the current partner's
// row, the way back to the wheel, and the lists that run after a wheel choice.

#include <cstdint>

#include "guest/call.h"

namespace game::partner_menu {

// A new sub-state whose first two frames run now.
void switch_now(guest::Rdram rdram, int32_t substate);
// The current partner, as a row of the per-partner tables (0 when out of range).
int32_t current_partner(guest::Rdram rdram);
// A cancelled list: the wheel opens again and holds off its result and the switch button.
void back_to_wheel(guest::Rdram rdram);
// The sub-states of the lists; false when the sub-state is none of theirs.
bool run_list(guest::Rdram rdram, int32_t substate);

}  // namespace game::partner_menu
