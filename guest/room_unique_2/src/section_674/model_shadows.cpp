// Room omo_x674's shadows that follow models.

#include "../model_shadows.h"

#include "room_unique_2/model_shadows.h"
#include "script_interpreter/native.h"

namespace game {

// Runs the shared follow_models_with_shadows on this room's own model table and constants; the
// initial-call flag and the result pass straight through.
int32_t omo_x674_UpdateModelShadows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  static constexpr ModelShadowRoom kRoom{guest::data_address(data::omo_x674_shadow_models), 8, 0, 3.0f};
  return follow_models_with_shadows(rdram, script, isInitialCall, kRoom);
}
GUEST_SCRIPT_NATIVE(kOmoX674Section, 0x80240000, omo_x674_UpdateModelShadows)

}  // namespace game
