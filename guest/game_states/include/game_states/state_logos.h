#pragma once

// The start-up logos: three logo screens in turn, each uncovered from and covered again
// by the backdrop, then the intro; a skip request covers the screen and goes to the title
// screen. Its init is state_init_logos (state_startup.h).

#include "data/game_states.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// The step byte: 0 to 11 (other values do nothing).
inline constexpr int8_t kLogosDone = 11;
// A display list of the game's data that sets up texture-rectangle drawing.
GUEST_DATA(guest::kMainSection, 0x80077908, kLogoDrawSetup, guest::addr_t)

void state_step_logos(guest::Rdram rdram);
void state_drawUI_logos(guest::Rdram rdram);
void appendGfx_intro_logos(guest::Rdram rdram);

}  // namespace game
