#pragma once

// The direction from one point to another in whole degrees, as battle areas carry it in
// pairs: a routine that finds a vector's direction by searching its sine in the
// overlay's own table of the sines of 0 to 90 degrees, and the script function beside it
// that turns the direction between two points back by 90 degrees into a variable.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Where a copy of the direction routine finds its table of 91 sines.
struct VectorAngleCopy {
  guest::addr_t degree_sine_table;
};
// The direction routine of the script function's own pair.
struct AngleFromYAxisCopy {
  guest::addr_t vector_angle;
};

// The direction of (x, y) in whole degrees from +x toward +y, 0 to 360.
uint16_t vector_angle_degrees(guest::Rdram rdram, const VectorAngleCopy& copy, float x, float y);
// (x1, y1, x2, y2, variable): the variable receives the direction from point 1 to point 2
// less 90 (-90 to 270); equal points leave it as it is. Returns 2.
int32_t GetAngleToPointFromYAxis(guest::Rdram rdram, const AngleFromYAxisCopy& copy, ScriptInstance script,
                                 bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, value) {section, address, {value}},
inline constexpr guest::CopyRow<VectorAngleCopy> kVectorAngleDegreesCopies[] = {
#include "copies/vector_angle_degrees.inc"
};
inline constexpr guest::CopyRow<AngleFromYAxisCopy> kGetAngleToPointFromYAxisCopies[] = {
#include "copies/GetAngleToPointFromYAxis.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kVectorAngleDegreesCounts[] = {
#include "copies/vector_angle_degrees.inc"
};
inline constexpr guest::CopyCount kGetAngleToPointFromYAxisCounts[] = {
#include "copies/GetAngleToPointFromYAxis.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kVectorAngleDegreesSize =
#include "copies/vector_angle_degrees.inc"
    ;
inline constexpr uint32_t kGetAngleToPointFromYAxisSize =
#include "copies/GetAngleToPointFromYAxis.inc"
    ;
#undef COPY_SIZE

}  // namespace game
