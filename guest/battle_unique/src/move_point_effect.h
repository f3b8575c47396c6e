#pragma once

// The effect 0x32 that two move overlays place at a point: variant 1 when the script's
// local 10 is 0, else 0.

#include "game_data/effect_spawn.h"
#include "game_data/script_instance.h"

namespace game {

inline void spawn_move_point_effect(guest::Rdram rdram, ScriptInstance script, int32_t x, int32_t y, int32_t z,
                                    float size) {
  constexpr int32_t kVariantLocal = 10;
  const int32_t variant = script.localWords(kVariantLocal) == 0 ? 1 : 0;
  effects::spawn_effect_32(rdram, variant, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), size);
}

}  // namespace game
