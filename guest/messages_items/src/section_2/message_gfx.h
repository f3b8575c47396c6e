#pragma once

// Helpers the message drawing files share: the next matrix slot of the frame and the
// full-width panel.

#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "recomp/guest_memory.h"

namespace game {

// Takes the next 64-byte matrix slot of the frame's pool.
inline FixedMatrix next_message_matrix(guest::Rdram rdram) { return FixedMatrix(rdram, take_matrix_slot(rdram)); }

// Draws the full-width framed panel of box styles 7 and 8 at (20, 28), 280 wide and
// `height` high: four corners, then the edges and the fill between them.
void draw_message_panel(guest::Rdram rdram, int32_t style, int32_t height, uint8_t alpha);

}  // namespace game
