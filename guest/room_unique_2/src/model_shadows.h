#pragma once

// The shadows that follow models, which the omo rooms share, with what each room has of
// its own.

#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

struct ModelShadowRoom {
  guest::addr_t model_ids;  // the room's table of model ids
  int32_t shadows;
  int32_t shadow_kind;  // for create_shadow_type
  float spread;         // the x and z scale's factor
};

int32_t follow_models_with_shadows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall,
                                   const ModelShadowRoom& room);

}  // namespace game
