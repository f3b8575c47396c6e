// The stand-in of the spell casters' cast test, and its registration in the rooms.

#include "room_npc_6/zizozorad_stand_ins.h"

namespace game {

int32_t zizozorad_ai_can_cast_stand_in(guest::Rdram, const guest::StandInCopy& copy, ScriptInstance, float, float,
                                       AiTerritoryView) {
  constexpr int32_t kCannotCast = -1;
  guest::warn_stand_in("zizozorad_ai_can_cast", copy.section, "the room's angle and elevation limits",
                       "answers that the caster cannot cast");
  return kCannotCast;
}

GUEST_COPY_FAMILY(kZizozoradAiCanCastStandIns, zizozorad_ai_can_cast_stand_in)

}  // namespace game
