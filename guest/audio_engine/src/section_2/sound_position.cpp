/*
 * Turns a point in the world into a volume and pan by projecting it through the current camera.
 * sound_placement lends guest memory for the two results and calls sound_spatialize, which picks
 * one of three models from the flags, then applies the volume floor and pan limits they share. The
 * screen and viewport models keep far points barely audible, while the falloff model can answer
 * with volume -1, which sound_play_positional takes as a sound not to start.
 */
#include <algorithm>
#include <cmath>

#include "audio_engine/sound_manager.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// The position constants in their table order.
enum PositionConstant : int32_t { kK4, kK5, kK6, kK7, kK0, kK1, kK2, kK3 };

double constant(guest::Rdram rdram, PositionConstant k) { return data::sound_position_constants(rdram, k); }

struct ScreenPoint {
  int32_t x, y, depth;
};

ScreenPoint project(guest::Rdram rdram, float x, float y, float z) {
  guest::Frame frame(rdram);
  // The projection writes its results through guest addresses, so it is lent three words of frame,
  // read back before the frame ends.
  const guest::addr_t sx = frame.bytes(4), sy = frame.bytes(4), depth = frame.bytes(4);
  call::project_to_screen(rdram, data::current_camera_id(rdram), x, y, z, sx, sy, depth);
  return {guest::load<int32_t>(rdram, sx), guest::load<int32_t>(rdram, sy), guest::load<int32_t>(rdram, depth)};
}

bool outside(int32_t v, int32_t low, int32_t high) { return v < low || v > high; }

// The volume of a point off the screen's sides, and its x held to the screen.
int32_t side_volume(int32_t& sx, int32_t width) {
  int32_t volume = 127;
  if (sx < 0) {
    // The volume drops by 0.3 for each pixel past the edge: 100 pixels out gives 97. Beyond about
    // 423 pixels it is negative, and the callers raise it to 1.
    volume = guest::trunc_w(static_cast<float>(sx) * 0.3f + 127.0f);
    sx = 0;
  }
  if (sx > width) {
    volume = guest::trunc_w(127.0f - static_cast<float>(sx - width) * 0.3f);
    sx = width;
  }
  return volume;
}

float falloff(guest::Rdram rdram, float step, int32_t duration) {
  // A negative step counts as 0, full strength; past the duration the result is held at 0 so that
  // it cannot turn the product negative.
  const float value = call::update_lerp(rdram, 0, 1.0f, 0.0f, guest::trunc_w(std::max(step, 0.0f)), duration);
  return value < 0.0f ? 0.0f : value;
}

}  // namespace

void sound_spatialize_screen(guest::Rdram rdram, float x, float y, float z, SoundPlacement& out) {
  ScreenPoint p = project(rdram, x, y, z);
  if (outside(p.x, -3000, 3000) || outside(p.y, -3000, 3000)) {
    // The pan of 0 becomes 1 in sound_spatialize.
    out = {1, 0};
    return;
  }
  int32_t volume = side_volume(p.x, 320);
  if (volume < 1)
    volume = 1;
  int32_t pan;
  if (game_status(rdram).in_battle() == 0) {
    // Across the screen the pan runs from 32 to 96, with x 160 giving the centre, 64.
    pan = guest::trunc_w(static_cast<float>(p.x) * 0.2f + 32.0f);
  } else {
    // The offset from the centre is weighted by the sine of an angle made from its size, so equal
    // offsets to either side get the same weight.
    const auto centred = static_cast<float>(p.x * constant(rdram, kK0) / 320.0 - 64.0);
    const auto angle = static_cast<float>(std::fabs(centred) * constant(rdram, kK1) * 0.015625 * constant(rdram, kK2) /
                                          constant(rdram, kK3));
    pan = guest::trunc_w(centred * call::sine_radians(rdram, angle)) + 64;
  }
  out = {static_cast<int16_t>(volume), static_cast<int16_t>(pan)};
}

