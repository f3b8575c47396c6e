// The battle camera's timed move and the modes that aim at fixed points, hold, follow an
// actor without a timed move, or reset the goals.

#include <cmath>

#include "battle_camera_move.h"
#include "calls/boot_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr float kCamPi = 3.14159f;  // the guest's constant, not the exact value
// The three view modes aim at height 60, the centred one at x = 0 and the two offset ones at x =
// 35.
constexpr float kViewY = 60.0f, kViewOffsetX = 35.0f;
constexpr int16_t kViewPitch = 8;
// Limits for the projected target in the follow modes: a y under 100, an x under 100 or an x of
// 221 and more asks for a nudge, so x from 100 to 220 is left alone.
constexpr int32_t kFollowScreenTop = 100, kFollowScreenLeft = 100, kFollowScreenRight = 221;
constexpr float kFollowNudge = 25.0f;

// The fraction is dropped before the value is narrowed to 16 bits, so callers must pass values
// that fit a signed halfword.
int16_t to_halfword(float value) { return static_cast<int16_t>(guest::trunc_w(value)); }

// One frame of a move toward the stored point. The point and the goals are read again on each
// call, so a change to them during a move shows from the next frame on.
int32_t point_move(guest::Rdram rdram, bool first, CamCurve curve) {
  const Vec3f point = btl_cam_point(rdram);
  const CamPoint goal{point.x(), point.y(), point.z()};
  // The capture has to come before the weight, which divides by the total taken here.
  if (first)
    btl_cam_capture_start(rdram);
  const float w = btl_cam_move_weight(rdram, curve);
  btl_cam_blend_look_at(rdram, w, goal);
  btl_cam_blend_boom_length(rdram, w, static_cast<float>(data::btl_cam_goal_boom_length(rdram).get()));
  btl_cam_blend_angles(rdram, w);
  // Counting after the blend puts the first frame at the start values. With a time of 20 the calls
  // see 20, 19 and so on to 0, and the 21st call, at the goal, sets the done flag.
  return btl_cam_count_down(rdram);
}

// The actor a follow mode is about, by the class bits of its id; `other_is_enemy` takes any
// class but the player's and the partner's as an enemy slot. `valid` is false for a class
// the mode does not know.
struct FollowSubject {
  // Separates an unknown class (false) from a known class without an actor (true, with an actor of
  // 0).
  bool valid;
  guest::addr_t actor;
};
FollowSubject follow_subject(guest::Rdram rdram, bool other_is_enemy) {
  const BattleRecord battle = battle_record(rdram);
  const int32_t id = data::btl_cam_target_actor(rdram);
  const int32_t cls = id & 0x700;
  if (cls == 0x000)
    return {true, battle.player_actor()};
  if (cls == 0x100)
    return {true, battle.partner_actor()};
  // With `other_is_enemy` an id such as 0x302 goes on to the slot lookup and gives slot 2; without
  // it the id is refused.
  if (cls != 0x200 && !other_is_enemy)
    return {false, 0};
  // The low byte is the slot. One past the enemy list gives 0, the same as an empty slot, instead
  // of a read beyond the list.
  const int32_t slot = id & 0xFF;
  return {true, slot < BattleRecord::kEnemySlots ? battle.enemy_actors(slot).get() : 0u};
}

// The point a follow mode aims at: the actor's position, the player's raised by half its
// height.
CamPoint follow_target(guest::Rdram rdram, guest::addr_t actor) {
  // The address must not be 0 and must come from the present target id, since the class is taken
  // from that id again below.
  const BattleActor subject(rdram, actor);
  const Vec3f pos = subject.position();
  CamPoint target{pos.x(), pos.y(), pos.z()};
  if ((data::btl_cam_target_actor(rdram) & 0x700) == 0)
    target.y += static_cast<float>(player_record(rdram).collision_height() / 2);
  return target;
}

struct ScreenPoint {
  int32_t x, y;
};
// The guest routine returns its results through guest addresses, so it needs three words in a
// guest frame. They are read back while the frame is still in scope; the third is not used.
ScreenPoint project(guest::Rdram rdram, CamPoint p) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(12);
  call::project_to_screen(rdram, kBattleCamera, p.x, p.y, p.z, out, out + 4, out + 8);
  return {guest::load<int32_t>(rdram, out), guest::load<int32_t>(rdram, out + 4)};
}

