// Room hos_05's easing, its field-of-view setter and its camera's orbit glides.

#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "game_data/camera.h"
#include "room_unique_1/hos_05_camera.h"
#include "script_interpreter/native.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace hos_05_glides {

// Moves the camera round an orbit and eases its distance, pitch, view pitch and field of view,
// besides offering plain zoom and distance steps. Progress lives in the room's data, so each
// script call makes one small step and reports whether to call again. The orbit functions pass a
// shared frame gate first, then step the angle, then let the glide write everything to the camera.
enum Easing : int32_t { kEaseOut = 1, kHoldThenEaseIn = 2, kEaseInOut = 3, kEaseIn = 4 };
constexpr float kHold = 30.0f;

// The same address supplies the current value and receives the new one, so a value keeps its place
// between calls.
void step(guest::Rdram rdram, float start, float target, float value_step, guest::addr_t value) {
  guest::call_copy<&step_toward_target_capped>(rdram, kHos05StepFloatTowardTarget, start, target,
                                               guest::load<float>(rdram, value), value_step, value);
}

// The orbit's gate: true once per drawn frame.
bool new_frame(guest::Rdram rdram) {
  // Both orbit functions use this one stored buffer, so whichever runs first in a frame shuts the
  // other out until the next.
  const uint32_t frame = data::drawn_frame_buffer(rdram);
  if (frame == data::hos_05_orbit_frame_buffer(rdram))
    return false;
  data::hos_05_orbit_frame_buffer(rdram) = frame;
  return true;
}

// A glide's four values: its distance eased (by the caller) or held, its pitch and view
// pitch stepped toward their targets, its field of view from 62 to 49; the camera takes
// them with the orbit point.
void glide(guest::Rdram rdram, guest::GlobalArray<float, 4> values, float time) {
  call::hos_05_interp_value_with_easing(rdram, kHoldThenEaseIn, 130.4f, data::hos_05_orbit_distance_target(rdram),
                                        time, 470.0f, values.address);
  // The offsets 4, 8 and 12 are floats 1 to 3 of the array; float 0 is the distance written above.
  step(rdram, 12.4f, data::hos_05_orbit_pitch_target(rdram), 0.05f, values.address + 4);
  step(rdram, -16.8f, data::hos_05_orbit_view_pitch_target(rdram), 0.05f, values.address + 8);
  step(rdram, 62.0f, 49.0f, 0.1f, values.address + 12);
  // The field of view goes to camera 0, while the settings below go to the current camera.
  call::hos_05_set_camera_fov(rdram, 0, values(rdram, 3));
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  const float a = data::hos_05_orbit_angle(rdram);
  camera.own_settings().distance() = values(rdram, 0);
  camera.own_settings().pitch() = values(rdram, 1);
  camera.own_settings().view_pitch() = values(rdram, 2);
  // Puts the point on a circle of radius 500 about the origin: angle 0 gives (0, -500) and angle
  // 90 gives (500, 0).
  camera.own_settings().point_b().x() = 500.0f * call::sine_degrees(rdram, a);
  camera.own_settings().point_b().z() = -500.0f * call::cosine_degrees(rdram, a);
  camera.force_settings_change() = 1;
}

}  // namespace hos_05_glides

void hos_05_interp_value_with_easing(guest::Rdram rdram, int32_t kind, float start, float end, float time,
                                     float duration, guest::addr_t out) {
  using namespace hos_05_glides;
  // Past its duration, a value rests at the curve's end. The duration must not be 0, as the curves
  // divide by it.
  const float t = time > duration ? duration : time;
  float f;
  switch (kind) {
    case kEaseOut:
      f = call::sine_degrees(rdram, 90.0f * t / duration);
      break;
    case kHoldThenEaseIn:
      // With duration 470 and time 250, the angle is 90 * 220 / 440 - 90 = -45, so f is about
      // 0.293.
      f = t < kHold ? 0.0f : 1.0f + call::sine_degrees(rdram, 90.0f * (t - kHold) / (duration - kHold) - 90.0f);
      break;
    case kEaseInOut:
      f = (1.0f + call::sine_degrees(rdram, 180.0f * t / duration - 90.0f)) * 0.5f;
      break;
    case kEaseIn:
      f = 1.0f + call::sine_degrees(rdram, 90.0f * t / duration - 90.0f);
      break;
    default:
      f = t / duration;
      break;
  }
  guest::store<float>(rdram, out, start + (end - start) * f);
}
GUEST_FUNCTION(kHos05Section, 0x802410E4, hos_05_interp_value_with_easing)

