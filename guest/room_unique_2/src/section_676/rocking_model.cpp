// Room omo_13's rocking model.

#include "../rocking_models.h"

#include "room_unique_2/rocking_models.h"
#include "script_interpreter/native.h"

namespace game {

// Hands this room's single rocking model and its constants to the shared rock_models, whose result
// decides whether the script waits or goes on.
int32_t omo_13_RockModel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  static constexpr RockingRoom kRoom{guest::data_address(data::omo_13_rocking_model), 1, true, -320.0f, 0.0f, 95.0f};
  return rock_models(rdram, script, isInitialCall, kRoom);
}
GUEST_SCRIPT_NATIVE(kOmo13Section, 0x80240000, omo_13_RockModel)

}  // namespace game
