#pragma once

// The image effect of a part's sprite: mode 0 takes any effect off once after a mode
// change, mode 11 splits the sprite into 20 colour bands that run round the colour wheel
// by 7 degrees a call.

#include "game_data/actor_part.h"
#include "game_data/battle_section.h"

namespace game {

// `PartRenderRecord::image_effect_mode`
inline constexpr int8_t kImageEffectNone = 0;
inline constexpr int8_t kImageEffectColourCycle = 11;

// The sprite system's image-effect types used here.
inline constexpr int32_t kImgfxClear = 0;
inline constexpr int32_t kImgfxSetColour = 12;
inline constexpr int32_t kImgfxColourEntries = 17;
inline constexpr int32_t kColourCycleBands = 20;

void step_part_image_effect(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw,
                            int32_t no_advance);
void part_image_effect_clear(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part);
void part_colour_cycle(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t unused,
                       int32_t no_advance);

}  // namespace game