// Uses the current camera's width instead of a fixed 320 and adds a depth factor; the pan again
// runs from 32 at the left edge to 96 at the right.
void sound_spatialize_viewport(guest::Rdram rdram, float x, float y, float z, SoundPlacement& out) {
  const int32_t width = cameras(rdram, data::current_camera_id(rdram)).screen_width();
  ScreenPoint p = project(rdram, x, y, z);
  if (outside(p.x, -3000, 3000) || outside(p.y, -3000, 3000)) {
    out = {1, 0};
    return;
  }
  int32_t volume = side_volume(p.x, width);
  const float distance = std::min(std::fabs(static_cast<float>(5000 - p.depth)), 1000.0f);
  // The factor is 1.5 at depth 5000, 1.0 at 500 away from it and 0.5 from 1000 away. A volume of
  // 127 thus becomes 190, held to 127 below, or 63 at the far end.
  volume = guest::trunc_w((1500.0f - distance) * static_cast<float>(volume) * 0.001f);
  volume = std::clamp(volume, 1, 127);
  // A zero width would divide by zero: the point is then taken at the centre.
  const int32_t pan =
      width != 0 ? guest::trunc_w(static_cast<float>(p.x) * 64.0f / static_cast<float>(width) + 32.0f) : 64;
  out = {static_cast<int16_t>(volume), static_cast<int16_t>(pan)};
}

void sound_spatialize_falloff(guest::Rdram rdram, float x, float y, float z, SoundPlacement& out, uint32_t high) {
  const ScreenPoint p = project(rdram, x, y, z);
  const bool x_out = outside(p.x, -30, 350), y_out = outside(p.y, -30, 270);
  // The first bit set decides: 0x2 rejects a point outside on either axis, 0x4 on x only, 0x8 on y
  // only. With none set, only the limit of 5000 applies.
  const bool rejected = (high & 0x2) ? x_out || y_out : (high & 0x4) ? x_out : (high & 0x8) ? y_out : false;
  if (outside(p.x, -5000, 5000) || outside(p.y, -5000, 5000) || rejected) {
    out = {-1, 0};
    return;
  }
  // Full strength holds within 145 pixels of x 160, from 15 to 305, then fades over the next 200.
  // Rows do the same from 15 to 225, fading over 130.
  const float horizontal = falloff(rdram, static_cast<float>(std::abs(160 - p.x) - 145), 200);
  const float vertical = falloff(rdram, static_cast<float>(std::abs(120 - p.y) - 105), 130);
  const float depth = falloff(rdram, static_cast<float>(p.depth - constant(rdram, kK4)), 250);
  const double k5 = constant(rdram, kK5);
  auto v = static_cast<float>(horizontal * vertical * depth * k5);
  // A point that was not rejected stays audible, even when one factor is 0.
  if (v < 15.0f)
    v = 15.0f;
  if (v > k5)
    v = 127.0f;
  auto pan = static_cast<float>((p.x - 160.0) / constant(rdram, kK6) + 64.0);
  if (pan < 1.0f)
    pan = 1.0f;
  if (pan > constant(rdram, kK7))
    pan = 127.0f;
  out = {static_cast<int16_t>(guest::trunc_w(v)), static_cast<int16_t>(guest::trunc_w(pan))};
}

void sound_spatialize(guest::Rdram rdram, float x, float y, float z, guest::addr_t volume, guest::addr_t pan,
                      uint32_t flags) {
  SoundPlacement out{};
  switch (flags & kSoundModelMask) {
    case 0:
      sound_spatialize_screen(rdram, x, y, z, out);
      break;
    case 1:
      sound_spatialize_viewport(rdram, x, y, z, out);
      break;
    case 2:
      sound_spatialize_falloff(rdram, x, y, z, out, flags >> 16);
      break;
    default:
      // No model: the sound plays at its own volume, in the centre.
      out = {0, 64};
      break;
  }
  if (flags & kSoundVolumeZero) {
    out.volume = 0;
  } else {
    // The highest bit wins, and kSoundVolumeZero overrides them all. The floor also lifts a
    // rejected point's -1, so such a sound is played after all.
    const int16_t minimum = (flags & 0x400000) ? 80 : (flags & 0x200000) ? 60 : (flags & 0x100000) ? 40 : 0;
    if (minimum != 0 && out.volume < minimum)
      out.volume = minimum;
  }
  if (out.pan <= 0)
    out.pan = 1;
  if (out.pan >= 128)
    out.pan = 127;
  guest::store<int16_t>(rdram, volume, out.volume);
  guest::store<int16_t>(rdram, pan, out.pan);
}
GUEST_FUNCTION(guest::kSection2, 0x80149E04, sound_spatialize)

SoundPlacement sound_placement(guest::Rdram rdram, float x, float y, float z, uint32_t flags) {
  guest::Frame frame(rdram);
  // Both halfwords share one 4-byte block, the pan 2 bytes after the volume.
  const guest::addr_t volume = frame.bytes(4), pan = volume + 2;
  call::sound_spatialize(rdram, x, y, z, volume, pan, flags);
  return {guest::load<int16_t>(rdram, volume), guest::load<int16_t>(rdram, pan)};
}

}  // namespace game
