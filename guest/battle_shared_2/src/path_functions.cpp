// The ellipse loop and the stepped arc, shared sources of the battle areas that carry
// them.

#include "battle_shared_2/path_functions.h"

#include <cmath>

#include "calls/boot_core.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace path_functions {

// Computes script-driven positions in two ways. The ellipse loop is stateless: each call turns an
// angle in tenths of a degree into a point and a facing. The stepped arc keeps its state in the
// script's local words, so a set-up mode (0 or 3) has to run before the stepping modes 1 and 2,
// which advance the angle, write the output point and mark the end of their half.
constexpr float kTwoPi = 6.28318f, kDegreesPerTurn = 360.0f;
float radians(float degrees) { return degrees * kTwoPi / kDegreesPerTurn; }

// The loop: x radius 150, z radius 150 / 20 about -50, eight bobs of 10 a turn.
constexpr double kTenthsPerDegree = 10.0;
constexpr float kLoopRadius = 150.0f, kLoopDepthDivisor = 20.0f, kLoopCentreZ = -50.0f;
constexpr float kBobHeight = 10.0f, kBobsPerTurn = 8.0f;
// The facing turns through 90 degrees either side of the ends at 90 and 270.
constexpr float kRightEnd = 90.0f, kLeftEnd = 270.0f, kTurnBand = 45.0f;

// Starts from 0 or 180 and lets the two bands override it with a ramp of two degrees per degree:
// 60 gives (60 - 45) * 2 = 30, and 270 gives (270 - 225) * 2 + 180 = 270. The angle is not
// wrapped, so anything from 315 up gives 0.
int32_t loop_facing(float deg) {
  int32_t facing = 0;
  if (deg > kRightEnd && deg < kLeftEnd)
    facing = 180;
  if (std::fabs(kRightEnd - deg) < kTurnBand)
    facing = guest::trunc_w((deg - (kRightEnd - kTurnBand)) * 2.0f);
  if (std::fabs(kLeftEnd - deg) < kTurnBand)
    facing = guest::trunc_w((deg - (kLeftEnd - kTurnBand)) * 2.0f + 180.0f);
  return facing;
}

// The arc's locals and what the two set-ups store in them.
enum Local : int { kOutX, kOutY, kOutZ, kStartX, kBaseY, kStartZ, kEndX, kEndZ, kStep, kAngle, kFinished = 11 };
struct ArcSetUp {
  int32_t start_x, start_z, end_x, end_z;
};
// Arc A runs from x 142 to x 44, while B starts and ends at the same point and so only rises and
// falls.
constexpr ArcSetUp kArcA{142, -118, 44, -118}, kArcB{91, -118, 91, -118};
constexpr int32_t kArcStep = 3, kPeakAngle = 45, kEndAngle = 90;
constexpr float kArcHeight = 90.0f;

void set_up_arc(ScriptInstance script, const ArcSetUp& arc) {
  // The order must match Local from kOutX to kAngle, as the loop stores by index. The output point
  // starts at the start point, and word 10 is left alone.
  const int32_t words[] = {arc.start_x, 0, arc.start_z, arc.start_x, 0, arc.start_z, arc.end_x, arc.end_z, kArcStep, 0};
  for (int i = 0; i < static_cast<int>(std::size(words)); ++i)
    script.localWords(i) = words[i];
  script.localWords(kFinished) = 0;
}

// start x (1 - s) in double precision, end x s in single, the sum rounded to single.
float blend(int32_t start, int32_t end, float s) {
  const float toward_end = static_cast<float>(end) * s;
  // The wider arithmetic matters because the result is later truncated: a last-bit difference can
  // move a coordinate by one.
  return static_cast<float>(static_cast<double>(toward_end) + static_cast<double>(start) * (1.0 - s));
}

// Adds the step and clamps to this half's end, so 3 a call reaches 45 in 15 calls and 90 in 15
// more. Further calls at the end repeat the same point.
void step_arc(guest::Rdram rdram, ScriptInstance script, int32_t mode, int32_t end_angle) {
  int32_t angle = script.localWords(kAngle) + script.localWords(kStep);
  if (angle > end_angle)
    angle = end_angle;
  script.localWords(kAngle) = angle;
  const float s = call::sine_radians(rdram, radians(static_cast<float>(angle)));
  const float x = blend(script.localWords(kStartX), script.localWords(kEndX), s);
  // The doubled angle makes the height peak at 90 when the angle is 45 and return to the base at
  // 90.
  const float y = static_cast<float>(script.localWords(kBaseY)) +
                  call::sine_radians(rdram, radians(static_cast<float>(2 * angle))) * kArcHeight;
  const float z = blend(script.localWords(kStartZ), script.localWords(kEndZ), s);
  // The finished word receives the mode itself, 1 for the rise and 2 for the fall, so a script can
  // tell which half ended.
  if (angle == end_angle)
    script.localWords(kFinished) = mode;
  script.localWords(kOutX) = guest::trunc_w(x);
  script.localWords(kOutY) = guest::trunc_w(y);
  script.localWords(kOutZ) = guest::trunc_w(z);
}

}  // namespace path_functions

int32_t GetEllipseLoopPosition(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Each read takes the next script argument, so these declarations must keep the argument order.
  const int32_t n = args.next_int();
  const ScriptVar out_x = args.next_var(), out_y = args.next_var(), out_z = args.next_var();
  const ScriptVar out_facing = args.next_var();
  const auto deg = static_cast<float>(static_cast<double>(n) / path_functions::kTenthsPerDegree);
  const float theta = path_functions::radians(deg);
  const float x = call::sine_radians(rdram, theta) * path_functions::kLoopRadius + 0.0f;
  const float y = call::sine_radians(rdram, theta * path_functions::kBobsPerTurn) * path_functions::kBobHeight + 0.0f;
  const float z = call::cosine_radians(rdram, theta) * path_functions::kLoopRadius / path_functions::kLoopDepthDivisor +
                  path_functions::kLoopCentreZ;
  out_x.set_float(x);
  out_y.set_float(y);
  out_z.set_float(z);
  out_facing.set_int(path_functions::loop_facing(deg));
  return kScriptDoneGoOn;
}

int32_t StepArcPath(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t mode = args.next_int();
  script.scratch(0) = static_cast<uint32_t>(mode);
  switch (mode) {
    case 0:
    case 3:
      // Set-up only stores the locals; the angle first moves on a later call with mode 1 or 2. The
      // scratch word is then left at 1 instead of the mode.
      path_functions::set_up_arc(script, mode == 0 ? path_functions::kArcA : path_functions::kArcB);
      script.scratch(0) = 1;
      break;
    case 1:
    case 2:
      path_functions::step_arc(rdram, script, mode, mode == 1 ? path_functions::kPeakAngle : path_functions::kEndAngle);
      break;
    default:
      break;
  }
  return kScriptDoneGoOn;
}

}  // namespace game
