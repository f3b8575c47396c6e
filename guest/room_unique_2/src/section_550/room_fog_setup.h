#pragma once

// The fog, background and model-fog settings the rooms x550 to x552 set in one call.

#include "calls/entities_models.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"

namespace game::room_fog_setup {

struct Colour {
  int32_t r, g, b, a;
};
struct FogSetup {
  int32_t near, far;  // a near of -1 leaves the distances
  Colour fog;
  int16_t background[3];
  bool model_fog;
  int32_t model_near, model_far;
  Colour model;
  int16_t background_fog;  // -1 leaves the amount
};

inline void apply(guest::Rdram rdram, const FogSetup& s) {
  call::fog_switch_on(rdram);
  if (s.near >= 0)
    call::fog_distances_set(rdram, s.near, s.far);
  call::fog_color_set(rdram, s.fog.r, s.fog.g, s.fog.b, s.fog.a);
  if (s.model_fog) {
    call::entity_model_fog_switch_on(rdram);
    call::entity_model_fog_distances_set(rdram, s.model_near, s.model_far);
    call::entity_model_fog_color_set(rdram, s.model.r, s.model.g, s.model.b, s.model.a);
  }
  const CameraRecord camera = cameras(rdram, 0);
  for (int32_t i = 0; i < 3; ++i)
    camera.background_color(i) = s.background[i];
  if (s.background_fog >= 0)
    game_status(rdram).background_status() = s.background_fog;
}

}  // namespace game::room_fog_setup
