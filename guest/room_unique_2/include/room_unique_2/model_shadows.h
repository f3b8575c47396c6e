#pragma once

// Rooms omo_09 and omo_x674's shadows that follow models: each moving map model of the
// room's table gets a shadow on the ground under its centre, tilted to the ground and
// sized by the model's height above it, every frame for the whole visit.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "room_unique_2/omo_sections.h"

namespace game {

// Room data: the models that carry a shadow, one id each.
GUEST_DATA(kOmo09Section, 0x8024636C, omo_09_shadow_models, guest::GlobalArray<int32_t, 4>)
GUEST_DATA(kOmoX674Section, 0x80241740, omo_x674_shadow_models, guest::GlobalArray<int32_t, 8>)

// The script functions: the shadows' ids in a list from the game heap (script word
// 0x70), made on the first call; 0 every frame.
int32_t omo_09_UpdateModelShadows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t omo_x674_UpdateModelShadows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
