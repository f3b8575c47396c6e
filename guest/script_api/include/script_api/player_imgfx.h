#pragma once

// The natives that put an image effect on the player's sprite (and the render mode that
// goes with it), and the drawing of a filled, coloured box on the screen.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// The effect flags the next UpdatePlayerImgFX hands on; it sets them back to 0.
GUEST_DATA(guest::kNoSection, 0x802DB5B0, playerImgFxFlags, guest::Global<uint16_t>)

int32_t UpdatePlayerImgFX(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ArmPlayerImgFXFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Appends a box of colour (r, g, b, a) with corners (x0, y0) and (x1, y1) to the frame's
// display list (coordinates as 10-bit integers), translucent unless a is 255, and
// restores the other mode and combine mode after it.
void draw_screen_box_corners(guest::Rdram rdram, int32_t r, int32_t g, int32_t b, int32_t a, int32_t x0, int32_t y0,
                             int32_t x1, int32_t y1);
void draw_screen_box(guest::Rdram rdram, int32_t r, int32_t g, int32_t b, int32_t a, int32_t x, int32_t y,
                     int32_t width, int32_t height);

}  // namespace game