// A fifth of the gap a frame, or onto the target once the gap is below the threshold.
float approach(float present, float target, double snap) {
  // Each call closes a fifth of what is left, so from 0 to 100 it gives 20, 36, 48.8. The gap
  // would shrink without ever closing by rule, which is why a small one is jumped.
  const float d = target - present;
  if (std::fabs(static_cast<double>(d)) >= snap)
    return present + d / 5.0f;
  return target;
}

}  // namespace

// Must run once at the start of a move, after any instant placement of the camera, since later
// frames blend from these values and not from the present camera.
void btl_cam_capture_start(guest::Rdram rdram) {
  const CameraRecord camera = battle_camera(rdram);
  data::btl_cam_start_boom_length(rdram) = static_cast<float>(camera.setting(kCamSettingBoomLength).get());
  data::btl_cam_start_boom_pitch(rdram) = static_cast<float>(camera.setting(kCamSettingBoomPitch).get());
  data::btl_cam_start_boom_yaw(rdram) = static_cast<float>(camera.setting(kCamSettingBoomYaw).get());
  // The camera holds this height in 256ths. The division is done on whole numbers, so 4000 becomes
  // 15 and the rest is lost.
  data::btl_cam_start_look_height(rdram) = static_cast<float>(camera.setting(kCamSettingLookHeight).get() / 256);
  btl_cam_start_look_at(rdram).set(camera.follow().x(), camera.follow().y(), camera.follow().z());
  // The time counts down during the move, so its first value is kept apart as the divisor for the
  // weight.
  data::btl_cam_move_total(rdram) = data::btl_cam_move_time(rdram).get();
}

float btl_cam_move_weight(guest::Rdram rdram, CamCurve curve) {
  // A move of 0 frames is taken as one of 1.
  const int16_t total = data::btl_cam_move_total(rdram) != 0 ? data::btl_cam_move_total(rdram).get() : int16_t{1};
  // With a time of 0 this is 0 / 1 = 0, which puts the first frame on the goal.
  const float r = static_cast<float>(data::btl_cam_move_time(rdram).get()) / static_cast<float>(total);
  if (data::btl_cam_linear(rdram) != 0)
    return r;
  // Each sine pass maps 0 to 1 onto itself but bends it toward 1, so the camera starts fast and
  // settles slowly. Halfway through, r = 0.5 gives s1 = 0.707, s2 = 0.896 and s3 = 0.987: the
  // start still weighs 0.104 after two passes and 0.013 after three.
  const float s1 = call::sine_radians(rdram, 0.5f * kCamPi * (1.0f - r));
  const float s2 = call::sine_radians(rdram, 0.5f * kCamPi * s1);
  if (curve == CamCurve::TwoPasses)
    return 1.0f - s2;
  const float s3 = call::sine_radians(rdram, 0.5f * kCamPi * s2);
  return 1.0f - s3;
}

void btl_cam_blend_look_at(guest::Rdram rdram, float w, CamPoint goal) {
  const Vec3f start = btl_cam_start_look_at(rdram);
  battle_camera(rdram).follow().set(btl_cam_blend(w, start.x(), goal.x), btl_cam_blend(w, start.y(), goal.y),
                                    btl_cam_blend(w, start.z(), goal.z));
}

// The goal is a parameter because the framing modes pass one grown by actor sizes, while the point
// modes pass the stored goal.
void btl_cam_blend_boom_length(guest::Rdram rdram, float w, float goal) {
  battle_camera(rdram).setting(kCamSettingBoomLength) =
      to_halfword(btl_cam_blend(w, data::btl_cam_start_boom_length(rdram), goal));
}

