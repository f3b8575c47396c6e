#pragma once

// The flo rooms' turn of a point about a pivot, as their scripts drive it.

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/matrix.h"
#include "game_data/script_instance.h"

namespace game::flo_pivot_turn {

// Which locals a target's turn reads: the base point's x and z, and the first height word.
struct TurnLocals {
  int base_x, height, base_z;
};
inline constexpr TurnLocals kPlayerLocals{9, 10, 11}, kNpcLocals{12, 13, 14};
inline constexpr int kAngleLocal = 2, kSecondHeightLocal = 3;

// Puts (x, y, z) of `target` on the circle about (px, pz) through the base point, at the
// base point's direction minus the turn angle.
inline void turn_about(guest::Rdram rdram, ScriptInstance script, float px, float pz, TurnLocals locals,
                       guest::Field<float> x, guest::Field<float> y, guest::Field<float> z) {
  const ScriptInstance none(rdram, 0);
  const float rot = static_cast<float>(call::evt_resolve_int(rdram, none, script.localWords(kAngleLocal)));
  const float bx = static_cast<float>(script.localWords(locals.base_x).get());
  const float bz = static_cast<float>(script.localWords(locals.base_z).get());
  const float d = call::planar_distance(rdram, px, pz, bx, bz);
  const float a = call::wrap_angle_360(rdram, call::angle_to_point(rdram, px, pz, bx, bz) - rot);
  x = px + d * call::sine_degrees(rdram, a);
  y = static_cast<float>(call::evt_resolve_int(rdram, none, script.localWords(locals.height)) +
                         call::evt_resolve_int(rdram, none, script.localWords(kSecondHeightLocal)));
  z = pz - d * call::cosine_degrees(rdram, a);
}

}  // namespace game::flo_pivot_turn
