#pragma once

// What battle scripts have no operator for: a damped cosine swing, a point on a circle
// and the distance between two points, each written into the script's variables.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (t, out, period, decay length, amplitude as a float): cos(2 pi t / period) x (1 - t /
// decay length) x amplitude, truncated into out. Returns 2.
int32_t DampedCosineValue(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
// (centre x, centre y, radius, degrees, X, Y: floats): x + r cos, y - r sin. Returns 2.
int32_t GetPointOnCircle(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// (x1, y1, z1, x2, y2, z2, out) the distance, truncated. Returns 2.
int32_t GetDistance3D(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The copies (the game's data counts none of them), from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kDampedCosineValueCopies[] = {
#include "copies/DampedCosineValue.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPointOnCircleCopies[] = {
#include "copies/GetPointOnCircle.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetDistance3DCopies[] = {
#include "copies/GetDistance3D.inc"
};
#undef COPY_ROW

}  // namespace game
