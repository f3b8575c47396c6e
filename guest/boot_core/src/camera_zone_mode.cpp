// Update mode 3, the zone-driven mode: the camera frames the focus point from the
// settings of the collision zone below it, blending from the previous framing to the
// new one along an eased curve whenever the settings change.

#include <cmath>

#include "boot_core/camera.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "camera_geometry.h"
#include "recomp/main_section.h"

namespace game {

using guest::addr_t;

namespace {

// Turns the focus point into an eye and a look-at point, once per update. The followed height is
// eased first, then the settings are looked up, and a change snapshots the placement on show as
// the start of a blend. update_camera_from_controller refills the previous and current placements,
// and the blend weight mixes them into one shared placement, from which the eye is set. The state
// lives in the camera record, apart from that shared placement and the tuning values in game data.
// The steps depend on this order, since each reads what the one before it stored.
bool same_point(Vec3f a, Vec3f b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }

void copy_placement(CameraPlacement to, CameraPlacement from) {
  for (int32_t k = 0; k < 7; ++k)
    to.word(k) = from.word(k);
}

// The reset request itself stays set here, because the look-up and the controller call still have
// to see it in the same update.
void reset_mode_state(guest::Rdram rdram, CameraRecord c) {
  c.previous_settings() = 0;
  c.current_settings() = 0;
  c.blend_progress() = 0.0f;
  c.follow_goal_height() = 0.0f;
  c.followed_height() = c.focus().y();
  c.mode_state(0) = 0.0f;
  c.mode_state(1) = 0.0f;
  c.last_focus().set(0.0f, 0.0f, 0.0f);
  c.use_previous_fixed_position() = 0;
  c.use_current_fixed_position() = 0;
  c.ease_start() = 0.0f;
  data::zone_pitch_offset(rdram) = 0.0f;
  data::zone_yaw_offset(rdram) = 0.0f;
  // A weight of 1 means no blend is running, so a change right after the reset records the cleared
  // settings as the previous ones instead of marking them untracked.
  c.blend_weight() = 1.0f;
  c.follow_progress() = 1.0f;
  c.blend_speed() = 1.0f;
}

// The followed height trails the focus point's height; a falling focus point is
// followed at once.
void follow_height(guest::Rdram rdram, CameraRecord c) {
  const float y = c.focus().y();
  const uint16_t control = c.mode_control();
  // While held, the goal keeps its old value and the progress restarts every frame, so the height
  // still creeps toward the old goal.
  if ((control & kCameraHoldVerticalFollow) != 0) {
    c.follow_progress() = 0.0f;
  } else if (c.follow_goal_height() != y) {
    c.follow_goal_height() = y;
    c.follow_progress() = 0.0f;
  }
  // Only the held case can get here with a goal above y, as the branch above has just made the two
  // equal. It lets a drop through the hold.
  if (c.follow_goal_height() > y && c.followed_height() >= y) {
    c.follow_goal_height() = y;
    c.follow_progress() = 1.0f;
  }
  const double progress = c.follow_progress();
  // Closes 1 / follow_rate of the gap between the progress and the game data's rate. With a rate
  // of 1 and a follow_rate of 4, progress goes 0, 0.25, 0.4375.
  float next =
      static_cast<float>((data::zone_follow_rate(rdram) - progress) / static_cast<double>(c.follow_rate()) + progress);
  if (next > 1.0f)
    next = 1.0f;
  if ((control & kCameraFastVerticalFollow) != 0) {
    next = static_cast<float>(static_cast<double>(next) + data::zone_fast_follow_step(rdram));
    if (next >= 1.0f)
      next = 1.0f;
  }
  c.follow_progress() = next;
  // The progress is the share of the remaining height gap covered this frame: from 100 toward 200
  // at 0.25 gives 125. Under the hold flag the progress still advances but the height stays.
  if ((control & kCameraHoldHeights) == 0)
    c.followed_height() = (c.follow_goal_height() - c.followed_height()) * next + c.followed_height();
}

// Two settings frame alike when they would place the camera the same way.
bool settings_alike(guest::Rdram rdram, addr_t first, addr_t second) {
  // Zero stands for no zone and matches nothing, so entering or leaving a zone counts as a change.
  if (first == 0 || second == 0)
    return false;
  const CameraZoneSettings n(rdram, first), o(rdram, second);
  if (n.type() != o.type() || n.constraint() != o.constraint() || n.distance() != o.distance() ||
      n.pitch() != o.pitch() || n.view_pitch() != o.view_pitch())
    return false;
  const Vec3f na = n.point_a(), nb = n.point_b(), oa = o.point_a(), ob = o.point_b();
  const bool same_ground_a = na.x() == oa.x() && na.z() == oa.z();
  const bool same_ground_b = nb.x() == ob.x() && nb.z() == ob.z();
  if (n.type() == 0 || (n.type() == 1 && n.constraint() == 1))
    return same_ground_a && same_ground_b;
  // Without its flag, type 1 takes the point itself as target and uses only A for the direction,
  // so B may differ.
  if (n.type() == 1)
    return n.constraint() == 0 && same_ground_a;
  // Heights matter for the other types: types 2 and 5 keep the ground point M in the two y fields,
  // and type 4 aims at B's own height.
  return same_ground_a && same_ground_b && na.y() == oa.y() && nb.y() == ob.y();
}

// A change starts a blend from the placement shown so far; a change during a running
// blend leaves the previous settings untracked.
void start_change(guest::Rdram rdram, CameraRecord c, addr_t settings) {
  // Must run before the weight and the current settings are overwritten below. An interrupted
  // blend matches no single record, so the controller then carries its target at a constant offset
  // from the current one.
  c.previous_settings() = c.blend_weight() == 1.0f ? c.current_settings() : kSettingsUntracked;
  copy_placement(c.previous_placement(), zone_blended_placement(rdram));
  c.current_settings() = static_cast<int32_t>(settings);
  c.blend_weight() = 0.0f;
  c.blend_progress() = 0.0f;
  c.force_settings_change() = 0;
  c.blend_speed() = c.next_blend_speed();
  c.use_previous_fixed_position() = c.use_current_fixed_position();
  c.use_current_fixed_position() = c.use_own_settings();
  // Current moves to previous before the next position replaces it; swapped, both sides of the
  // blend would share one point.
  c.previous_fixed_position().set(c.current_fixed_position());
  c.current_fixed_position().set(c.next_fixed_position());
}

// True when the settings changed this frame.
bool look_up_settings(guest::Rdram rdram, CameraRecord c) {
  const Vec3f f = c.focus();
  // A focus point that has not moved skips the zone ray cast, unless a change is forced or a reset
  // is pending.
  if (c.force_settings_change() == 0 && same_point(c.last_focus(), f) && c.second_reset_request() == 0)
    return false;
  // The ray points straight down and starts 10 above the focus point, so a zone level with the
  // point or slightly above it is still found.
  const addr_t candidate = c.use_own_settings() != 0
                               ? c.own_settings().address()
                               : call::get_camera_zone_settings(rdram, f.x(), f.y() + 10.0f, f.z());
  const addr_t old = static_cast<addr_t>(c.current_settings());
  if (c.force_settings_change() == 0 && (candidate == old || settings_alike(rdram, candidate, old)))
    return false;
  start_change(rdram, c, candidate);
  return true;
}

// An angle difference taken the short way round.
float angle_gap(float a, float b) {
  // 350 and 10 differ by 340, which becomes 20. The inputs must lie within one turn of each other.
  const float d = std::fabs(a - b);
  return d > 180.0f ? 360.0f - d : d;
}

// The blend's pace: 1 / m of the blend speed a frame, m (20..90) growing with how far
// the two framings differ.
void step_blend_progress(guest::Rdram rdram, CameraRecord c) {
  const CameraPlacement p = c.previous_placement(), q = c.current_placement();
  // The blend is linear, so the stored previous yaw is shifted by a full turn to go the short way:
  // 350 toward 10 becomes -10 toward 10.
  if (p.yaw() - q.yaw() > 180.0f)
    p.yaw() = p.yaw() - 360.0f;
  if (p.yaw() - q.yaw() < -180.0f)
    p.yaw() = p.yaw() + 360.0f;
  const Vec3f a = p.target(), b = q.target();
  float target_gap = 0.0f;
  if (!same_point(a, b)) {
    const float dx = a.x() - b.x(), dy = a.y() - b.y(), dz = a.z() - b.z();
    target_gap = static_cast<float>(static_cast<double>(call::square_root_f(rdram, (dx * dx + dy * dy) + dz * dz)) *
                                    data::zone_target_blend_scale(rdram));
  }
  const float gaps[] = {angle_gap(p.pitch(), q.pitch()), angle_gap(p.view_pitch(), q.view_pitch()),
                        std::fabs(p.distance() - q.distance()), target_gap};
  // The widest gap sets the pace, with degrees and distance units compared directly.
  float m = angle_gap(p.yaw(), q.yaw());
  for (const float gap : gaps) {
    if (gap > m)
      m = gap;
  }
  // The lower bound also keeps the division below away from zero when the framings match. At speed
  // 1, m = 20 takes about 20 frames and m = 90 about 90.
  if (m < 20.0f)
    m = 20.0f;
  if (m > 90.0f)
    m = 90.0f;
  float progress = c.blend_progress() + (1.0f / m) * c.blend_speed();
  if (progress > 1.0f)
    progress = 1.0f;
  c.blend_progress() = progress;
}

// The blend weight along a cosine whose start the ease start moves:
// t = 2 K5 (c1 - c2) / (1 + c1), formed as the guest forms it.
void ease_blend_weight(guest::Rdram rdram, CameraRecord c) {
  if (static_cast<double>(c.blend_weight()) < 1.0) {
    const double e = c.ease_start(), k4 = data::zone_ease_angle_scale(rdram);
    const float a = static_cast<float>(e * k4);
    const float c1 = call::cosine_radians(rdram, a);
    // Runs from a at progress 0 to the full k4 at progress 1, whatever the ease start. With an
    // ease start of 0, c1, c3 and q are all 1 and the weight reduces to (1 - c2) times the scale.
    const float b = static_cast<float>(static_cast<double>(c.blend_progress()) * k4 * (1.0 - e) + a);
    const float c2 = call::cosine_radians(rdram, b);
    const float c3 = call::cosine_radians(rdram, a);
    const float q = 2.0f / (c1 + 1.0f);
    const float g = static_cast<float>((0.5 * (1.0 - static_cast<double>(c3)) + c2) * q);
    c.blend_weight() = static_cast<float>(static_cast<double>(2.0f - (g + 1.0f)) * data::zone_ease_scale(rdram));
  }
  // start_change tests for exactly 1, hence the clamp. Clearing the progress also discards what
  // step_blend_progress adds while no blend runs.
  if (c.blend_weight() >= 1.0f) {
    c.blend_weight() = 1.0f;
    c.blend_progress() = 0.0f;
  }
}

// Weight 0 gives the previous placement and 1 the current one. The yaw must already be unwrapped
// by step_blend_progress. The distance is scaled only after mixing.
void blend_placements(guest::Rdram rdram, CameraRecord c) {
  const float t = c.blend_weight();
  const CameraPlacement blended = zone_blended_placement(rdram), p = c.previous_placement(), q = c.current_placement();
  for (int32_t k = 0; k < 7; ++k)
    blended.word(k) = (1.0f - t) * p.word(k) + t * q.word(k);
  const float percent = static_cast<float>(c.setting(7));
  blended.distance() =
      static_cast<float>(static_cast<double>(blended.distance() * percent) * data::zone_distance_percent_scale(rdram));
}

// The eye at the blended angles and distance from the target, and the look-at point:
// the target turned about the eye by the view pitch in the vertical plane of the yaw.
void place_from_blend(guest::Rdram rdram, CameraRecord c) {
  const CameraPlacement blended = zone_blended_placement(rdram);
  const Vec3f t = blended.target(), eye = c.eye(), at = c.look_at();
  const bool heights = (c.mode_control() & kCameraHoldHeights) == 0;
  const float yaw = blended.yaw() + data::zone_yaw_offset(rdram);
  const float pitch = data::zone_pitch_offset(rdram) + blended.pitch();
  const float d = blended.distance();
  if (heights)
    eye.y() = call::sine_degrees(rdram, pitch) * d + t.y();
  // Yaw 0 and pitch 0 put the eye at distance d along +z from the target; pitch 90 puts it
  // straight above.
  eye.x() = t.x() - call::sine_degrees(rdram, yaw) * d * call::cosine_degrees(rdram, pitch);
  eye.z() = t.z() + call::cosine_degrees(rdram, yaw) * d * call::cosine_degrees(rdram, pitch);

  const float v = -blended.view_pitch();
  const float h =
      (eye.x() == t.x() && eye.z() == t.z()) ? 0.0f : call::planar_distance(rdram, eye.x(), eye.z(), t.x(), t.z());
  // Reads the eye height just stored or, when heights are held, the one kept from before. With a
  // view pitch of 0 the turn changes nothing and the look-at point is the target.
  const float dy = t.y() - eye.y();
  if (heights)
    at.y() = call::sine_degrees(rdram, v) * h + dy * call::cosine_degrees(rdram, v) + eye.y();
  const float forward = call::cosine_degrees(rdram, v) * h - call::sine_degrees(rdram, v) * dy;
  at.x() = eye.x() + forward * call::sine_degrees(rdram, yaw);
  at.z() = eye.z() - forward * call::cosine_degrees(rdram, yaw);

  c.yaw() = yaw;
  c.mode_yaw() = yaw;
  c.distance() = d;
  c.negated_yaw() = -blended.yaw();
  c.follow().set(at);
  c.height() = 0.0f;
  c.pitch() = -blended.pitch() - blended.view_pitch();
}

}  // namespace

void update_camera_mode_controller(guest::Rdram rdram, CameraRecord c) {
  if (c.second_reset_request() != 0)
    reset_mode_state(rdram, c);
  follow_height(rdram, c);
  const bool changed = look_up_settings(rdram, c);

  const Vec3f f = c.focus();
  float px = f.x(), py = c.followed_height(), pz = f.z();
  // Each side of the blend has its own point, so a fixed position can blend into the moving focus
  // point or back.
  if (c.use_previous_fixed_position() != 0) {
    const Vec3f p = c.previous_fixed_position();
    px = p.x(), py = p.y(), pz = p.z();
  }
  float qx = f.x(), qy = c.followed_height(), qz = f.z();
  if (c.use_current_fixed_position() != 0) {
    const Vec3f q = c.current_fixed_position();
    qx = q.x(), qy = q.y(), qz = q.z();
    // Keeps the followed height at the fixed point, so following resumes from there once the fixed
    // position is dropped.
    c.followed_height() = q.y();
  }
  // The settings and the weight go by address because the call may rewrite them: it can mark the
  // previous settings untracked, or set the weight to 1 to cut straight to the new framing.
  call::update_camera_from_controller(rdram, c, c.previous_placement(), c.previous_settings().address(),
                                      c.current_placement(), c.current_settings().address(), px, py, pz, qx, qy, qz,
                                      c.second_reset_request(), c.blend_weight().address(), changed ? 1 : 0);
  // After a reset there is nothing to blend from, so both sides are made equal and the request is
  // finally cleared.
  if (c.second_reset_request() != 0) {
    copy_placement(c.previous_placement(), c.current_placement());
    c.second_reset_request() = 0;
    c.blend_weight() = 1.0f;
  }

  // Needs both placements filled in by the call above, and must precede the easing, which turns
  // the progress into the weight.
  step_blend_progress(rdram, c);
  ease_blend_weight(rdram, c);
  c.last_focus().set(f);
  blend_placements(rdram, c);
  call::camera_controller_noop(rdram, c);
  place_from_blend(rdram, c);
}
GUEST_FUNCTION(guest::kMainSection, 0x80031494, update_camera_mode_controller)

}  // namespace game
