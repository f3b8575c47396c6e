// Room hos_04: the easing curves, the camera glides, the pulsing and bobbing models and
// the captions.

#include "room_unique_1/hos_04.h"

#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "calls/system_library.h"
#include "data/system_library.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/copy.h"
#include "room_shared_9/intro_messages.h"
#include "room_shared_9/room_utilities.h"
#include "script_interpreter/native.h"

namespace game {

namespace hos_04_room {

// This room's copy of a shared family.
template <class Values, size_t N>
constexpr guest::addr_t copy_in_room(const guest::CopyRow<Values> (&rows)[N]) {
  // Runs at compile time and picks the row whose section is this room's; 0 stands for no match.
  for (const auto& row : rows)
    if (row.section == kHos04Section.value)
      return row.address;
  return 0;
}
constexpr guest::addr_t kStepToward = copy_in_room(kStepTowardTargetCappedCopies);
constexpr guest::addr_t kCaptions = copy_in_room(kUpdateIntroMessagesCopies);
// A family without a row for this room stops the build here, before anything could call address 0.
static_assert(kStepToward != 0 && kCaptions != 0);

constexpr gbi::Command multiply_matrix(guest::addr_t slot) {
  return gbi::matrix(gbi::kMatrixNoPush, gfx_physical(slot));
}
// The current camera, whose own settings its next update takes up when told to.
CameraRecord current_camera(guest::Rdram rdram) { return cameras(rdram, data::current_camera_id(rdram)); }
float pulse_phase(guest::Rdram rdram) { return static_cast<float>(data::hos_04_pulse_phase(rdram)); }

}  // namespace hos_04_room

void hos_04_interp_value_with_easing(guest::Rdram rdram, int32_t curve, float start, float end, float t, float d,
                                     guest::addr_t out) {
  // Holding t at d keeps a late caller on the curve's last value. A d of 0 isn't caught, and the
  // curves divide by it.
  if (t > d)
    t = d;
  const auto sine = [&](float degrees) { return call::sine_degrees(rdram, degrees); };
  float f;
  switch (curve) {
    case 1:
      // Fast at first, then slowing: halfway through the time, f is already about 0.707.
      f = sine(90.0f * t / d);
      break;
    case 2:
      // Stays at the start for 30 units of time, then speeds up over the rest. With d = 130 and t
      // = 80 the angle is -45 and f is about 0.293.
      f = t < 30.0f ? 0.0f : 1.0f + sine(90.0f * (t - 30.0f) / (d - 30.0f) - 90.0f);
      break;
    case 3:
      // Slow at both ends, with f at 0.5 halfway.
      f = static_cast<float>(static_cast<double>(sine(180.0f * t / d - 90.0f) + 1.0f) * 0.5);
      break;
    case 4:
      f = sine(90.0f * t / d - 90.0f) + 1.0f;
      break;
    // The angle runs from -60 to 0, and 0.8660254 is the sine of 60, so f starts at 0. The
    // numerator ends at about 1.732, so the curve meets the end value only if the divisor matches
    // that.
    case 5:
      f = static_cast<float>(2.0 * static_cast<double>(sine(60.0f * t / d - 60.0f) + 0.8660254f) /
                             data::hos_04_curve5_divisor(rdram));
      break;
    default:
      f = t / d;
      break;
  }
  guest::store<float>(rdram, out, start + (end - start) * f);
}
GUEST_FUNCTION(kHos04Section, 0x80240734, hos_04_interp_value_with_easing)

void hos_04_draw_pulse_scale(guest::Rdram rdram) {
  using namespace hos_04_room;
  const float s = call::sine_radians(rdram, pulse_phase(rdram) * 0.03125f);
  // Height scales between 0.75 and 1.25; one pulse takes about 201 counts of the phase, 64 times
  // pi.
  const float p = static_cast<float>(static_cast<double>((s + 1.0f) * 0.25f) + 0.75);
  // Width and depth follow the height's scale through the room's factor, with 0.5 added.
  const float h = static_cast<float>(static_cast<double>(p) * data::hos_04_pulse_scale_factor(rdram) + 0.5);
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_scale(rdram, FixedMatrix(rdram, slot), h, p, h);
  gfx_append(rdram, multiply_matrix(slot));
}
GUEST_FUNCTION(kHos04Section, 0x80240000, hos_04_draw_pulse_scale)

void hos_04_draw_bob_offset(guest::Rdram rdram) {
  using namespace hos_04_room;
  const float c = pulse_phase(rdram);
  const double slow = static_cast<double>(call::sine_radians(rdram, c * 0.03125f) * 10.0f) + 1.5;
  // A slow swing of 10 carries a ripple of 2.5 that runs eight times as fast, so the offset stays
  // between -11 and 14.
  const float y = static_cast<float>(slow + static_cast<double>(call::sine_radians(rdram, c * 0.25f)) * 2.5);
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_translate(rdram, FixedMatrix(rdram, slot), 0.0f, y, 0.0f);
  gfx_append(rdram, multiply_matrix(slot));
}
GUEST_FUNCTION(kHos04Section, 0x80240154, hos_04_draw_bob_offset)

int32_t hos_04_GlideCameraOncePerFrame(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace hos_04_room;
  const uint32_t frame_buffer = data::drawn_frame_buffer(rdram);
  // An unchanged frame buffer means the glide has already moved for this frame; without this
  // check, further calls would speed it up.
  if (frame_buffer == data::hos_04_glide_frame_buffer(rdram))
    return kScriptBlocked;
  data::hos_04_glide_frame_buffer(rdram) = frame_buffer;
  guest::call_copy<&step_toward_target_capped>(rdram, kStepToward, 700.0f, 300.0f, data::hos_04_glide_value(rdram),
                                               1.2f, data::hos_04_glide_value.address);
  const CameraRecord camera = current_camera(rdram);
  camera.force_settings_change() = 1;
  camera.own_settings().distance() = data::hos_04_glide_value(rdram);
  // Blocks even once the value has reached 300, so the script doesn't move on from here by itself.
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos04Section, 0x802408F8, hos_04_GlideCameraOncePerFrame)

int32_t hos_04_EaseCameraValueA(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  using namespace hos_04_room;
  if (isInitialCall)
    data::hos_04_ease_a_value(rdram) = data::hos_04_ease_a_start(rdram);
  // The value is worked out afresh from the fixed start and the frame count, so rounding doesn't
  // build up between calls.
  call::hos_04_interp_value_with_easing(rdram, 1, data::hos_04_ease_a_start(rdram), 700.0f,
                                        static_cast<float>(data::hos_04_ease_a_frames(rdram)), 70.0f,
                                        data::hos_04_ease_a_value.address);
  const CameraRecord camera = current_camera(rdram);
  camera.force_settings_change() = 1;
  camera.own_settings().distance() = data::hos_04_ease_a_value(rdram);
  // The count goes up after the value is set, so the call that brings it to 70 eases with t = 69.
  const int32_t frames = data::hos_04_ease_a_frames(rdram) = data::hos_04_ease_a_frames(rdram) + 1;
  return frames >= 70 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos04Section, 0x802409B0, hos_04_EaseCameraValueA)

int32_t hos_04_EaseCameraValueB(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  using namespace hos_04_room;
  if (isInitialCall)
    data::hos_04_ease_b_value(rdram) = data::hos_04_ease_b_start(rdram);
  call::hos_04_interp_value_with_easing(rdram, 5, data::hos_04_ease_b_start(rdram), -80.0f,
                                        static_cast<float>(data::hos_04_ease_b_frames(rdram)), 200.0f,
                                        data::hos_04_ease_b_value.address);
  const CameraRecord camera = current_camera(rdram);
  camera.force_settings_change() = 1;
  // Glide A drives the camera's distance; this one drives the view pitch, toward -80 over 200
  // frames on curve 5.
  camera.own_settings().view_pitch() = data::hos_04_ease_b_value(rdram);
  const int32_t frames = data::hos_04_ease_b_frames(rdram) = data::hos_04_ease_b_frames(rdram) + 1;
  return frames == 200 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos04Section, 0x80240A84, hos_04_EaseCameraValueB)

void hos_04_draw_intro_captions(guest::Rdram rdram) {
  // The routine is shared with another room; this room supplies its own copy's address and its own
  // caption lists.
  guest::call_copy<&hos_05_UpdateIntroMessages>(rdram, hos_04_room::kCaptions, data::hos_04_caption_lists);
}
GUEST_FUNCTION(kHos04Section, 0x80240E6C, hos_04_draw_intro_captions)

int32_t hos_04_Nop(guest::Rdram) { return 0; }
GUEST_FUNCTION(kHos04Section, 0x8024068C, hos_04_Nop)

}  // namespace game
