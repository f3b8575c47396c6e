// The room tattle getter, one shared source of two rooms.

#include "room_shared_2/room_tattle.h"

#include "calls/script_interpreter.h"
#include "game_data/script_instance.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

int32_t get_room_tattle_msg(guest::Rdram rdram, const RoomTattleCopy& copy) {
  // The story value, read as a script reads it: save byte 0, no script needed.
  const int32_t story = call::evt_resolve_int(rdram, ScriptInstance(rdram, 0),
                                              ScriptArgWord::variable(VarSpace::SaveBytes, 0).word);
  const auto first = static_cast<int32_t>(copy.first_message);
  return story < static_cast<int32_t>(copy.threshold) ? first : first + 1;
}

}  // namespace game
