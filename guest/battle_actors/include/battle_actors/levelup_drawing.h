#pragma once

// The drawing of the level-up screen's panels and of its two text windows.

#include "battle_core/battle_core.h"
#include "guest/call.h"
#include "guest/function.h"

namespace game {

// The three panel boxes; with mode 1 the chosen stat's box is not darkened.
void btl_levelup_draw_panel_boxes(guest::Rdram rdram, int32_t mode);
GUEST_PENDING(kBattleSection, 0x8025FF8C, btl_levelup_draw_panel_boxes)
// The content functions of window 8 (the chosen stat's text) and window 9 (the capped text),
// given the window's argument and content position.
void btl_levelup_draw_choice_text(guest::Rdram rdram, int32_t argument, int32_t x, int32_t y);
GUEST_PENDING(kBattleSection, 0x80260948, btl_levelup_draw_choice_text)
void btl_levelup_draw_capped_text(guest::Rdram rdram, int32_t argument, int32_t x, int32_t y);
GUEST_PENDING(kBattleSection, 0x80260A20, btl_levelup_draw_capped_text)

}  // namespace game