void hos_05_set_camera_fov(guest::Rdram rdram, int32_t camera, float value) {
  // Every setter in this room goes through this factor, so callers pass unscaled values.
  cameras(rdram, camera).fov_y() = static_cast<float>(static_cast<double>(value) * data::hos_05_fov_factor(rdram));
}
GUEST_FUNCTION(kHos05Section, 0x80240D54, hos_05_set_camera_fov)

int32_t hos_05_SetCameraFov(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t camera = args.next_int();
  const float value = args.next_float();
  call::hos_05_set_camera_fov(rdram, camera, value);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80240DA0, hos_05_SetCameraFov)

int32_t hos_05_StepCameraOrbit(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_05_glides;
  if (!new_frame(rdram))
    return kScriptBlocked;
  step(rdram, 250.0f, 0.0f, 0.5f, data::hos_05_orbit_angle.address);
  // Time 0 falls within the easing's hold, so the distance stays at 130.4 while the other values
  // step.
  glide(rdram, data::hos_05_step_orbit_values, 0.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80241274, hos_05_StepCameraOrbit)

int32_t hos_05_RunCameraOrbit(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_05_glides;
  if (!new_frame(rdram))
    return kScriptBlocked;
  // From 250 down to 0 in steps of 0.5 takes about 500 frames, longer than the 470 that the
  // distance needs.
  step(rdram, 250.0f, 0.0f, 0.5f, data::hos_05_orbit_angle.address);
  const int32_t frames = data::hos_05_run_orbit_frames(rdram);
  glide(rdram, data::hos_05_run_orbit_values, static_cast<float>(frames));
  data::hos_05_run_orbit_frames(rdram) = frames + 1;
  // Counts frames spent at angle 0, so the camera rests there for a while before the script
  // finishes at a count of 31.
  if (data::hos_05_orbit_angle(rdram) == 0.0f)
    data::hos_05_run_orbit_settle(rdram) = data::hos_05_run_orbit_settle(rdram) + 1;
  return data::hos_05_run_orbit_settle(rdram) >= 31 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x8024146C, hos_05_RunCameraOrbit)

int32_t hos_05_ZoomCameraFov(guest::Rdram rdram, ScriptInstance, bool) {
  // There is no frame gate here, so each call takes a step: from 30 to 15 in about 15 calls.
  hos_05_glides::step(rdram, 30.0f, 15.0f, 1.0f, data::hos_05_zoom_fov.address);
  const float fov = data::hos_05_zoom_fov(rdram);
  call::hos_05_set_camera_fov(rdram, 0, fov);
  cameras(rdram, data::current_camera_id(rdram)).force_settings_change() = 1;
  // The exact comparison relies on the step landing on 15 itself and not passing it.
  return fov == 15.0f ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80241C54, hos_05_ZoomCameraFov)

int32_t hos_05_CameraStepToTarget(guest::Rdram rdram, ScriptInstance, bool) {
  hos_05_glides::step(rdram, data::hos_05_camera_step_start(rdram), data::hos_05_camera_step_target(rdram), 1.0f,
                      data::hos_05_camera_step_value.address);
  const float value = data::hos_05_camera_step_value(rdram);
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  camera.force_settings_change() = 1;
  camera.own_settings().distance() = value;
  // The end is tested against a fixed 700, so the stored target has to be 700 for the script to
  // finish.
  return value == 700.0f ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80242F74, hos_05_CameraStepToTarget)

}  // namespace game
