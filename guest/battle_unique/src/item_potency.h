#pragma once

// The item potency readers' shared words: the script's local words they fill.

#include "game_data/script_instance.h"

namespace game {

inline constexpr int32_t kPotencyHpLocal = 11, kPotencyFpLocal = 12, kPotencyKindLocal = 13, kPotencyHurtsLocal = 15;

// The hurting rule of sections 255 and 259: a negative HP value, or none and a negative
// FP value.
inline int32_t potency_hurts(int32_t hp, int32_t fp) { return hp < 0 || (hp == 0 && fp < 0) ? 1 : 0; }

}  // namespace game
