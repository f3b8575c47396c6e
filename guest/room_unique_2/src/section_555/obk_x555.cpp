// Room obk_x555's tilting board: its colliders, models and the room's two pivots.

#include "room_unique_2/obk_tilting_boards.h"
#include "script_interpreter/native.h"
#include "tilting_board.h"

namespace game {

namespace obk_x555_room {
double gain_pivot(guest::Rdram rdram) { return data::obk_x555_gain_pivot(rdram); }
double side_pivot(guest::Rdram rdram) { return data::obk_x555_side_pivot(rdram); }
constexpr tilting_board::Board kBoard{60, 59, 58, {129, 128, 127}, &gain_pivot, &side_pivot};
}  // namespace obk_x555_room

int32_t obk_x555_UpdateTiltingBoard(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return tilting_board::update(rdram, obk_x555_room::kBoard, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kObkX555Section, 0x802408D0, obk_x555_UpdateTiltingBoard)

}  // namespace game
