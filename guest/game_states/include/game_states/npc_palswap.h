#pragma once

// Palette swapping: every NPC is drawn with one of five palette modes. Mode 0 draws the
// sprite's own palettes; mode 1 cycles through groups of them by the timetable in the
// game's data; modes 2 and 3 fade palette 0 from a start palette to an end palette and
// back (mode 2 with one time for every phase), mode 4 palettes 0 and 3 together. The
// NPC keeps the palettes it changes as copies in its record; each draw steps the mode.

#include "data/game_states.h"
#include "game_data/npc_record.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

enum NpcPalswapMode : int8_t {
  kPalswapPlain = 0,
  kPalswapCycle = 1,
  kPalswapFade = 2,      // one duration for the fade up, the hold and the fade down
  kPalswapTimed = 3,     // rest, fade up, hold and fade down times of their own
  kPalswapFadePair = 4,  // palettes 0 and 3
};

// Pairs {palette group, duration} ended by a group of 0xFF (the game's data).
GUEST_DATA(guest::kMainSection, 0x80077BF0, kPaletteCycleTable, guest::addr_t)
inline constexpr int32_t kBlendFull = 25500;  // the fade accumulator at weight 255

void npc_set_palswap_mode(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_set_palswap_mode_2(guest::Rdram rdram, NpcRecord npc, int32_t mode);
void npc_restore_palswap_mode(guest::Rdram rdram, NpcRecord npc);
void npc_set_palswap_timing(guest::Rdram rdram, NpcRecord npc, int32_t index_a, int32_t index_b, int32_t rest_time,
                            int32_t fade_up_time);
void npc_set_palswap_timing_2(guest::Rdram rdram, NpcRecord npc, int32_t hold_time, int32_t fade_down_time,
                              int32_t index_a2, int32_t index_b2);
void npc_draw_with_palswap(guest::Rdram rdram, NpcRecord npc, int32_t yaw, guest::addr_t matrix);
void npc_draw_palswap_plain(guest::Rdram rdram, NpcRecord npc, int32_t yaw, guest::addr_t matrix);
void npc_draw_palswap_cycle(guest::Rdram rdram, NpcRecord npc, int32_t yaw, guest::addr_t matrix);
void npc_draw_palswap_blend(guest::Rdram rdram, NpcRecord npc, int32_t yaw, int32_t own_times, guest::addr_t matrix);
void npc_draw_palswap_blend_pair(guest::Rdram rdram, NpcRecord npc, int32_t yaw, guest::addr_t matrix);
// Colour by colour, red, green and blue (5 bits each) from a toward b by t / 255;
// the coverage bit is b's.
uint16_t npc_blend_rgba5551(guest::Rdram rdram, uint16_t a, uint16_t b, int32_t t);

}  // namespace game
