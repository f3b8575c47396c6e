#pragma once

// The part flash: a hit part blinks white for a few frames, more often the more damage
// the attack has done so far, then switches its flash off. The white flag it leaves in
// the render record makes the palette adjustment draw white copies.

#include "game_data/actor_part.h"
#include "game_data/battle_section.h"

namespace game {

// `PartRenderRecord::flash_pattern`
enum FlashPattern : int8_t { kFlashSingle = 0, kFlashShort = 1, kFlashLong = 2, kFlashEnding = 3 };
inline constexpr uint8_t kFlashWhite = 255;

void step_part_flash(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw, int32_t no_advance);
void part_flash_reset(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part);
void part_flash_on(guest::Rdram rdram, int32_t npc_sprite, ActorPartRecord part, int32_t yaw, int32_t no_advance);
// The class of the current attack's damage total: 0 below 3, 1 for 3-4, 2 for 5-8, 3 above.
int32_t flash_pattern_for_damage(guest::Rdram rdram, int32_t unused);

}  // namespace game
