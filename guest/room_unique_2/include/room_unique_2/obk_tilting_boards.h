#pragma once

// Rooms obk_x555 and obk_x557: a board that tilts under the player like a seesaw, by the
// side of a pivot the player stands on, with momentum, a speed limit and a target angle
// that grows with the player's distance; left alone it rocks back toward level and is
// held level after 121 frames. One design, each room with its own models, colliders and
// pivots. Beside them, room obk_x554's counter of a bobbing motion.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kObkX554Section, 554);
GUEST_SECTION(kObkX555Section, 555);
GUEST_SECTION(kObkX557Section, 557);

// obk_x555's pivots: where the push's gain is smallest, and which side is which.
GUEST_DATA(kObkX555Section, 0x80243BD0, obk_x555_gain_pivot, guest::Global<double>)
GUEST_DATA(kObkX555Section, 0x80243BD8, obk_x555_side_pivot, guest::Global<double>)

// From the game heap on the first call, never freed.
struct TiltingBoardRecord : guest::Record<TiltingBoardRecord, 0x20> {
  using Record::Record;
  GUEST_FIELD(float, velocity, 0x00);  // degrees a frame, push - brake
  GUEST_FIELD(float, gain, 0x04);
  GUEST_FIELD(float, angle, 0x08);
  GUEST_FIELD(float, lift, 0x0C);   // angle squared / 90
  GUEST_FIELD(float, push, 0x10);   // toward positive angles
  GUEST_FIELD(float, brake, 0x14);  // toward negative angles
  GUEST_FIELD(float, factor, 0x18);
  GUEST_FIELD(float, target, 0x1C);
};

// The board's states (the calling script's word +0x70).
enum TiltingBoardState : uint32_t { kBoardWaiting = 0, kBoardCarrying = 1, kBoardSettling = 2 };

// One frame of the board. Return 0 on every frame.
int32_t obk_x555_UpdateTiltingBoard(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_x557_UpdateTiltingBoard(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := trunc(10 x sine of local variable 1 degrees); local variable 1 :=
// its angle + 6 wrapped. Returns 2.
int32_t obk_x554_StepBobOffset(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
