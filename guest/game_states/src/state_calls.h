#pragma once

// The reset and select lists that several game states share, as tables of typed calls.
// The states reach every other system through the lookup (the `call::` objects of the
// guest symbol table), as the frame loop does: the systems are found wherever their
// functions are declared, and a hook or replacement at an address sees every call.

#include <cstdint>
#include <span>

#include "guest/call.h"

namespace game::states {

using guest::addr_t;

// Runs a list of calls in order.
void run_calls(guest::Rdram rdram, std::span<const guest::Step> calls);

// The world's systems reset to empty: the part every full reset shares before the HUD
// graphics buffer, and the part after it. The start-up puts the buffer's reset and its
// sound and menu resets around them; the intro and the demo run the two parts alone.
extern const guest::Step kFullResetHead[11];
extern const guest::Step kFullResetTail[14];
// The systems the logos and the title screen start afresh for their pictures.
extern const guest::Step kPictureScreenResets[11];
// The field's tables selected again without clearing them, after a battle or a menu.
extern const guest::Step kFieldTableSelects[12];

}  // namespace game::states
