#pragma once

// Spline paths: a natural cubic spline per axis through a list of points, over the
// polyline's normalised length, followed over a number of frames with one of four
// easings. The path's record is kept in the script's local word 15; each step writes the
// position into local words 1 to 3 as fixed-point numbers and local word 0 says whether
// steps remain.

#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "script_interpreter/native.h"

namespace game {

struct SplinePath : guest::Record<SplinePath, 0x1C> {
  using Record::Record;
  GUEST_FIELD(int32_t, count, 0x00);
  GUEST_FIELD(uint32_t, parameters, 0x04);    // count floats, 0 to 1
  GUEST_FIELD(uint32_t, points, 0x08);        // count points of three floats, the caller's
  GUEST_FIELD(uint32_t, coefficients, 0x0C);  // count entries of three floats
  GUEST_FIELD(int32_t, elapsed, 0x10);
  GUEST_FIELD(int32_t, duration, 0x14);
  GUEST_FIELD(int32_t, easing, 0x18);  // 0 linear, 1 ease in, 4 ease out, 10 cosine; others stay at the start
};

void spline_path_prepare(guest::Rdram rdram, int32_t count, guest::addr_t parameters, guest::addr_t points,
                         guest::addr_t coefficients);
void spline_path_evaluate(guest::Rdram rdram, float u, guest::addr_t out, int32_t count, guest::addr_t parameters,
                          guest::addr_t points, guest::addr_t coefficients);

int32_t StartSplinePath(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StepSplinePath(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
