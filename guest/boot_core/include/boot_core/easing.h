#pragma once

// Interpolation along the game's thirteen easing curves, and one-colour screen
// rectangles appended to the frame's display list.

#include "data/boot_core.h"
#include "game_data/display_list.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// The constants of curves 7 to 12, one double each.
GUEST_DATA(guest::kMainSection, 0x80097DC8, oscillation_constants, guest::GlobalArray<double, 6>)
// The display list that sets up a one-colour rectangle.
GUEST_DATA(guest::kMainSection, 0x80074580, kSolidRectSetup, guest::addr_t)

float update_lerp(guest::Rdram rdram, int32_t type, float start, float end, int32_t elapsed, int32_t duration);
void draw_solid_rect(guest::Rdram rdram, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t r, int32_t g,
                     int32_t b, int32_t a);
void draw_filled_rect(guest::Rdram rdram, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t r, int32_t g,
                      int32_t b, int32_t a);
void append_solid_rect(guest::Rdram rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint16_t x0, uint16_t y0,
                       uint16_t x1, uint16_t y1);

}  // namespace game
