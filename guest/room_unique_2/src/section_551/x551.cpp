// Room x551's fog with its model fog, and its two camera motions.

#include "../section_550/room_fog_setup.h"
#include "calls/boot_core.h"
#include "game_data/camera.h"
#include "guest/arith.h"
#include "room_unique_2/x550_x552.h"
#include "script_interpreter/native.h"

namespace game {

namespace x551_room {

using room_fog_setup::FogSetup;
// Sets fog for the room and its models, and drives two camera motions from counters in the
// script's scratch words. One motion raises two pitches of the current camera along a shared value
// that first grows evenly and then slows. The other swings camera 0's fixed position along an arc
// around a point. Both reset their scratch words on the initial call and block until their last
// step.
constexpr FogSetup kFog{960, 1000, {32, 30, 28, 255}, {24, 24, 24}, true, 990, 1000, {0, 0, 0, 255}, -1};

enum Scratch : int32_t { kState = 1, kValue = 2, kSpeed = 3 };
constexpr int32_t kStartSpeed = 100, kSlowFrom = 15999, kSlowing = 2, kEnd = 18000;
constexpr float kPitchScale = 0.00105f, kPitchBase = 40.0f;
constexpr float kViewPitchScale = 0.0025833333f, kViewPitchBase = 63.6f;

constexpr float kCentreX = 89.0f, kCentreZ = 84.0f;
constexpr float kFromX = 75.0f, kFromZ = 309.0f, kToX = 245.0f, kToZ = 85.0f;
constexpr float kPanFrames = 40.0f, kRadius = 100.0f;
constexpr int32_t kCentreXi = 89, kCentreZi = 84, kLastCount = 40;

}  // namespace x551_room

int32_t x551_SetFogAndModelFog(guest::Rdram rdram, ScriptInstance, bool) {
  room_fog_setup::apply(rdram, x551_room::kFog);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX551Section, 0x802405EC, x551_SetFogAndModelFog)

int32_t x551_AnimateCameraFraming(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x551_room;
  if (isInitialCall) {
    script.scratch(kState) = 0;
    script.scratch(kValue) = 0;
    script.scratch(kSpeed) = static_cast<uint32_t>(kStartSpeed);
  }
  auto value = static_cast<int32_t>(script.scratch(kValue));
  auto speed = static_cast<int32_t>(script.scratch(kSpeed));
  int32_t result = kScriptBlocked;
  if (script.scratch(kState) == 0u) {
    // At 100 per call the value reaches 16000 on the 160th call, which switches to the slowing
    // state.
    value += speed;
    if (value > kSlowFrom)
      script.scratch(kState) = 1;
  } else if (script.scratch(kState) == 1u) {
    // The old speed is added before it drops by 2, so the gains are 100, 98, 96 and so on. From
    // 16000 the 28th such call reaches 18044 and ends the motion; the value is not cut back to
    // kEnd.
    value += speed;
    speed -= kSlowing;
    if (value >= kEnd)
      result = kScriptDoneGoOn;
  }
  script.scratch(kValue) = static_cast<uint32_t>(value);
  script.scratch(kSpeed) = static_cast<uint32_t>(speed);
  const CameraZoneSettings settings = cameras(rdram, data::current_camera_id(rdram)).own_settings();
  // Over the whole motion the pitch goes from about 40 to 59 and the view pitch from about -63 to
  // -17.
  settings.pitch() = static_cast<float>(value) * kPitchScale + kPitchBase;
  settings.view_pitch() = static_cast<float>(value) * kViewPitchScale - kViewPitchBase;
  return result;
}
GUEST_SCRIPT_NATIVE(kX551Section, 0x8024066C, x551_AnimateCameraFraming)

int32_t x551_PanCameraAroundPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x551_room;
  if (isInitialCall)
    script.scratch(1) = 0;
  const auto count = static_cast<int32_t>(script.scratch(1));
  const float t = static_cast<float>(count);
  const float a = call::angle_to_point(rdram, kCentreX, kCentreZ, kFromX, kFromZ);
  const float b = call::angle_to_point(rdram, kCentreX, kCentreZ, kToX, kToZ);
  // Blends evenly from angle a at count 0 to angle b at count 40. The difference is used as it
  // stands, without wrapping, so its sign decides which way round the camera goes.
  const float theta = t * (b - a) / kPanFrames + a;
  const CameraRecord camera = cameras(rdram, 0);
  // The offset is cut to whole units before the centre is added: at theta 90 the x is 189.
  camera.next_fixed_position().x() =
      static_cast<float>(guest::trunc_w(call::sine_degrees(rdram, theta) * kRadius) + kCentreXi);
  camera.force_settings_change() = 1;
  camera.next_fixed_position().z() =
      static_cast<float>(guest::trunc_w(-call::cosine_degrees(rdram, theta) * kRadius) + kCentreZi);
  script.scratch(1) = static_cast<uint32_t>(count + 1);
  // Counts 0 to 40 are all drawn, so the motion takes 41 calls and the last one lands on the end
  // angle.
  return count + 1 > kLastCount ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kX551Section, 0x80240790, x551_PanCameraAroundPoint)

}  // namespace game
