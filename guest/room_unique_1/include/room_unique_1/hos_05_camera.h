#pragma once

// Room hos_05's camera during its cut-scene: an easing of a value between two ends over
// a duration, a field-of-view setter for camera 0, glides round the scene's orbit once per
// drawn frame, timed sweeps of the controller values from fixed starts to fixed ends, and
// shakes through the camera's extra matrix. Their state lives in room words that take the
// room image's values at each load.

#include <span>

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "room_shared_9/room_utilities.h"
#include "room_unique_1/storybook.h"

namespace game {

// The shared room functions' float step in this room (moves a float toward a target by a
// bounded amount per call).
constexpr guest::addr_t hos_05_copy(std::span<const guest::CopyRow<guest::NoCopyValues>> rows) {
  for (const guest::CopyRow<guest::NoCopyValues>& row : rows)
    if (row.section == kHos05Section.value)
      return row.address;
  return 0;
}
inline constexpr guest::addr_t kHos05StepFloatTowardTarget = hos_05_copy(kStepTowardTargetCappedCopies);
static_assert(kHos05StepFloatTowardTarget != 0);

// The orbit glides: the orbit angle, the last frame buffer seen, the four values of each
// glide (the controller values +0x4DC, +0x4E0, +0x4FC and the field of view), the run's
// settle and frame counters, their targets, the zoom's field of view, the step's start,
// target and value, and the field-of-view factor.
GUEST_DATA(kHos05Section, 0x802498D0, hos_05_orbit_angle, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x802498D4, hos_05_orbit_frame_buffer, guest::Global<uint32_t>)
GUEST_DATA(kHos05Section, 0x802498D8, hos_05_step_orbit_values, guest::GlobalArray<float, 4>)
GUEST_DATA(kHos05Section, 0x802498E8, hos_05_run_orbit_values, guest::GlobalArray<float, 4>)
GUEST_DATA(kHos05Section, 0x802498F8, hos_05_run_orbit_settle, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x802498FC, hos_05_run_orbit_frames, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249640, hos_05_orbit_distance_target, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x80249644, hos_05_orbit_pitch_target, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x80249660, hos_05_orbit_view_pitch_target, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x80249980, hos_05_zoom_fov, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x8024987C, hos_05_camera_step_start, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x802498A8, hos_05_camera_step_target, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x8024A9C8, hos_05_camera_step_value, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x8024F1E0, hos_05_fov_factor, guest::Global<double>)

// The sweeps' counters and eased values, and the shakes' counters and amplitudes.
GUEST_DATA(kHos05Section, 0x80249A6C, hos_05_sweep_a_value, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x80249A70, hos_05_sweep_a_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249A74, hos_05_sweep_b_value, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x80249A78, hos_05_sweep_b_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249A80, hos_05_sweep_c_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249A84, hos_05_sweep_d_values, guest::GlobalArray<float, 3>)
GUEST_DATA(kHos05Section, 0x80249A90, hos_05_sweep_d_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249A94, hos_05_sweep_e_values, guest::GlobalArray<float, 4>)
GUEST_DATA(kHos05Section, 0x80249AA4, hos_05_sweep_e_counter, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024F2E0, hos_05_sweep_c_values, guest::GlobalArray<float, 5>)
GUEST_DATA(kHos05Section, 0x80249900, hos_05_shake_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x80249904, hos_05_shake_amplitude, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x80249908, hos_05_roll_shake_counter, guest::Global<int32_t>)
GUEST_DATA(kHos05Section, 0x8024990C, hos_05_roll_shake_amplitude, guest::Global<float>)
GUEST_DATA(kHos05Section, 0x8024F1E8, hos_05_shake_settle, guest::Global<double>)

// *out = start + (end - start) x f(t / d), t at most d: kind 1 eases out, 2 holds the
// start for 30 then eases in, 3 eases in and out, 4 eases in, any other is linear.
void hos_05_interp_value_with_easing(guest::Rdram rdram, int32_t kind, float start, float end, float time,
                                     float duration, guest::addr_t out);
// Camera i's field of view = v x the room's factor.
void hos_05_set_camera_fov(guest::Rdram rdram, int32_t camera, float value);
// Script functions. (camera, value): 2.
int32_t hos_05_SetCameraFov(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Once per drawn frame (0 in a frame already glided): the orbit angle toward 0 and the
// controller values toward their targets; 2.
int32_t hos_05_StepCameraOrbit(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The same with an eased distance; 1 once 31 drawn frames ended at angle 0.
int32_t hos_05_RunCameraOrbit(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The field of view from 30 to 15; 1 there.
int32_t hos_05_ZoomCameraFov(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The distance stepped toward its target; 1 at 700.
int32_t hos_05_CameraStepToTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The sweeps, each 0 until its last frame, then 1.
int32_t hos_05_CameraSweepA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_CameraSweepB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_CameraSweepC(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_CameraSweepD(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_CameraSweepE(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The shakes: 0 while shaking, then 1; the roll stays until the reset (2).
int32_t hos_05_ShakeCamera(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_ShakeAndRollCamera(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_05_ResetCameraShake(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
