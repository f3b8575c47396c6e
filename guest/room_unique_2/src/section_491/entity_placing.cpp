// Room x491's placing and turning of the entity its room variable 0 names.

#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/entities.h"
#include "room_unique_2/x491_to_x496.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace x491 {

// Writes three integer script arguments, in the order x, y, z, into one vector of the entity whose
// id is in room variable 0. The two script functions differ just in the member they pass, rotation
// or position. The room variable must hold the entity's id before either is called.
void set_from_args(guest::Rdram rdram, ScriptInstance script, Vec3f (Entity::*which)() const) {
  const int32_t id = call::evt_resolve_int(rdram, ScriptInstance(rdram, 0),
                                           ScriptArgWord::variable(VarSpace::ContextWords, 0).word);
  // The vector's components write through to the entity, so assigning to v below changes the
  // entity itself.
  const Vec3f v = (call::entity_lookup(rdram, id).*which)();
  ScriptArgs args(script);
  v.x() = static_cast<float>(args.next_int());
  v.y() = static_cast<float>(args.next_int());
  v.z() = static_cast<float>(args.next_int());
}

}  // namespace x491

int32_t x491_SetEntityRotation(guest::Rdram rdram, ScriptInstance script, bool) {
  x491::set_from_args(rdram, script, &Entity::rotation);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kX491Section, 0x80240310, x491_SetEntityRotation)

int32_t x491_SetEntityPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  x491::set_from_args(rdram, script, &Entity::pos);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kX491Section, 0x802403C0, x491_SetEntityPosition)

}  // namespace game
