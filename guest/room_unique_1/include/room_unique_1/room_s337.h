#pragma once

// Room s337's wavy screen rectangle: a part of the frame being drawn is drawn again over
// itself in strips six pixels high, each strip shifted sideways by a sine wave that
// travels with a phase advanced on every call.

#include "data/room_unique_1.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kRoomS337Section, 337);

// The wave's phase in degrees, 5 more on every call.
GUEST_DATA(kRoomS337Section, 0x80240970, room_s337_wave_phase, guest::Global<int32_t>)

// (left, top, right, bottom in screen pixels, the right and bottom edges exclusive;
// amplitude in quarter pixels for each unit of 4 x sine).
void room_s337_draw_wavy_screen_rect(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                     int32_t amplitude);

}  // namespace game
