// Room hos_05's timed camera sweeps (one of them spawning an effect along its way), its
// shakes through the camera's extra matrix and the reset of that matrix.

#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "guest/frame.h"
#include "room_unique_1/hos_05_camera.h"
#include "script_interpreter/native.h"

namespace game {

namespace hos_05_sweeps {

// Where an eased value goes: a controller value of the current camera, camera 0's field
// of view, or the orbit point at 500 units along the angle.
enum class Into { kDistance, kFixedX, kFixedY, kFixedZ, kFov, kOrbitPoint };

// One value's run: `start` at time 0, `end` at time `duration`, the time being the sweep's
// counter. The eased result is written to guest memory at `value` and read back from there, so
// each entry needs an address of its own.
struct Eased {
  int32_t kind;  // of hos_05_interp_value_with_easing
  float start, end, duration;
  guest::addr_t value;
  Into into;
};

// The counter lives in guest memory because the script calls the native again each frame; nothing
// in these sweeps sets it back to 0.
struct Sweep {
  guest::addr_t counter;
  int32_t limit;
  bool exactly;  // done only when the count equals the limit
  std::span<const Eased> values;
};

constexpr int32_t kLinear = 0, kEaseInOut = 3, kEaseIn = 4;

// The duration of 40 goes with a limit of 41 in the native: the counter takes 0 to 40, so the
// frame at time 40, the end of the easing, is still run. Sweep B pairs 20 with 21 in the same way.
constexpr Eased kSweepA[] = {{kLinear, 121.6f, 90.0f, 40.0f, data::hos_05_sweep_a_value.address, Into::kDistance}};
constexpr Eased kSweepB[] = {{kEaseIn, 90.0f, 474.7f, 20.0f, data::hos_05_sweep_b_value.address, Into::kDistance}};
// The native's limit is 91, so the easing is also asked for the times 81 to 90, past this duration
// of 80. The field of view and the fixed z have equal ends and are written each frame just to hold
// them.
constexpr Eased kSweepC[] = {
    {kEaseIn, 35.0f, 35.0f, 80.0f, data::hos_05_sweep_c_values.address + 0x00, Into::kFov},
    {kEaseIn, 130.0f, 270.0f, 80.0f, data::hos_05_sweep_c_values.address + 0x04, Into::kDistance},
    {kEaseIn, 30.0f, 0.0f, 80.0f, data::hos_05_sweep_c_values.address + 0x08, Into::kFixedX},
    {kEaseIn, 232.0f, 177.0f, 80.0f, data::hos_05_sweep_c_values.address + 0x0C, Into::kFixedY},
    {kEaseIn, 0.0f, 0.0f, 80.0f, data::hos_05_sweep_c_values.address + 0x10, Into::kFixedZ},
};
// The limit is 170, the same as the duration, so the last time used is 169 and the end values are
// approached but not asked for.
constexpr Eased kSweepD[] = {
    {kLinear, 40.0f, -130.0f, 170.0f, data::hos_05_sweep_d_values.address + 0x0, Into::kFixedX},
    {kLinear, -40.0f, 130.0f, 170.0f, data::hos_05_sweep_d_values.address + 0x4, Into::kFixedZ},
    {kEaseInOut, 45.0f, 25.0f, 170.0f, data::hos_05_sweep_d_values.address + 0x8, Into::kOrbitPoint},
};
// Values are eased in the order listed, not in address order. The orbit angle runs over 120 frames
// from 25, the angle sweep D heads for; the other three have a duration of 30 but are still
// evaluated up to t = 120.
constexpr Eased kSweepE[] = {
    {kEaseInOut, 25.0f, 200.0f, 120.0f, data::hos_05_sweep_e_values.address + 0xC, Into::kOrbitPoint},
    {kEaseInOut, 50.0f, 35.0f, 30.0f, data::hos_05_sweep_e_values.address + 0x0, Into::kFov},
    {kEaseInOut, 246.1f, 180.0f, 30.0f, data::hos_05_sweep_e_values.address + 0x4, Into::kDistance},
    {kEaseInOut, 200.0f, 220.0f, 30.0f, data::hos_05_sweep_e_values.address + 0x8, Into::kFixedY},
};

// One frame of a sweep: every value eased at the counter and put in place; true on the
// sweep's last frame. `t` receives the counter before it moved on.
bool run_sweep(guest::Rdram rdram, const Sweep& sweep, int32_t& t) {
  // The count is handed back as it was before the step, since sweep A times its effects by the
  // frame just drawn up and not by the next one.
  t = guest::load<int32_t>(rdram, sweep.counter);
  // The current camera is looked up again on every frame, while the field of view below goes to
  // camera 0 whichever camera is current.
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  for (const Eased& e : sweep.values) {
    call::hos_05_interp_value_with_easing(rdram, e.kind, e.start, e.end, static_cast<float>(t), e.duration, e.value);
    const float v = guest::load<float>(rdram, e.value);
    switch (e.into) {
      case Into::kDistance:
        camera.own_settings().distance() = v;
        break;
      case Into::kFixedX:
        camera.next_fixed_position().x() = v;
        break;
      case Into::kFixedY:
        camera.next_fixed_position().y() = v;
        break;
      case Into::kFixedZ:
        camera.next_fixed_position().z() = v;
        break;
      case Into::kFov:
        call::hos_05_set_camera_fov(rdram, 0, v);
        break;
      case Into::kOrbitPoint:
        // The angle is in degrees, x by the sine and z by the cosine, and y is left alone. At 25
        // degrees the point is about (211.3, 453.2), at 200 about (-171.0, -469.8).
        camera.own_settings().point_b().x() = 500.0f * call::sine_degrees(rdram, v);
        camera.own_settings().point_b().z() = 500.0f * call::cosine_degrees(rdram, v);
        break;
    }
  }
  // Raised on every frame, after all values are in, because the settings are changed in place.
  camera.force_settings_change() = 1;
  guest::store<int32_t>(rdram, sweep.counter, t + 1);
  // With a limit of 41 the call at t = 40 gives 41 >= 41 and ends the sweep, and a further call
  // would end at once too. With `exactly` a count already past the limit never matches, so such a
  // call stays blocked.
  return sweep.exactly ? t + 1 == sweep.limit : t + 1 >= sweep.limit;
}

// Blocked keeps the script on this native, so that it is called again for the next frame of the
// sweep.
int32_t sweep_result(bool done) { return done ? kScriptDone : kScriptBlocked; }

// The two limits are compared differently: the shake tests the count after the step, giving 21
// calls (n = 0 to 20), the roll tests it before the step, giving 11 calls (n = 0 to 10).
constexpr int32_t kShakeFrames = 21, kRollFrames = 10;
constexpr float kRollDegrees = 20.0f;

// The extra matrix: a translation by the shake of frame n and amplitude a.
void shake_translation(guest::Rdram rdram, CameraRecord camera, int32_t n, float a) {
  // The angles jump by 486 and 254 degrees a frame, so x and y swing out of step. For a = 10, n =
  // 0 gives (0, 10) and n = 1 about (8.1, -2.8). The matrix is written afresh, so nothing adds up
  // from frame to frame.
  call::mtx_f_translate(rdram, camera.extra_matrix(), a * call::sine_degrees(rdram, static_cast<float>(486 * n)),
                        a * call::cosine_degrees(rdram, static_cast<float>(254 * n)), 0.0f);
}

}  // namespace hos_05_sweeps

int32_t hos_05_CameraSweepA(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace hos_05_sweeps;
  int32_t t = 0;
  const bool done = run_sweep(rdram, {data::hos_05_sweep_a_counter.address, 41, false, kSweepA}, t);
  // Tested after run_sweep, which has just stored the value. Every fifth frame from t = 0 spawns
  // an effect, except where the value is exactly 90, the end of the sweep.
  if (t % 5 == 0 && data::hos_05_sweep_a_value(rdram) != 90.0f) {
    // Between the points of local words 0 to 2 and 3 to 5, both lifted with NPC 7.
    const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, 7));
    // Without NPC 7 just the effect is dropped; the sweep and its result go on as before.
    if (!npc.is_null()) {
      // The local words hold heights meant for an NPC at 150: with NPC 7 at 170 both ends are
      // raised by 20.
      const float dy = npc.pos().y() - 150.0f;
      const auto local = [&](int k) { return script.localWords(k).get(); };
      // The second point is shifted by -5 in x and -30 in z from local words 3 and 5, in whole
      // numbers before the conversion to float.
      effects::spawn_effect_37(rdram, 1, static_cast<float>(local(0)), static_cast<float>(local(1)) + dy,
                               static_cast<float>(local(2)), static_cast<float>(local(3) - 5),
                               static_cast<float>(local(4)) + dy, static_cast<float>(local(5) - 30), 0, 5, 20);
    }
  }
  return sweep_result(done);
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80242024, hos_05_CameraSweepA)

