/*
 * Lets scripts set up the four cameras: flags, projection, viewport, mode settings and the follow
 * and focus points, plus two effects that run over several frames. A native reads its arguments in
 * script order and changes nothing on a camera whose index is outside 0 to 3. GlideCameraPoint
 * keeps its progress in a block owned by the script instance, and ShakeCameraWithRumble in scratch
 * words 1 and 3. Both return kScriptBlocked to be called again and kScriptDoneGoOn when finished.
 */
#include "script_api/camera_natives.h"

#include <algorithm>
#include <cmath>

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "script_words.h"

namespace game {

namespace {

// The complement of a 16-bit value is computed as an int, hence the cast back before masking.
// Other bits are preserved.
void set_flag(CameraRecord camera, uint16_t bit, bool set) {
  if (set)
    camera.flags() |= bit;
  else
    camera.flags() &= static_cast<uint16_t>(~bit);
}

// (camera, on): the flag is set when `set_when_on` matches on.
int32_t camera_flag_native(guest::Rdram rdram, ScriptInstance script, uint16_t bit, bool set_when_on) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  // With `set_when_on` false the sense is inverted: on = 1 clears the bit and on = 0 sets it,
  // which suits flags that switch something off.
  const bool on = args.next_bool();
  if (camera)
    set_flag(camera, bit, on == set_when_on);
  return kScriptDoneGoOn;
}

// (camera, four integers) into four consecutive mode settings from `first`.
int32_t camera_settings_native(guest::Rdram rdram, ScriptInstance script, int32_t first) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  // All four values are read before any is stored. They are narrowed to 16 bits, so they must fit
  // -32768 to 32767.
  int32_t v[4];
  for (int32_t& value : v)
    value = args.next_int();
  if (camera)
    for (int32_t i = 0; i < 4; ++i)
      camera.setting(first + i) = static_cast<int16_t>(v[i]);
  return kScriptDoneGoOn;
}

// (camera, x, y, z integers) into a point.
template <class Pick>
int32_t camera_point_native(guest::Rdram rdram, ScriptInstance script, Pick pick) {
  // The coordinates are read as integers and only then made floats, so a script cannot place the
  // point at a fraction of a unit.
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const int32_t x = args.next_int();
  const int32_t y = args.next_int();
  const int32_t z = args.next_int();
  if (camera)
    pick(camera).set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  return kScriptDoneGoOn;
}

// Any value but 0 selects the focus point, so callers check for 0 or 1 first.
Vec3f glide_point(CameraRecord camera, int32_t which) { return which == 0 ? camera.follow() : camera.focus(); }

enum ShakeKind : int32_t { kShakeVertical = 0, kShakeRoll = 1, kShakeLong = 2 };

}  // namespace

int32_t SetCameraActive(guest::Rdram rdram, ScriptInstance script, bool) {
  // The flag means disabled, so turning the camera on has to clear it.
  return camera_flag_native(rdram, script, kCameraDisabled, false);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA6C0, SetCameraActive)

int32_t SetCameraFlag80(guest::Rdram rdram, ScriptInstance script, bool) {
  return camera_flag_native(rdram, script, kCameraNotDrawn, false);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA774, SetCameraFlag80)

int32_t SetCameraAuxMatrixEnabled(guest::Rdram rdram, ScriptInstance script, bool) {
  // Unlike the two natives above, this flag enables something, so on sets it.
  return camera_flag_native(rdram, script, kCameraScreenOffset, true);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CB680, SetCameraAuxMatrixEnabled)

int32_t ConfigureCameraProjection(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const int32_t mode = args.next_int();
  const float fov = args.next_float();
  // Both clip distances are stored in 16 bits; a far value of 40000 would wrap to -25536.
  const int32_t near = args.next_int();
  const int32_t far = args.next_int();
  if (!camera)
    return kScriptDoneGoOn;
  camera.update_mode() = static_cast<int16_t>(mode);
  // Both reset requests are raised with the new mode, whereas SelectCameraMode and
  // SwitchCameraToOrbitMode lower the first and leave the second alone.
  camera.reset_request() = 1;
  camera.second_reset_request() = 1;
  camera.fov_y() = fov;
  camera.near_clip() = static_cast<int16_t>(near);
  camera.far_clip() = static_cast<int16_t>(far);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA828, ConfigureCameraProjection)

