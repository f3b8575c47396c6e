#pragma once

// Rooms kkj_00, kkj_x503, kkj_x505 and kkj_x506: two room inits (kkj_00 picks the
// player's sprite set by the progress; kkj_x505 takes another background at progress
// -128), the choice of the player's slide parameters, the sprite lights, a display-list
// callback of render state, and the turning of the player and the partner about a point.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kKkj00Section, 498);
GUEST_SECTION(kKkjX503Section, 503);
GUEST_SECTION(kKkjX505Section, 505);
GUEST_SECTION(kKkjX506Section, 506);

// kkj_00's two records of the sliding action's parameters.
GUEST_DATA(kKkj00Section, 0x8024160C, kkj_00_slide_params_first, guest::addr_t)
GUEST_DATA(kKkj00Section, 0x8024162C, kkj_00_slide_params_second, guest::addr_t)
// kkj_x505's other background's name, and the word whose low byte is its alpha.
GUEST_DATA(kKkjX505Section, 0x8024A6B0, kkj_x505_other_background, guest::addr_t)
GUEST_DATA(kKkjX505Section, 0x80241D38, kkj_x505_render_alpha_word, guest::Global<uint32_t>)

// Room inits: 0, the loader goes on.
int32_t kkj_00_room_init(guest::Rdram rdram);
int32_t kkj_x505_room_init(guest::Rdram rdram);
// (selector): the player's slide parameters, the second record when nonzero. Returns 2.
int32_t kkj_00_SetSlideParameters(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Light 1 of the current sprite-shading profile off. Returns 2.
int32_t kkj_x503_DisableLight1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Two-cycle, the room's render mode and combine, primitive colour black at the room's
// alpha: four commands at the display-list head.
void kkj_x505_build_render_state(guest::Rdram rdram);
// The player from (local 7, local 8), the partner from (local 9, local 10), turned by
// local 2 (a fixed-point angle) about (50, -200). Returns 2.
int32_t kkj_x506_TurnPlayerAndPartner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z): light 0 white, kind 5, at that point. Returns 2.
int32_t kkj_x506_SetLight0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