int32_t hos_05_CameraSweepB(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_05_sweeps;
  int32_t t = 0;
  // Runs t = 0 to 20; the count handed back is of no use here.
  return sweep_result(run_sweep(rdram, {data::hos_05_sweep_b_counter.address, 21, false, kSweepB}, t));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802421E0, hos_05_CameraSweepB)

int32_t hos_05_CameraSweepC(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_05_sweeps;
  int32_t t = 0;
  return sweep_result(run_sweep(rdram, {data::hos_05_sweep_c_counter.address, 91, false, kSweepC}, t));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802423D4, hos_05_CameraSweepC)

int32_t hos_05_CameraSweepD(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_05_sweeps;
  int32_t t = 0;
  // The one sweep with the exact test: it ends on the call where the count goes from 169 to 170.
  return sweep_result(run_sweep(rdram, {data::hos_05_sweep_d_counter.address, 170, true, kSweepD}, t));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802425A0, hos_05_CameraSweepD)

int32_t hos_05_CameraSweepE(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_05_sweeps;
  int32_t t = 0;
  return sweep_result(run_sweep(rdram, {data::hos_05_sweep_e_counter.address, 121, false, kSweepE}, t));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80242704, hos_05_CameraSweepE)

int32_t hos_05_ShakeCamera(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  using namespace hos_05_sweeps;
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  // The flag makes the camera use its extra matrix. It is raised once and must be lowered again by
  // the last frame below.
  if (isInitialCall)
    camera.flags() = camera.flags() | kCameraExtraMatrix;
  // Neither the count nor the amplitude is set on the first call; the shake starts from what guest
  // memory holds.
  const int32_t n = data::hos_05_shake_counter(rdram);
  const float a = data::hos_05_shake_amplitude(rdram);
  shake_translation(rdram, camera, n, a);
  // The amplitude for the next frame moves toward 12 by the settle share of the gap: with a share
  // of 0.5, 20 becomes 16 and then 14. It is worked out in double and rounded to float at the end.
  data::hos_05_shake_amplitude(rdram) =
      static_cast<float>(static_cast<double>(12.0f - a) * data::hos_05_shake_settle(rdram) + static_cast<double>(a));
  data::hos_05_shake_counter(rdram) = n + 1;
  if (n + 1 < kShakeFrames)
    return kScriptBlocked;
  // The last frame's shake is replaced by a translation of zero, which is the identity, before the
  // flag goes down, so no offset is left in the matrix.
  call::mtx_f_translate(rdram, camera.extra_matrix(), 0.0f, 0.0f, 0.0f);
  camera.flags() = camera.flags() & static_cast<uint16_t>(~kCameraExtraMatrix);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802416BC, hos_05_ShakeCamera)

