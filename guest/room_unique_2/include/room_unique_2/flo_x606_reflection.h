#pragma once

// Room flo_x606's reflection: each frame the screen above model 48's footprint is copied
// out of the frame buffer and drawn back mirrored into the rectangle the model covers on
// screen, in bands of 6 rows that wobble with a sine wave and fade with their distance
// from the mirror line. The model is drawn into the depth buffer first, and the bands at
// a fixed depth with depth compare, so the model's shape decides where they show.

#include "data/room_unique_2.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kFloX606Section, 606);

inline constexpr int32_t kFloX606MirrorModel = 48;
// The wave's phase in degrees, 5 more every frame (its start is room data).
GUEST_DATA(kFloX606Section, 0x80244070, flo_x606_wave_phase, guest::Global<int32_t>)

// The draw callback the room's data registers: the depth stamp, the bands, the modes put
// back.
void flo_x606_draw_reflection(guest::Rdram rdram);
// The bands for the screen rectangle (x0, y0)-(x1, y1), mirrored about the row y0.
void flo_x606_emit_reflection_bands(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

}  // namespace game
