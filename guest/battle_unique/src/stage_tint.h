#pragma once

// The stage's models put in the blend tint mode, for the overlays that darken the stage
// by the blend colour's alpha.

#include "calls/entities_models.h"
#include "data/game_data.h"
#include "recomp/guest_memory.h"

namespace game {

inline constexpr int32_t kStageBlendTintMode = 1;

// Every model in the blend mode, the current model set's tint byte on and the blend
// colour cleared.
inline void stage_tint_begin(guest::Rdram rdram) {
  call::all_models_set_tint_mode(rdram, kStageBlendTintMode);
  guest::store<uint8_t>(rdram, data::current_model_byte(rdram), 1);
  call::set_model_blend_color(rdram, 0, 0, 0, 0);
}

inline void stage_blend_alpha(guest::Rdram rdram, int32_t alpha) {
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(alpha));
}

}  // namespace game
