// Room omo_01's rocking models.

#include "../rocking_models.h"

#include "room_unique_2/rocking_models.h"
#include "script_interpreter/native.h"

namespace game {

// Passes each call to the shared rock_models with this room's constant settings and returns its
// result unchanged, so that routine decides when the script goes on.
int32_t omo_01_RockModels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  static constexpr RockingRoom kRoom{guest::data_address(data::omo_01_rocking_models), 2, false, -185.0f, 0.0f, 160.0f};
  return rock_models(rdram, script, isInitialCall, kRoom);
}
GUEST_SCRIPT_NATIVE(kOmo01Section, 0x80240000, omo_01_RockModels)

}  // namespace game