void btl_cam_blend_angles(guest::Rdram rdram, float w) {
  const CameraRecord camera = battle_camera(rdram);
  // Scaled to 256ths before the fraction is cut, so 15.5 is kept as 3968. A height of 128 would
  // already be too large for the halfword.
  camera.setting(kCamSettingLookHeight) =
      to_halfword(btl_cam_blend(w, data::btl_cam_start_look_height(rdram),
                                static_cast<float>(data::btl_cam_goal_look_height(rdram).get())) *
                  256.0f);
  // Yaw is blended as a plain number without wrapping, so a move from 350 to 0 passes through 175.
  camera.setting(kCamSettingBoomYaw) = to_halfword(btl_cam_blend(
      w, data::btl_cam_start_boom_yaw(rdram), static_cast<float>(data::btl_cam_goal_boom_yaw(rdram).get())));
  camera.setting(kCamSettingBoomPitch) = to_halfword(btl_cam_blend(
      w, data::btl_cam_start_boom_pitch(rdram), static_cast<float>(data::btl_cam_goal_boom_pitch(rdram).get())));
}

// The time stays at 0 once it is out, so later calls keep the weight at its end value and set the
// flag again while the mode goes on running.
int32_t btl_cam_count_down(guest::Rdram rdram) {
  if (data::btl_cam_move_time(rdram) != 0)
    data::btl_cam_move_time(rdram) -= 1;
  else
    data::btl_cam_move_done(rdram) = 1;
  return kScriptBlocked;
}

// Leaves the camera as it is and reports the move as done on each call, so nothing waits on a move
// that does not exist.
int32_t btl_cam_mode_hold(guest::Rdram rdram, ScriptInstance, bool) {
  data::btl_cam_move_done(rdram) = 1;
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80248DD0, btl_cam_mode_hold)

int32_t btl_cam_mode_point(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  // Sets no goals of its own: the point, boom and angles must be in place before the first call.
  return point_move(rdram, isInitialCall, CamCurve::ThreePasses);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024B5FC, btl_cam_mode_point)

int32_t btl_cam_mode_view_center(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  // The goals must be set before point_move, which reads them in the same call. The boom length is
  // not among them and comes from the preset.
  if (isInitialCall) {
    btl_cam_point(rdram).set(0.0f, kViewY, 0.0f);
    data::btl_cam_goal_boom_yaw(rdram) = 0;
    data::btl_cam_goal_boom_pitch(rdram) = kViewPitch;
    data::btl_cam_goal_look_height(rdram) = 0;
    // With the camera already on the goal, the capture takes start values equal to it and the
    // blend stays still; the time is still counted down before the move is done.
    if (data::btl_cam_instant(rdram) != 0) {
      const CameraRecord camera = battle_camera(rdram);
      camera.follow().set(0.0f, kViewY, 0.0f);
      camera.setting(kCamSettingLookHeight) = 0;
      camera.setting(kCamSettingBoomYaw) = 0;
      camera.setting(kCamSettingBoomPitch) = kViewPitch;
      camera.setting(kCamSettingBoomLength) = data::btl_cam_goal_boom_length(rdram).get();
    }
  }
  return point_move(rdram, isInitialCall, CamCurve::TwoPasses);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024B9A0, btl_cam_mode_view_center)

int32_t btl_cam_mode_view_offset(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  // The look height and boom length goals are not touched here and keep what was set before.
  if (isInitialCall) {
    data::btl_cam_goal_boom_pitch(rdram) = kViewPitch;
    data::btl_cam_goal_boom_yaw(rdram) = 0;
    btl_cam_point(rdram).set(kViewOffsetX, kViewY, 0.0f);
  }
  return point_move(rdram, isInitialCall, CamCurve::ThreePasses);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024BDA4, btl_cam_mode_view_offset)

int32_t btl_cam_mode_view_offset_high(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  if (isInitialCall) {
    // The present height is kept if it is above 60: 75 stays 75, while 40 becomes 60. It is read
    // once, so the goal does not drift with the move.
    const float y = battle_camera(rdram).follow().y();
    btl_cam_point(rdram).set(kViewOffsetX, y < kViewY ? kViewY : y, 0.0f);
    data::btl_cam_goal_boom_pitch(rdram) = kViewPitch;
    data::btl_cam_goal_boom_yaw(rdram) = 0;
  }
  return point_move(rdram, isInitialCall, CamCurve::ThreePasses);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024C180, btl_cam_mode_view_offset_high)

