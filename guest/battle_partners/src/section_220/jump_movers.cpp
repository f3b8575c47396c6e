/*
 * Moves a partner through a jump and works out how long the jump should last. The goal mover runs
 * either a shaped arc or a short drop, each with a set-up that leads straight into its first step;
 * the other mover is a plain fall under gravity to the floor. All state sits in the actor's motion
 * record, and its fields change meaning: in the arc, vertical velocity is an angle in radians and
 * gravity its increment. The arc's last two heights stay behind in the goal copy, and the drop
 * reads them, so it must come after an arc.
 */
#include "battle_partners/jump_movers.h"

#include <cmath>

#include "battle_actors/action_command.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"

namespace game {

namespace partner1_jumps {

using namespace partner_overlay;

inline constexpr int32_t kPartnerId = 0x100;
inline constexpr int32_t kArcPart = 1, kFallPart = 0;
inline constexpr int32_t kSetUp = 0, kFlight = 1, kDropSetUp = 2, kDrop = 3;
// Kind 1 is the drop and the rest are arcs. Kinds below 3 use the low bias and shaping values and
// the others the high ones, while 2 and 4 also scale the height.
inline constexpr int32_t kDropMode = 1, kMode2 = 2, kHighModes = 3, kMode4 = 4;
inline constexpr float kHalfTurnRadians = 3.14159f, kQuarterTurnRadians = 1.570795f;
inline constexpr float kLandingIncrement = 1.8f;
inline constexpr float kFloorY = 10.0f;
inline constexpr int32_t kLandingDust = 2;
inline constexpr int32_t kLandingSound = 0x148;
inline constexpr int32_t kLongestJump = 20, kShortestWithCommands = 10, kShortestWithout = 15;

void anim(guest::Rdram rdram, int32_t part, int32_t id) { call::change_actor_part_anim(rdram, kPartnerId, part, id); }

float sine_of_degrees(guest::Rdram rdram, float degrees) {
  return call::sine_radians(rdram, degrees_to_radians(degrees));
}

// The arc angle's increment shaped by the sine of the phase: increment × (1 + k × sine).
float shaped(float angle, float increment, double k, float sine) {
  // With increment 0.1 and k = 0.5, a sine of 1 advances the angle by 0.15 and a sine of -1 by
  // 0.05. The sum is done in double and rounded to float once.
  return static_cast<float>(static_cast<double>(angle) + static_cast<double>(increment) * (1.0 + k * sine));
}

// Sets up the arc; false when the move has no frames (the partner stays where it is).
bool set_up_arc(guest::Rdram rdram, BattleActor partner) {
  // The motion's own position follows the straight line from start to goal. The partner's position
  // is that point plus the arc's height.
  const ActorMotion m = partner.motion();
  const Vec3f at = partner.position();
  m.position().set(at.x(), at.y(), at.z());
  const float x = m.position().x(), y = m.position().y(), z = m.position().z();
  m.heading() = call::angle_to_point(rdram, x, z, m.goal().x(), m.goal().z());
  m.distance() = call::planar_distance(rdram, x, z, m.goal().x(), m.goal().z());
  const float distance = m.distance();
  // The script supplies either a time or a pace and the other is derived. Distance 100 in 20
  // frames gives pace 5; at pace 6 with no time it gives 16 frames.
  if (m.move_time() == 0) {
    const float frames = distance / m.pace();
    // A zero pace makes the quotient infinite or not a number, and casting that or anything beyond
    // 16 bits is undefined. Such cases become zero frames.
    m.move_time() = std::isfinite(frames) && std::fabs(frames) < 32768.0f ? static_cast<int16_t>(frames) : 0;
  } else {
    m.pace() = distance / static_cast<float>(m.move_time());
  }
  // The distance lost to whole frames is spread over the pace below: 100 - 16 × 6 leaves 4, so
  // pace 6 becomes 6.25.
  const float rem = distance - static_cast<float>(m.move_time()) * m.pace();
  const int32_t time = m.move_time();
  // This must come before the divisions by the frame count.
  if (time == 0)
    return false;
  const float frames = static_cast<float>(time);
  m.line_velocity().set((m.goal().x() - x) / frames, (m.goal().y() - y) / frames, (m.goal().z() - z) / frames);
  // Half a turn is shared among the frames, so the sine of the angle rises from 0 to 1 and returns
  // to 0 over the flight.
  m.gravity() = kHalfTurnRadians / frames;
  m.vertical_velocity() = 0.0f;
  m.pace() = m.pace() + rem / frames;
  m.arc_angle() = 90.0f;
  // Whole-number division: 20 frames give 18 degrees each, 50 give 7 and not 7.2.
  m.arc_angle_step() = static_cast<float>(360 / time);
  const int32_t mode = m.jump_kind();
  // Longer jumps go higher: a distance of 140 gives 20 plus the bias.
  double height = static_cast<double>((distance - 20.0f) / 6.0f) +
                  (mode < kHighModes ? data::partner1_arc_bias_low(rdram) : data::partner1_arc_bias_high(rdram));
  if (mode == kMode2)
    height *= data::partner1_arc_factor_mode2(rdram);
  float arc_height = static_cast<float>(height);
  if (mode == kMode4)
    arc_height *= 1.25f;
  // The command value holds the arc's height for the flight.
  m.command_value() = arc_height;
  m.goal_copy().x() = 0.0f;
  m.goal_copy().y() = 0.0f;
  const double k =
      mode < kHighModes ? data::partner1_setup_shaping_low(rdram) : data::partner1_setup_shaping_high(rdram);
  // The angle was just zeroed and the sine of 90 degrees is 1, so the flight opens at the
  // increment times 1 + k, already off the ground.
  m.vertical_velocity() = shaped(m.vertical_velocity(), m.gravity(), k, sine_of_degrees(rdram, 90.0f));
  anim(rdram, kArcPart, m.rise_anim());
  return true;
}

int32_t fly(guest::Rdram rdram, BattleActor partner) {
  const ActorMotion m = partner.motion();
  // Past a quarter turn the sine decreases, so the partner is coming down. The animation is
  // requested again on each later pass.
  if (m.vertical_velocity() > kQuarterTurnRadians)
    anim(rdram, kArcPart, m.fall_anim());
  const Vec3f at = partner.position();
  // The position view writes through to the actor, so the old values are copied out before they
  // are overwritten.
  const float old_x = at.x(), old_y = at.y();
  m.position().set(m.position().x() + m.line_velocity().x(), m.position().y() + m.line_velocity().y(),
                   m.position().z() + m.line_velocity().z());
  m.goal_copy().x() = old_y;
  at.x() = m.position().x();
  // Line height plus arc: at line height 10 and arc height 20, the quarter turn puts the partner
  // at 30.
  at.y() = m.position().y() + m.command_value() * call::sine_radians(rdram, m.vertical_velocity());
  at.z() = m.position().z();
  // In the last frames a sine below zero could put the partner under the goal, so its height is
  // held there.
  if (m.goal().y() > at.y() && m.move_time() <= 2)
    at.y() = m.goal().y();
  // The partner tilts along the step it has just made, from the old point to the new one.
  partner.rotation().z() = -call::angle_to_point(rdram, old_x, -old_y, at.x(), -at.y());
  m.goal_copy().y() = at.y();
  const double l =
      m.jump_kind() < kHighModes ? data::partner1_flight_shaping_low(rdram) : data::partner1_flight_shaping_high(rdram);
  // The phase starts at 90 degrees and goes about once round. With a positive k the angle runs
  // fast near take-off and landing and slow around the top.
  m.vertical_velocity() = shaped(m.vertical_velocity(), m.gravity(), l, sine_of_degrees(rdram, m.arc_angle()));
  m.arc_angle() = call::wrap_angle_360(rdram, m.arc_angle() + m.arc_angle_step());
  m.move_time() = static_cast<int16_t>(m.move_time() - 1);
  if (m.move_time() != 0)
    return kScriptBlocked;
  // Only the height is snapped to the goal. The goal copy still has the heights from before the
  // snap, so the speed left for a following fall is the last real step: 30 down to 24 gives -6.
  at.y() = m.goal().y();
  m.gravity() = kLandingIncrement;
  m.vertical_velocity() = -(m.goal_copy().x() - m.goal_copy().y());
  anim(rdram, kArcPart, m.land_anim());
  return kScriptDone;
}

// False when action commands are off: then there is no drop.
bool set_up_drop(guest::Rdram rdram, BattleActor partner) {
  if (battle_record(rdram).action_command_mode() == 0)
    return false;
  const ActorMotion m = partner.motion();
  // One frame makes the angle step 360, so the phase stays at 90 degrees and the sine at 1.
  m.move_time() = 1;
  m.gravity() = kLandingIncrement;
  m.arc_angle() = 90.0f;
  // Both heights were left by the arc's final step.
  const float fall = m.goal_copy().x() - m.goal_copy().y();
  m.vertical_velocity() = -fall;
  m.command_value() =
      static_cast<float>(static_cast<double>(std::fabs(fall)) / data::partner1_drop_height_divisor(rdram));
  m.arc_angle_step() = static_cast<float>(360 / m.move_time());
  const Vec3f at = partner.position();
  m.position().set(at.x(), at.y(), at.z());
  return true;
}

int32_t drop(guest::Rdram rdram, BattleActor partner) {
  const ActorMotion m = partner.motion();
  const float s = sine_of_degrees(rdram, m.arc_angle());
  // The fall is applied in full to the height, and divided once more for the sideways shift.
  m.position().x() =
      static_cast<float>(static_cast<double>(m.position().x()) +
                         static_cast<double>(m.command_value() * s) / data::partner1_drop_sideways_divisor(rdram));
  m.position().y() = m.position().y() - m.command_value() * s;
  m.arc_angle() = call::wrap_angle_360(rdram, m.arc_angle() + m.arc_angle_step());
  partner.position().set(m.position().x(), m.position().y(), m.position().z());
  // Success is tested before the frame is counted, so it decides the result even on the last
  // frame. The move above has been made either way.
  if ((battle_record(rdram).flags1() & kBattleActionCommandSucceeded) != 0)
    return kScriptDoneGoOn;
  m.move_time() = static_cast<int16_t>(m.move_time() - 1);
  return m.move_time() == 0 ? kScriptDone : kScriptBlocked;
}

}  // namespace partner1_jumps

int32_t battle_partner1_JumpTimeFromDistance(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner1_jumps;
  const BattleActor p = partner(rdram);
  const Vec3f at = p.position(), goal = p.motion().goal();
  const float d = call::spatial_distance(rdram, at.x(), at.y(), at.z(), goal.x(), goal.y(), goal.z());
  // A distance too large for a frame count (or none at all) gives the longest jump.
  const float frames = d * 15.0f / 100.0f;
  // Fifteen frames per 100 units: 80 units give 12, raised to 15 when action commands are off, and
  // 140 units give 21, cut to 20. Comparing before the cast keeps the conversion in range.
  int32_t t = frames < static_cast<float>(kLongestJump + 1) ? static_cast<int32_t>(frames) : kLongestJump;
  const int32_t shortest = battle_record(rdram).action_command_mode() != 0 ? kShortestWithCommands : kShortestWithout;
  if (t < shortest)
    t = shortest;
  script.localWords(0) = t;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80238000, battle_partner1_JumpTimeFromDistance)

int32_t battle_partner1_JumpToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner1_jumps;
  const BattleActor p = partner(rdram);
  const ActorMotion m = p.motion();
  if (isInitialCall) {
    ScriptArgs args(script);
    // Arguments are read on the first call only. A time of 0 lets the arc derive one from the
    // pace, and the drop replaces it with 1.
    m.move_time() = static_cast<int16_t>(args.next_int());
    m.jump_kind() = static_cast<int16_t>(args.next_int());
    set_state(script, m.jump_kind() == kDropMode ? kDropSetUp : kSetUp);
    script.scratch(1) = 0;
  }
  switch (state(script)) {
    case kSetUp:
      // With no frames to fly the script goes on at once and the partner has not moved.
      if (!set_up_arc(rdram, p))
        return kScriptDoneGoOn;
      // Falling through makes the first step in the same pass, so no frame is lost to the set-up.
      set_state(script, kFlight);
      [[fallthrough]];
    case kFlight:
      return fly(rdram, p);
    case kDropSetUp:
      if (!set_up_drop(rdram, p))
        return kScriptDoneGoOn;
      set_state(script, kDrop);
      [[fallthrough]];
    case kDrop:
      return drop(rdram, p);
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x8023817C, battle_partner1_JumpToGoal)

int32_t battle_partner1_JumpArcStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace partner1_jumps;
  const BattleActor p = partner(rdram);
  const ActorMotion m = p.motion();
  begin(script, isInitialCall);
  // The start is copied once. Speed, gravity, pace and heading are not set here and must already
  // be in the motion.
  if (state(script) == 0) {
    const Vec3f at = p.position();
    m.position().set(at.x(), at.y(), at.z());
    set_state(script, 1);
  }
  // A speed of exactly zero changes no animation.
  if (m.vertical_velocity() > 0.0f)
    anim(rdram, kFallPart, m.rise_anim());
  if (m.vertical_velocity() < 0.0f)
    anim(rdram, kFallPart, m.fall_anim());
  // The height moves before gravity acts: speed 5 with gravity 1.8 gives steps of 5, 3.2, 1.4,
  // then -0.4.
  m.position().y() = m.position().y() + m.vertical_velocity();
  m.vertical_velocity() = m.vertical_velocity() - m.gravity();
  call::offset_xz_by_heading(rdram, m.position().address(), m.pace(), m.heading());
  const Vec3f at = p.position();
  at.y() = m.position().y();
  at.z() = m.position().z();
  at.x() = m.position().x();
  // A height of exactly 10 still counts as airborne. Once below, the partner is lifted back to 10,
  // and dust and sound come once because the step ends here.
  if (at.y() >= kFloorY)
    return kScriptBlocked;
  at.y() = kFloorY;
  call::emit_step_dust(rdram, kLandingDust, at.x(), at.y(), at.z(), p.yaw());
  call::sound_start(rdram, kLandingSound);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattlePartner1Section, 0x80238A20, battle_partner1_JumpArcStep)

}  // namespace game
