// Battle area s183's random ring points.

#include "battle_unique/s183_area.h"

#include "calls/boot_core.h"
#include "script_interpreter/native.h"

namespace game {

namespace s183_area {

constexpr int32_t kAngles = 360;
constexpr float kInnerRadius = 46.0f, kOuterRadius = 62.0f;

}  // namespace s183_area

int32_t b_area_s183_GetRandomRingPoints(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s183_area;
  ScriptArgs args(script);
  const int32_t cx = args.next_int();
  const int32_t cy = args.next_int();
  // One angle serves both points, so they lie on the same ray from the centre, 16 units apart.
  const float angle = static_cast<float>(call::random_number(rdram, kAngles));
  const float x = static_cast<float>(cx), y = static_cast<float>(cy);
  const float cosine = call::cosine_degrees(rdram, angle), sine = call::sine_degrees(rdram, angle);
  // Cut towards zero after the centre is added. For centre (100, 50) and angle 0 the values are
  // 146, 50, 162, 50.
  const int32_t values[] = {
      static_cast<int32_t>(cosine * kInnerRadius + x),
      static_cast<int32_t>(sine * kInnerRadius + y),
      static_cast<int32_t>(cosine * kOuterRadius + x),
      static_cast<int32_t>(sine * kOuterRadius + y),
  };
  // The output variables follow the centre in the script's arguments, in the order inner x, inner
  // y, outer x, outer y.
  for (const int32_t value : values)
    args.next_var().set_int(value);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS183AreaSection, 0x80218C74, b_area_s183_GetRandomRingPoints)

}  // namespace game
