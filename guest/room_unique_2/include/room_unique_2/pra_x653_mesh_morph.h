#pragma once

// Room pra_x653's morphing mesh: a custom drawing function that blends three key shapes
// of one mesh (three vertex copies of the model system) by room variable 0, the start
// shape into the middle one over 0 to 255 and on to the end shape over 256 to 511.

#include "data/room_unique_2.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kPraX653Section, 653);

// The custom drawing function of entry n: records 3n (the middle shape and the drawn
// buffers), 3n + 1 (the start) and 3n + 2 (the end).
void pra_x653_build_morph_gfx(guest::Rdram rdram, int32_t entry);
// out := (p (255 - w) + q w) / 255 for the positions, with w at most 255 for the texture
// coordinates.
void pra_x653_blend_vertices(guest::Rdram rdram, guest::addr_t p, guest::addr_t q, guest::addr_t out, int32_t count,
                             int32_t weight);

}  // namespace game
