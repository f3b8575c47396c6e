// Room kzn_17's distance from its fixed point, measured as kzn_x593 measures.

#include "../kzn_distance.h"
#include "room_unique_2/kzn_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

int32_t kzn_17_GetNegDistance(guest::Rdram rdram, ScriptInstance script, bool) {
  kzn_distance::store_neg_distance(rdram, script, data::kzn_17_point_x(rdram), data::kzn_17_point_z(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKzn17Section, 0x80242F74, kzn_17_GetNegDistance)

}  // namespace game