int32_t hos_05_ShakeAndRollCamera(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  using namespace hos_05_sweeps;
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  if (isInitialCall)
    camera.flags() = camera.flags() | kCameraExtraMatrix;
  const int32_t n = data::hos_05_roll_shake_counter(rdram);
  // The matrix must be rebuilt before the roll is multiplied in; otherwise each frame would add
  // another 20 degrees to the last.
  shake_translation(rdram, camera, n, data::hos_05_roll_shake_amplitude(rdram));
  guest::Frame frame(rdram);
  // The roll needs guest memory, because the matrix calls work on guest addresses.
  const FloatMatrix roll = frame.alloc<FloatMatrix>();
  call::mtx_f_rotate_axis(rdram, roll, kRollDegrees, 0.0f, 0.0f, 1.0f);
  // The extra matrix is both the second factor and the destination, so the product replaces the
  // plain shake.
  call::mtx_f_multiply(rdram, roll, camera.extra_matrix(), camera.extra_matrix());
  camera.force_settings_change() = 1;
  if (n < kRollFrames) {
    data::hos_05_roll_shake_counter(rdram) = n + 1;
    return kScriptBlocked;
  }
  // The last call, at n = 10, drops the shake and keeps the bare 20 degree roll. The flag stays
  // up, so the tilt lasts until something such as hos_05_ResetCameraShake takes it away.
  call::mtx_f_rotate_axis(rdram, camera.extra_matrix(), kRollDegrees, 0.0f, 0.0f, 1.0f);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80241850, hos_05_ShakeAndRollCamera)

int32_t hos_05_ResetCameraShake(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  if (isInitialCall)
    camera.flags() = camera.flags() & static_cast<uint16_t>(~kCameraExtraMatrix);
  // The identity is left behind as well, so that raising the flag later does not bring back an old
  // shake or roll.
  call::mtx_f_translate(rdram, camera.extra_matrix(), 0.0f, 0.0f, 0.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80241D08, hos_05_ResetCameraShake)

}  // namespace game
