// The script maths functions, shared sources of the battle areas that carry them.

#include "battle_shared_2/script_maths.h"

#include <cmath>

#include "calls/boot_core.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace script_maths {

// Gives scripts three stateless calculations: a decaying cosine, a point on a circle and a
// distance between two points. Each reads its arguments in script order, works in single precision
// and stores through the output variables it was passed, finishing in one call.
constexpr float kTwoPi = 6.283184f;  // a little below 2 pi

}  // namespace script_maths

int32_t DampedCosineValue(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t t = args.next_int();
  const ScriptVar out = args.next_var();
  const int32_t period = args.next_int(), decay = args.next_int();
  const float amplitude = args.next_float();
  const float ft = static_cast<float>(t);
  // The envelope falls linearly from the amplitude to 0 at t = decay; with decay 20 and amplitude
  // 8, t = 5 gives 6. Past decay it turns negative and flips the cosine. Decay and period are
  // divisors, so both must be nonzero.
  const float envelope = (1.0f - ft / static_cast<float>(decay)) * amplitude;
  const float angle = ft * script_maths::kTwoPi / static_cast<float>(period);
  out.set_int(guest::trunc_w(call::cosine_radians(rdram, angle) * envelope));
  return kScriptDoneGoOn;
}

int32_t GetPointOnCircle(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t cx = args.next_int(), cy = args.next_int();
  const int32_t radius = args.next_int(), degrees = args.next_int();
  const ScriptVar out_x = args.next_var(), out_y = args.next_var();
  const float theta = static_cast<float>(degrees), r = static_cast<float>(radius);
  const float x = static_cast<float>(cx) + r * call::cosine_degrees(rdram, theta);
  // The sine is subtracted, so growing angles first move toward smaller y: centre (100, 80),
  // radius 10 and 90 degrees give about (100, 70).
  const float y = static_cast<float>(cy) - r * call::sine_degrees(rdram, theta);
  out_x.set_float(x);
  out_y.set_float(y);
  return kScriptDoneGoOn;
}

int32_t GetDistance3D(guest::Rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x1 = args.next_int(), y1 = args.next_int(), z1 = args.next_int();
  const int32_t x2 = args.next_int(), y2 = args.next_int(), z2 = args.next_int();
  const ScriptVar out = args.next_var();
  // Differences wrap as the guest's 32-bit subtraction does.
  const auto diff = [](int32_t a, int32_t b) {
    return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)));
  };
  const float dx = diff(x1, x2), dy = diff(y1, y2), dz = diff(z1, z2);
  // Squares are taken in float, avoiding integer overflow, and the root is cut toward zero:
  // differences of 1, 1, 1 give 1.
  out.set_int(guest::trunc_w(std::sqrt((dx * dx + dy * dy) + dz * dz)));
  return kScriptDoneGoOn;
}

}  // namespace game
