#pragma once

// Curves through a handful of control points (ropes and trails that a battle area and
// two rooms shape each frame): a sampler that walks a spline path through the points in
// three steps a point, and the world render hook's draw callback that queues the
// overlay's own draw routine.

#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// The overlay's record of one curve.
struct CurvePath : guest::Record<CurvePath, 0x1E0> {
  using Record::Record;
  static constexpr int32_t kControlPoints = 12, kOutputPoints = 27;
  GUEST_ARRAY(float, control, 0x000, 3 * kControlPoints);  // x, y, z each
  GUEST_FIELD(int32_t, control_count, 0x090);
  GUEST_ARRAY(float, output, 0x098, 3 * kOutputPoints);
  GUEST_FIELD(int32_t, output_count, 0x1DC);
};

// Walks a linear spline path through the control points with a script record of its own
// on the stack and keeps 3 x control_count positions, evenly spaced from the first control
// point to the last, as the script fixed-point numbers they come in. No more points are
// kept than the record holds.
void sample_spline_path_3x(guest::Rdram rdram, const guest::NoCopyValues& copy, CurvePath path);

// What a copy of the draw callback has of its own: its overlay's draw routine.
struct CurveDrawCopy {
  guest::addr_t draw_routine;
};
// Queues the draw routine as a render task (render mode 1, distance 10, argument 0).
void queue_curve_draw_task(guest::Rdram rdram, const CurveDrawCopy& copy);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSampleSplinePathCopies[] = {
#include "copies/sample_spline_path_3x.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, draw_routine) {section, address, {draw_routine}},
inline constexpr guest::CopyRow<CurveDrawCopy> kQueueCurveDrawCopies[] = {
#include "copies/queue_curve_draw_task.inc"
};
#undef COPY_ROW

}  // namespace game
