#pragma once

// Camera roll: the script function with which two rooms spin camera 0 about its view axis
// until their own end angle.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: the room's double that ends the spin, in degrees.
struct CameraRollCopy {
  guest::addr_t end_angle;
};
// From the initial call camera 0 multiplies its extra matrix into the projection; every
// call turns that matrix 10 degrees further about (0, 0, -1), the angle kept in the
// script's working word 0. Returns 0 until the angle reaches the end angle, then 2.
int32_t SpinCameraRoll(guest::Rdram rdram, const CameraRollCopy& copy, ScriptInstance script, bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, end_angle) {section, address, {end_angle}},
inline constexpr guest::CopyRow<CameraRollCopy> kSpinCameraRollCopies[] = {
#include "copies/SpinCameraRoll.inc"
};
#undef COPY_ROW

}  // namespace game
