// Room omo_02's rocking models.

#include "../rocking_models.h"

#include "room_unique_2/rocking_models.h"
#include "script_interpreter/native.h"

namespace game {

// Supplies this room's constants to the shared rock_models on each call; a change to the motion
// itself belongs there and reaches the other rooms using it.
int32_t omo_02_RockModels(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  static constexpr RockingRoom kRoom{guest::data_address(data::omo_02_rocking_models), 2, true, -706.0f, 0.0f, 102.0f};
  return rock_models(rdram, script, isInitialCall, kRoom);
}
GUEST_SCRIPT_NATIVE(kOmo02Section, 0x80240040, omo_02_RockModels)

}  // namespace game
