// The cosine blend, one shared source of the rooms and battle areas that carry it.

#include "room_shared_5/cosine_blend.h"

#include "calls/boot_core.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kHalfTurnDegrees = 180.0f;
constexpr float kPi = 3.141592f;  // the game's value, not the nearest float to pi
constexpr float kHalf = 0.5f;

}  // namespace

int32_t CosineBlendValue(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar counter = args.next_var();
  int32_t n = counter.get_int();
  const ScriptVar out = args.next_var();
  const float a = args.next_float(), b = args.next_float();
  const int32_t period = args.next_int();
  const bool clamp = args.next_int() != 0;
  const float phase = args.next_float();
  const float phi = phase / kHalfTurnDegrees * kPi;
  const float half = (b - a) * kHalf;
  if (clamp && period < n) {
    n = period;
    counter.set_int(period);
  }
  const float theta = static_cast<float>(n) * kPi / static_cast<float>(period) + phi;
  const float c = call::cosine_radians(rdram, theta);
  out.set_float((half + a) - half * c);
  return kScriptDoneGoOn;
}

}  // namespace game
