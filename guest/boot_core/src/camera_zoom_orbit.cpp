// Update mode 6 (and every mode value outside 0..6): the zoom orbit around the follow
// point offset by the focus point, and its player-anchored variant, which nothing
// calls.

#include "boot_core/camera.h"
#include "camera_geometry.h"
#include "game_data/battle_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// The guest divides by the zoom percentage behind its division-by-zero trap; the
// trap reports the routine that divides.
constexpr guest::addr_t kZoomOrbitBreak = 0x8002F990;
constexpr guest::addr_t kPlayerZoomOrbitBreak = 0x8002FCE0;

bool take_reset(CameraRecord c) {
  if (c.reset_request() == 0 && c.second_reset_request() == 0)
    return false;
  c.reset_request() = 0;
  c.second_reset_request() = 0;
  return true;
}

// Settings 0..4 after a reset: not held, distance 100, zoom 100 % (25 degrees), level, yaw 0.
void reset_settings(CameraRecord c) {
  constexpr int16_t kDefaults[] = {0, 100, 100, 0, 0};
  for (int32_t k = 0; k < 5; ++k)
    c.setting(k) = kDefaults[k];
}

// fov = (10000 / zoom) / 4 degrees, both integer divisions.
void set_fov_from_zoom(CameraRecord c, guest::addr_t break_address) {
  const int32_t fov = guest::divide_or_break<int32_t>(10000, c.setting(2), break_address).quotient / 4;
  c.fov_y() = static_cast<float>(fov);
}

void place_from_settings(guest::Rdram rdram, CameraRecord c) {
  c.mode_yaw() = static_cast<float>(c.setting(4));
  c.pitch_setting() = static_cast<float>(c.setting(3));
  c.distance() = static_cast<float>(c.setting(1));
  camera_geometry::place_eye(rdram, c, c.pitch_setting(), c.mode_yaw(), c.distance());
}

}  // namespace

// Setting 0 holds the eye, look-at point and field of view; setting 5 lifts the
// look-at point in 1/256 units. The look-at point also goes to the battle record.
void update_camera_mode_zoom_orbit(guest::Rdram rdram, CameraRecord c) {
  const Vec3f f = c.follow(), q = c.focus(), at = c.look_at();
  if (take_reset(c)) {
    reset_settings(c);
    c.setting(5) = 0;
    q.set(0.0f, 0.0f, 0.0f);
    at.set(f);
  }
  if (c.setting(0) == 0) {
    set_fov_from_zoom(c, kZoomOrbitBreak);
    at.x() = q.x() + f.x();
    at.z() = q.z() + f.z();
    at.y() = static_cast<float>(static_cast<double>(f.y() + q.y()) + static_cast<double>(c.setting(5)) / 256.0);
    place_from_settings(rdram, c);
  }
  camera_geometry::derive_orientation(rdram, c);
  battle_record(rdram).camera_look_at().set(at);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002F990, update_camera_mode_zoom_orbit)

// Follows the player from 400 units along +z; a jumping or falling player keeps the
// follow height.
void update_camera_mode_player_zoom_orbit(guest::Rdram rdram, CameraRecord c) {
  const Vec3f f = c.follow(), at = c.look_at();
  if (take_reset(c)) {
    reset_settings(c);
    at.set(f);
  }
  const PlayerRecord player = player_record(rdram);
  if ((player.flags() & (PlayerRecord::kJumping | PlayerRecord::kFalling)) == 0)
    f.y() = player.pos_y() + 60.0f;
  f.x() = player.pos_x();
  f.z() = player.pos_z() + 400.0f;
  if (c.setting(0) == 0) {
    set_fov_from_zoom(c, kPlayerZoomOrbitBreak);
    at.set(f);
    place_from_settings(rdram, c);
  }
  camera_geometry::derive_orientation(rdram, c);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002FCE0, update_camera_mode_player_zoom_orbit)

}  // namespace game
