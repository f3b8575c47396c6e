// Room omo_09's shadows that follow models.

#include "../model_shadows.h"

#include "room_unique_2/model_shadows.h"
#include "script_interpreter/native.h"

namespace game {

// Passes this room's fixed shadow settings to the shared follow_models_with_shadows and returns
// its result unchanged, so that routine decides when the script goes on.
int32_t omo_09_UpdateModelShadows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  static constexpr ModelShadowRoom kRoom{guest::data_address(data::omo_09_shadow_models), 4, 1, 1.3f};
  return follow_models_with_shadows(rdram, script, isInitialCall, kRoom);
}
GUEST_SCRIPT_NATIVE(kOmo09Section, 0x80240534, omo_09_UpdateModelShadows)

}  // namespace game
