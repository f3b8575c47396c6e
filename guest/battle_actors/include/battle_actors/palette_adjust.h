#pragma once

// Palette adjustment of battle actor sprites: every part with a render record is drawn
// through `render_with_adjusted_palettes`, which runs the routine of the part's palette
// mode. The routine builds adjusted copies of the sprite's 16-colour palettes in the
// render record and hands them to the sprite renderer in place of the sprite's own. A
// non-zero white flag (the part flash) draws white copies of whatever would be shown.
//
// Colours: red bits 15-11, green 10-6, blue 5-1, alpha bit 0. A palette list is an
// array of palette addresses ended by 0xFFFFFFFF (an entry of 0 is a missing palette),
// divided into sets of `palettes_per_set` consecutive entries; set 0 is the base set.
//
// `npc_sprite`: 0 draws player sprite slot 0, anything else the part's NPC sprite
// instance. `no_advance`: non-zero draws the current state without moving timers (the
// mirrored drawing and the after-images pass 1, the main drawing 0).

#include "data/battle_actors.h"
#include "game_data/actor_part.h"
#include "game_data/battle_section.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// The modes of `PartRenderRecord::palette_mode`.
namespace palette_mode {
inline constexpr int8_t kNone = 0;
inline constexpr int8_t kScaleA = 3;
inline constexpr int8_t kSequenceA = 4;
inline constexpr int8_t kHalveShiftX = 5;
inline constexpr int8_t kUseSet1 = 6;
inline constexpr int8_t kBlinkShiftY = 7;
inline constexpr int8_t kScaleB = 8;
inline constexpr int8_t kSequenceB = 9;
inline constexpr int8_t kSequenceC = 10;
inline constexpr int8_t kFadeBaseToSet2 = 12;
inline constexpr int8_t kFadeSet1ToSet2 = 13;
inline constexpr int8_t kCyclePair = 14;
inline constexpr int8_t kCyclePairTimed = 15;
inline constexpr int8_t kCycleSetPair = 16;
inline constexpr int8_t kCount = 17;
}  // namespace palette_mode

// `PartRenderRecord::palette_params`: the palettes or sets A and B of the cycles, then
// the four phase durations.
inline constexpr int32_t kPaletteParamA = 0;
inline constexpr int32_t kPaletteParamB = 1;
inline constexpr int32_t kPaletteParamPhase0 = 2;

// The battle code's data the modes read (the game's values, loaded with the section).
GUEST_DATA(kBattleSection, 0x8029D3E8, palette_scale_a_factors, guest::GlobalArray<double, 3>)  // red, green, blue
GUEST_DATA(kBattleSection, 0x8029D400, palette_sequence_a_factor, guest::Global<double>)
GUEST_DATA(kBattleSection, 0x8029D408, palette_scale_b_factors, guest::GlobalArray<double, 3>)
GUEST_DATA(kBattleSection, 0x802840B4, palette_shift_x_table, guest::Global<uint32_t>)  // s16 offsets ended by 255
GUEST_DATA(kBattleSection, 0x802840DC, palette_shift_y_table, guest::Global<uint32_t>)
GUEST_DATA(kBattleSection, 0x80284080, palette_sequence_a_table, guest::Global<uint32_t>)  // {selector, duration} bytes
GUEST_DATA(kBattleSection, 0x80284104, palette_sequence_b_table, guest::Global<uint32_t>)
GUEST_DATA(kBattleSection, 0x80284120, palette_sequence_c_table, guest::Global<uint32_t>)

// Draws the part through its palette mode (its own palettes when it has no render
// record); returns 0.
int32_t render_with_adjusted_palettes(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                      FloatMatrix matrix, int32_t no_advance);

// The draws every mode ends in: with the sprite's own palettes, or with the record's
// palettes-to-draw list; both show white copies while the white flag is set.
void render_npc_part_default(guest::Rdram rdram, ActorPartRecord part, int32_t yaw, guest::addr_t matrix);
void render_player_part_default(guest::Rdram rdram, ActorPartRecord part, int32_t yaw, guest::addr_t matrix);
void render_npc_part_adjusted(guest::Rdram rdram, ActorPartRecord part, int32_t yaw, guest::addr_t matrix);
void render_player_part_adjusted(guest::Rdram rdram, ActorPartRecord part, int32_t yaw, guest::addr_t matrix);
void part_build_white_palettes(guest::Rdram rdram, ActorPartRecord part);

// Mode 0, the sprite's own palettes; a restart puts the twitch offsets and the vertical
// scale multiplier back.
void adjust_palettes_none(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                          guest::addr_t matrix, int32_t no_advance);

// Tints and twitches: modes 3 and 8 scale every channel by constant factors, mode 5
// halves them and steps the x offset, mode 7 brightens two draws of every thirteen and
// steps the y offset.
void adjust_palettes_scale_a(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                             guest::addr_t matrix, int32_t no_advance);
void adjust_palettes_halve_shift_x(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                   guest::addr_t matrix, int32_t no_advance);
void adjust_palettes_blink_shift_y(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                   guest::addr_t matrix, int32_t no_advance);
void adjust_palettes_scale_b(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                             guest::addr_t matrix, int32_t no_advance);

// Set switching: mode 6 shows set 1 in place of the base set; modes 4, 9 and 10 step
// through their sequence tables.
void adjust_palettes_use_set1(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                              guest::addr_t matrix, int32_t no_advance);
void adjust_palettes_sequence_a(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                guest::addr_t matrix, int32_t no_advance);
void adjust_palettes_sequence_b(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                guest::addr_t matrix, int32_t no_advance);
void adjust_palettes_sequence_c(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                guest::addr_t matrix, int32_t no_advance);

// Fades: modes 12 and 13 fade the base set or set 1 into set 2 once; modes 14 and 15
// cycle palette slot 0 between palettes A and B; mode 16 cycles the first set from set A
// toward set B.
void adjust_palettes_fade_to_set2(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                  guest::addr_t matrix, int32_t no_advance, int32_t variant);
void adjust_palettes_cycle_pair(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                int32_t variant, guest::addr_t matrix, int32_t no_advance);
void adjust_palettes_cycle_set_pair(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                                    guest::addr_t matrix, int32_t no_advance);

}  // namespace game
