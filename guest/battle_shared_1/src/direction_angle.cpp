// The direction between two points in whole degrees, one shared source of the battle
// areas that carry the pair, and its copies.

#include "battle_shared_1/direction_angle.h"

#include <cmath>

#include "calls/boot_core.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace direction_angle {

// The difference of two integer points goes to a search over a table of degree sines, which finds
// an angle from 0 to 90 that the signs of x and y then unfold into the full circle. The script
// function subtracts 90 from that, so its results run from -90 to 270. Each copy record supplies
// the address of its sine table or of the angle function to call.
constexpr uint16_t kRightAngle = 90;
// Seven halvings shrink the range through at most 90, 45, 23, 12, 6, 3, 2 and 1, so lo and hi end
// no more than one degree apart.
constexpr int kSearchSteps = 7;
constexpr int32_t kFromYAxis = 90;

float sine_of(guest::Rdram rdram, const VectorAngleCopy& copy, uint16_t degrees) {
  return guest::load<float>(rdram, copy.degree_sine_table + 4u * degrees);
}

}  // namespace direction_angle

uint16_t vector_angle_degrees(guest::Rdram rdram, const VectorAngleCopy& copy, float x, float y) {
  using namespace direction_angle;
  const float length = call::vector_length_2d(rdram, x, y);
  const int32_t whole_y = guest::trunc_w(y);
  // The length is the divisor here, so the caller below keeps the zero vector out.
  const float sine = static_cast<float>(whole_y < 0 ? guest::sub32(0, whole_y) : whole_y) / length;
  uint16_t lo = 0, hi = kRightAngle;
  for (int step = 0; step < kSearchSteps; ++step) {
    const auto mid = static_cast<uint16_t>(lo + (hi - lo) / 2);
    if (sine > sine_of(rdram, copy, mid))
      lo = mid;
    else
      hi = mid;
  }
  // The closer neighbour wins, and a tie goes to hi.
  uint16_t angle =
      std::fabs(sine_of(rdram, copy, lo) - sine) < std::fabs(sine_of(rdram, copy, hi) - sine) ? lo : hi;
  // For (-3, 4) the sine is 0.8, the search gives 53 and the result is 180 - 53 = 127.
  if (x < 0.0f)
    angle = static_cast<uint16_t>(y < 0.0f ? 180 + angle : 180 - angle);
  else if (y < 0.0f)
    angle = static_cast<uint16_t>(360 - angle);
  return angle;
}

int32_t GetAngleToPointFromYAxis(guest::Rdram rdram, const AngleFromYAxisCopy& copy, ScriptInstance script, bool) {
  using namespace direction_angle;
  ScriptArgs args(script);
  const int32_t x1 = args.next_int(), y1 = args.next_int();
  const int32_t x2 = args.next_int(), y2 = args.next_int();
  const ScriptVar result = args.next_var();
  const int32_t dx = guest::sub32(x2, x1), dy = guest::sub32(y2, y1);
  const int32_t current = result.get_int();
  // Coinciding points have no direction, so the variable keeps the value it had.
  if (dx == 0 && dy == 0) {
    result.set_int(current);
    return kScriptDoneGoOn;
  }
  const uint16_t angle = guest::call_copy<&vector_angle_degrees>(rdram, copy.vector_angle, static_cast<float>(dx),
                                                                  static_cast<float>(dy));
  result.set_int(static_cast<int32_t>(angle) - kFromYAxis);
  return kScriptDoneGoOn;
}

GUEST_COPY_COUNTS(kVectorAngleDegreesCopies, kVectorAngleDegreesCounts);
GUEST_COPY_FAMILY(kVectorAngleDegreesCopies, vector_angle_degrees, kVectorAngleDegreesSize)
GUEST_COPY_COUNTS(kGetAngleToPointFromYAxisCopies, kGetAngleToPointFromYAxisCounts);
GUEST_COPY_FAMILY(kGetAngleToPointFromYAxisCopies, GetAngleToPointFromYAxis, kGetAngleToPointFromYAxisSize)

}  // namespace game
