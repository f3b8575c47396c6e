#pragma once

// Room x520: model 1 and a room display list whose vertices follow its surface, drawn
// under a scale that pulses with the draw count about the player's ground position.

#include "data/room_unique_2.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kX520Section, 520);

// The draws so far (the image's value at load), the room's rise of the y scale, and the
// display list refitted to model 1 and drawn under the pulse.
GUEST_DATA(kX520Section, 0x80242BF8, x520_pulse_draws, guest::Global<int32_t>)
GUEST_DATA(kX520Section, 0x80242D00, x520_pulse_rise, guest::Global<double>)
GUEST_DATA(kX520Section, 0x80242860, kX520PulsingList, guest::addr_t)

// Draw callback: with u = draws / 50, the scale (sin u / 2 + 1/2, cos² u + rise,
// sin u / 2 + 1/2) times the translation to (player x, 0, player z) refits the list to
// model 1, then model 1's set-up and the list are drawn under it in one-cycle mode.
void x520_draw_pulsing_model(guest::Rdram rdram);

}  // namespace game
