// Room trd_07's script functions: two points either side of the camera's line of sight,
// and effect 7 spawned along an angle.

#include "calls/boot_core.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "room_unique_1/trd_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace trd_07_points {

// Works out directions on the ground for a script. One function gives two points at kReach on
// opposite sides of a given point, turned with the camera's yaw, and leaves them in local words 0
// to 3 as fixed-point x and z pairs. The other spawns effect 7 with a direction made from an
// angle. Both take angle 0 as pointing to negative z and 90 as positive x.
constexpr float kReach = 1000.0f;

// A float as the script's fixed-point number, in single precision.
int32_t fixed(float v) { return guest::trunc_w(v * 1024.0f - 230000000.0f); }

}  // namespace trd_07_points

int32_t trd_07_PointsBesideViewLine(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace trd_07_points;
  ScriptArgs args(script);
  const float x = args.next_float(), z = args.next_float(), a = args.next_float();
  const auto yaw = [&] { return cameras(rdram, 0).yaw().get(); };
  // The offsets 270 and 90 put the points 2000 apart. With x and z 0 and yaw plus angle 0, the
  // first x is -1000, stored as -1024000 - 230000000 = -231024000, and the second is 1000.
  script.localWords(0) = fixed(x + kReach * call::sine_degrees(rdram, call::wrap_angle_360(rdram, a + yaw() + 270.0f)));
  script.localWords(1) =
      fixed(z - kReach * call::cosine_degrees(rdram, call::wrap_angle_360(rdram, yaw() + a + 270.0f)));
  script.localWords(2) = fixed(x + kReach * call::sine_degrees(rdram, call::wrap_angle_360(rdram, yaw() + a + 90.0f)));
  script.localWords(3) = fixed(z - kReach * call::cosine_degrees(rdram, call::wrap_angle_360(rdram, yaw() + a + 90.0f)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrd07Section, 0x80242600, trd_07_PointsBesideViewLine)

int32_t trd_07_SpawnEffect7Directed(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int(), a = args.next_int();
  const float degrees = static_cast<float>(a);
  // The effect starts 10 above the given y. Angle 90 gives a direction of about (1, 0) in x and z,
  // and angle 0 gives (0, -1).
  effects::spawn_effect_07(rdram, 1, static_cast<float>(x), static_cast<float>(y + 10), static_cast<float>(z),
                           call::sine_degrees(rdram, degrees), -call::cosine_degrees(rdram, degrees));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrd07Section, 0x802427FC, trd_07_SpawnEffect7Directed)

}  // namespace game
