// Room obk_x557's tilting board: its colliders and models, both pivots at x = 0.

#include "../section_555/tilting_board.h"
#include "room_unique_2/obk_tilting_boards.h"
#include "script_interpreter/native.h"

namespace game {

namespace obk_x557_room {
double at_origin(guest::Rdram) { return 0.0; }
constexpr tilting_board::Board kBoard{10, 9, 8, {27, 26, 25}, &at_origin, &at_origin};
}  // namespace obk_x557_room

int32_t obk_x557_UpdateTiltingBoard(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return tilting_board::update(rdram, obk_x557_room::kBoard, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kObkX557Section, 0x80240050, obk_x557_UpdateTiltingBoard)

}  // namespace game