int32_t SelectCameraMode(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const int32_t mode = args.next_int();
  if (camera) {
    camera.update_mode() = static_cast<int16_t>(mode);
    // Also withdraws a first reset request still pending from ConfigureCameraProjection, so the
    // order of the two natives matters.
    camera.reset_request() = 0;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA90C, SelectCameraMode)

int32_t PlaceCameraViewport(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  int16_t v[4];
  for (int16_t& value : v)
    value = static_cast<int16_t>(args.next_int());
  // The viewport routine takes an index, not a record, so the range is checked here by hand.
  if (index >= 0 && index < 4)
    call::camera_build_viewport(rdram, static_cast<int16_t>(index), v[0], v[1], v[2], v[3]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CAB18, PlaceCameraViewport)

int32_t SetCameraOrbitParams(guest::Rdram rdram, ScriptInstance script, bool) {
  // Writes settings 0 to 3. SwitchCameraToOrbitMode fills the same four with pitch, yaw, distance
  // and 0.
  return camera_settings_native(rdram, script, 0);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CABE8, SetCameraOrbitParams)

int32_t SetCameraParamsB(guest::Rdram rdram, ScriptInstance script, bool) {
  // Writes settings 4 to 7, leaving the orbit values in 0 to 3 alone.
  return camera_settings_native(rdram, script, 4);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CACC0, SetCameraParamsB)

int32_t SetCameraBackgroundColour(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  int32_t rgb[3];
  for (int32_t& value : rgb)
    value = args.next_int();
  if (camera)
    for (int32_t i = 0; i < 3; ++i)
      camera.background_color(i) = static_cast<int16_t>(rgb[i]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CAD98, SetCameraBackgroundColour)

int32_t SetCameraOrbitTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  return camera_point_native(rdram, script, [](CameraRecord c) { return c.follow(); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CAE50, SetCameraOrbitTarget)

int32_t SetCameraSecondPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  return camera_point_native(rdram, script, [](CameraRecord c) { return c.focus(); });
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CAF2C, SetCameraSecondPoint)

int32_t SetCameraPercentValue(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const int32_t percent = args.next_int();
  // Percent to fraction: 50 is stored as 0.5. The value is not clamped, so 150 gives 1.5.
  if (camera)
    camera.screen_offset_strength() = static_cast<float>(percent) / 100.0f;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CB710, SetCameraPercentValue)

// Hands the camera to the orbit mode with the orbit that keeps its current view.
int32_t SwitchCameraToOrbitMode(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  if (!camera)
    return kScriptDoneGoOn;
  camera.update_mode() = 2;
  camera.reset_request() = 0;
  // Pitch is rounded but yaw on the next line is truncated: a negated yaw of 45.9 gives -45.
  camera.setting(0) = static_cast<int16_t>(-call::round_to_int(rdram, camera.pitch()));
  camera.setting(1) = static_cast<int16_t>(guest::trunc_w(-camera.negated_yaw()));
  const float dx = camera.look_at().x() - camera.eye().x();
  const float dy = camera.look_at().y() - camera.eye().y();
  const float dz = camera.look_at().z() - camera.eye().z();
  // The orbit distance is the length from eye to look-at point: offsets of 3, 4 and 12 give 13.
  camera.setting(2) = static_cast<int16_t>(call::round_to_int(rdram, std::sqrt(dx * dx + dy * dy + dz * dz)));
  camera.setting(3) = 0;
  // The orbit must centre on the point the camera is looking at now, or the view would jump to the
  // old follow point.
  camera.follow().set(camera.look_at());
  // The script gets back the stored 16-bit settings, so it can adjust them and pass them to
  // SetCameraOrbitParams.
  for (int32_t i = 0; i < 4; ++i)
    args.next_var().set_int(camera.setting(i));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CA988, SwitchCameraToOrbitMode)

// (camera, which point, x, y, z, frames): the point moves on each of `frames` calls, the
// first on the initial one; frames of 0 or less never finish.
int32_t GlideCameraPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t index = args.next_int();
    const int32_t which = args.next_int();
    const int32_t x = args.next_int();
    const int32_t y = args.next_int();
    const int32_t z = args.next_int();
    const int32_t frames = args.next_int();
    const CameraRecord camera = index >= 0 && index < 4 ? cameras(rdram, index) : CameraRecord(rdram, 0);
    // No block is allocated without a camera, so one null test covers both failures.
    const CameraGlide glide(rdram, camera ? call::game_alloc(rdram, CameraGlide::kSize) : 0);
    if (!glide)
      return kScriptDoneGoOn;  // no such camera, or no memory: nothing to glide
    // Later calls do not read the arguments again; they find the whole state through this field.
    script.ownedBlock() = glide.address();
    glide.camera() = camera.address();
    glide.point() = which;
    glide.framesLeft() = frames;
    // Any other point number stores no steps and moves nothing, but the script still waits out the
    // frames.
    if (which == 0 || which == 1) {
      const Vec3f point = glide_point(camera, which);
      const auto count = static_cast<float>(frames);
      // An equal share of the distance per frame: from 10 to 40 in 30 frames is 1 per call.
      glide.step(0) = (static_cast<float>(x) - point.x()) / count;
      glide.step(1) = (static_cast<float>(y) - point.y()) / count;
      glide.step(2) = (static_cast<float>(z) - point.z()) / count;
    }
  }
  const CameraGlide glide(rdram, script.ownedBlock());
  if (!glide)
    return kScriptDoneGoOn;
  const int32_t which = glide.point();
  if (which == 0 || which == 1) {
    const Vec3f point = glide_point(CameraRecord(rdram, glide.camera()), which);
    // The step is added to the point's present value, so if something else moves the point during
    // the glide, the end point shifts by the same amount.
    point.set(point.x() + glide.step(0), point.y() + glide.step(1), point.z() + glide.step(2));
  }
  // The test uses the count before the decrement: starting at 3, the calls see 3, 2 and 1, and the
  // last one finishes after making its move.
  const int32_t left = glide.framesLeft();
  glide.framesLeft() = left - 1;
  if (left != 1)
    return kScriptBlocked;
  call::game_free(rdram, glide.address());
  // Cleared along with the free so that the instance does not keep the address of a released
  // block.
  script.ownedBlock() = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CB008, GlideCameraPoint)

// (camera, kind, frames, magnitude): a shake that flips its sign each frame (kind 2 runs
// four times as long and holds its direction, shrinking, through the middle of its run),
// with a rumble outside battle; done on the (frames + 1)-th call.
int32_t ShakeCameraWithRumble(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // The arguments are read again on each call; only the frames left and the current scale are
  // carried over in scratch words.
  ScriptArgs args(script);
  const CameraRecord camera = next_script_camera(args, rdram);
  const int32_t kind = args.next_int();
  int32_t frames = args.next_int();
  float m2 = args.next_float() * 2.0f;
  guest::Field<int32_t> left{rdram, script.scratch(1).address()};
  const guest::Field<float> scale = scratch_float(script, 3);
  if (isInitialCall) {
    // Lengthens only the count stored on the first call. Later calls read the plain frame count
    // again, and the test for the middle of the run depends on that.
    if (kind == kShakeLong)
      frames *= 4;
    scale = 1.0f;
    left = frames;
    if (game_status(rdram).in_battle() == 0) {
      if (m2 > 10.0f)
        m2 = 10.0f;
      // Strength grows with the doubled magnitude up to 6: a script value of 1 gives 2 * 32 + 64 =
      // 128, and 3 or more gives 256.
      const int32_t strength = guest::trunc_w(std::min(m2, 6.0f) * 32.0f + 64.0f);
      // Short shakes still rumble for a minimum time: 3 frames count as 5 and give 10.
      const int32_t duration = static_cast<uint16_t>(std::max(frames, 5)) * 2;
      call::request_vibration(rdram, strength, duration);
    }
  }
  if (!camera)
    return kScriptDoneGoOn;
  camera.flags() |= kCameraExtraMatrix;
  // Copied before the scale is changed below, so the matrix and the next scale both start from
  // this frame's value.
  const float s = scale;
  if (kind == kShakeRoll)
    call::mtx_f_rotate_axis(rdram, camera.extra_matrix(), m2 * s, 0.0f, 0.0f, 1.0f);
  else if (kind == kShakeVertical || kind == kShakeLong)
    call::mtx_f_translate(rdram, camera.extra_matrix(), 0.0f, -(m2 * s), 0.0f);
  if (kind == kShakeVertical || kind == kShakeRoll) {
    scale = -s;
  } else if (kind == kShakeLong) {
    const int32_t now = left;
    // For kind 2 with 10 frames the count runs from 40 to 0. The sign flips from 40 down to 20,
    // the scale is multiplied by the decay from 19 to 11, and flipping resumes from 10 at the
    // reduced size.
    if (frames < now && now < 2 * frames)
      scale = static_cast<float>(static_cast<double>(s) * data::camera_shake_decay(rdram));
    else
      scale = -s;
  }
  // The extra matrix is switched off on the closing call, so the camera does not keep the last
  // offset. With 5 frames the calls see 5 down to 0, six in all.
  if (left == 0) {
    camera.flags() &= static_cast<uint16_t>(~kCameraExtraMatrix);
    return kScriptDoneGoOn;
  }
  left = left - 1;
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CB2A8, ShakeCameraWithRumble)

}  // namespace game