int32_t btl_cam_mode_point_alt(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  // An instant move takes the present look-at as its point, so only the boom and the angles
  // travel.
  if (isInitialCall && data::btl_cam_instant(rdram) != 0) {
    const CamPoint look = btl_cam_look_at(rdram);
    btl_cam_point(rdram).set(look.x, look.y, look.z);
  }
  return point_move(rdram, isInitialCall, CamCurve::ThreePasses);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024C570, btl_cam_mode_point_alt)

int32_t btl_cam_mode_follow_height(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  // A view on the stored point, so the values set below are the ones read through it later.
  const Vec3f point = btl_cam_point(rdram);
  if (isInitialCall) {
    const CamPoint look = btl_cam_look_at(rdram);
    point.set(look.x, look.y, look.z);
  }
  const FollowSubject subject = follow_subject(rdram, false);
  if (subject.valid && subject.actor == 0)
    return kScriptBlocked;
  // Only the height follows the actor; x and z stay where the camera looked at the first call. An
  // unknown class gives 0, which the floor below then lifts if needed.
  CamPoint target{point.x(), subject.valid ? follow_target(rdram, subject.actor).y : 0.0f, point.z()};
  const ScreenPoint screen = project(rdram, target);
  if (screen.y < kFollowScreenTop)
    target.y += kFollowNudge;
  // The height at the first call is the floor.
  if (target.y < point.y())
    target.y = point.y();
  const Vec3f look = battle_camera(rdram).follow();
  look.y() = approach(look.y(), target.y, data::btl_cam_follow_height_snap(rdram));
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024C944, btl_cam_mode_follow_height)

int32_t btl_cam_mode_follow(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  const FollowSubject subject = follow_subject(rdram, true);
  // With `other_is_enemy` set, each class counts as valid, so an actor of 0 is the one case to
  // stop for.
  if (subject.actor == 0)
    return kScriptBlocked;
  const Vec3f point = btl_cam_point(rdram);
  if (isInitialCall) {
    const CamPoint look = btl_cam_look_at(rdram);
    point.set(look.x, look.y, look.z);
  }
  CamPoint target = follow_target(rdram, subject.actor);
  const ScreenPoint screen = project(rdram, target);
  if (screen.y < kFollowScreenTop)
    target.y += kFollowNudge;
  if (target.y < point.y())
    target.y = point.y();
  if (screen.x < kFollowScreenLeft)
    target.x -= kFollowNudge;
  // The x of the first look is a left limit, applied after the left nudge: with a limit of 0, a
  // target at -10 nudged to -35 ends at 0. The right nudge comes later and is not limited.
  if (target.x < point.x())
    target.x = point.x();
  if (screen.x >= kFollowScreenRight)
    target.x += kFollowNudge;
  const Vec3f look = battle_camera(rdram).follow();
  // Each axis has its own snap distance, so one can land while the others still ease.
  look.x() = approach(look.x(), target.x, data::btl_cam_follow_snap(rdram, 0));
  look.y() = approach(look.y(), target.y, data::btl_cam_follow_snap(rdram, 1));
  look.z() = approach(look.z(), target.z, data::btl_cam_follow_snap(rdram, 2));
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024CB68, btl_cam_mode_follow)

int32_t btl_cam_mode_reset(guest::Rdram rdram, ScriptInstance, bool) {
  // The camera's yaw and look height change at once, but for pitch only the goal is set. Clearing
  // the lock lets presets in again, and the mode finishes in one call instead of staying blocked.
  data::btl_cam_goal_boom_pitch(rdram) = kViewPitch;
  data::btl_cam_goal_look_height(rdram) = 0;
  data::btl_cam_goal_boom_yaw(rdram) = 0;
  const CameraRecord camera = battle_camera(rdram);
  camera.setting(kCamSettingBoomYaw) = 0;
  camera.setting(kCamSettingLookHeight) = 0;
  data::btl_cam_locked(rdram) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8024CE9C, btl_cam_mode_reset)

}  // namespace game
