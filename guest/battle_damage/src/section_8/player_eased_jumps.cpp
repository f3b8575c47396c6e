/*
 * Moves the player along eased jumps for three script natives, one frame per call. Each native is
 * a small state machine: the first call takes a time and a kind, the kind picks the starting
 * state, and set-up states run on into their first frame within the same call. The arc is a
 * straight base line with a height added by a sine shape, whose phase speeds up and slows down
 * with an easing angle. The working values stay in the actor's motion record between calls, and
 * some kinds rely on what an earlier jump left there.
 */
#include "battle_damage/player_eased_jumps.h"

#include <cmath>

#include "player_move_steps.h"

namespace game {

namespace player_eased {

using namespace player_moves;
using K = PlayerEasedArcConstant;

// Built from one rounded pi, so the half and the quarter are exact fractions of it.
inline constexpr float kPi = 3.14159f, kHalfPi = 1.570795f, kQuarterPi = 0.7853975f;
inline constexpr float kHandOffGravity = 1.8f;
inline constexpr float kLowHeight = 45.0f, kHighHeight = 56.25f;
inline constexpr float kFlipStep = 66.0f, kTwirlStep = 133.0f;
inline constexpr int16_t kFlipPivotY = 14, kFlipFrames = 7, kTwirlLeaves = 4;
inline constexpr int32_t kLandedAnim = 0x1000C;
inline constexpr int32_t kSoundTwirl = 0x147;
inline constexpr uint32_t kCommandSucceeded = 0x2000;  // `BattleRecord` flags
inline constexpr int32_t kArcTimeForClamp = 3;

double k(guest::Rdram rdram, K which) { return data::player_eased_arc_constants(rdram, static_cast<int32_t>(which)); }

// The record words as these jumps use them.
struct Arc {
  // These names share storage with ordinary motion fields. Base step and phase are gravity and
  // vertical velocity, so writing those for a fall destroys the arc's state.
  ActorMotion m;
  guest::Field<float> y_before() const { return m.goal_copy().x(); }  // the actor's y as the frame began
  guest::Field<float> y_after() const { return m.goal_copy().y(); }   // and as it ended
  guest::Field<float> angle() const { return m.arc_angle(); }
  guest::Field<float> angle_step() const { return m.arc_angle_step(); }
  guest::Field<float> base_step() const { return m.gravity(); }
  guest::Field<float> phase() const { return m.vertical_velocity(); }
  guest::Field<float> height() const { return m.command_value(); }
};

bool command_succeeded(guest::Rdram rdram) { return (battle_record(rdram).flags1() & kCommandSucceeded) != 0; }

// The arc set-up: the goal set-up with the remainder correction, the base line, the easing
// angle. False (nothing changed past the goal set-up) when the time comes out 0.
bool arc_setup(guest::Rdram rdram, BattleActor actor) {
  const ActorMotion m = actor.motion();
  const Arc arc{m};
  // The time is tested only after this call, which may set it; a time of 0 must stop here, because
  // the divisions below would fail.
  const bool computed = goal_setup(rdram, actor);
  if (m.move_time() == 0)
    return false;
  correct_speed(m, computed);
  const float t = static_cast<float>(m.move_time());
  m.line_velocity().set((m.goal().x() - m.position().x()) / t, (m.goal().y() - m.position().y()) / t,
                        (m.goal().z() - m.position().z()) / t);
  // Whole-number division: a time of 16 gives 22 degrees a frame, not 22.5, so the angle may end a
  // little short of a full turn.
  arc.angle_step() = static_cast<float>(360 / m.move_time());
  arc.angle() = 90.0f;
  arc.y_before() = 0.0f;
  arc.y_after() = 0.0f;
  return true;
}

// One easing step: the phase advances by the base step modulated by the easing angle.
void ease(guest::Rdram rdram, Arc arc, double c) {
  const double s = sine_of_degrees(rdram, arc.angle());
  const double w = arc.base_step();
  arc.phase() = static_cast<float>(static_cast<double>(arc.phase()) + (w + (s * c) * w));
}

float height_from_distance(guest::Rdram rdram, Arc arc, K offset) {
  // A distance of 140 gives (140 - 20) / 6 = 20 plus the offset. Each step is worked in double and
  // stored as float, so joining them could change the rounding.
  float h = static_cast<float>(static_cast<double>(arc.m.distance()) - 20.0);
  h = static_cast<float>(static_cast<double>(h) / 6.0);
  return static_cast<float>(static_cast<double>(h) + k(rdram, offset));
}

enum class Shape { kSine, kTripleSine };
enum class Clamp { kNone, kLastFrames, kAlways };
enum class Easing { kFirst, kLast };

// Nesting the sine keeps 0 at 0 and 1 at the top but rises faster in between: at a phase of pi / 6
// the plain sine is 0.5 and the triple one about 0.90.
float shape(guest::Rdram rdram, Shape f, float t) {
  if (f == Shape::kSine)
    return call::sine_radians(rdram, t);
  const float inner = call::sine_radians(rdram, kHalfPi * call::sine_radians(rdram, t));
  return call::sine_radians(rdram, kHalfPi * inner);
}

// One frame of the arc: the base line moves on, the actor drawn above it by the height
// times the shape of the phase, held at the goal height where the phase says.
void arc_frame(guest::Rdram rdram, BattleActor actor, Shape f, Clamp clamp, Easing easing, double c) {
  const ActorMotion m = actor.motion();
  const Arc arc{m};
  if (easing == Easing::kFirst)
    ease(rdram, arc, c);
  const Vec3f v = m.line_velocity();
  m.position().set(m.position().x() + v.x(), m.position().y() + v.y(), m.position().z() + v.z());
  // Both heights are recorded around the move because hand_off() and rebound_setup() take the last
  // frame's change from them.
  arc.y_before() = actor.position().y();
  actor.position().x() = m.position().x();
  actor.position().y() = m.position().y() + arc.height() * shape(rdram, f, arc.phase());
  actor.position().z() = m.position().z();
  // Callers count the time down after this, so kLastFrames acts while the time still reads 2 or 1.
  const bool held = clamp == Clamp::kAlways || (clamp == Clamp::kLastFrames && m.move_time() < kArcTimeForClamp);
  if (held && m.goal().y() > actor.position().y())
    actor.position().y() = m.goal().y();
  arc.y_after() = actor.position().y();
  if (easing == Easing::kLast)
    ease(rdram, arc, c);
  arc.angle() = call::wrap_angle_360(rdram, arc.angle() + arc.angle_step());
}

// The hand-off to the fall: gravity and the last frame's change of height.
void hand_off(Arc arc) {
  // Overwrites the base step and the phase, so it belongs after the last arc_frame(). The recorded
  // heights are not affected when the caller has already placed the actor on the goal.
  arc.m.gravity() = kHandOffGravity;
  arc.m.vertical_velocity() = arc.y_after() - arc.y_before();
}

// Needs the two heights left by an earlier arc. If the last frame went from 30 to 24 and the
// divisor is 2, the push is 3. With a time of 1 the rebound lasts a single frame.
void rebound_setup(BattleActor actor, double divisor) {
  const Arc arc{actor.motion()};
  actor.motion().move_time() = 1;
  arc.angle() = 90.0f;
  arc.height() = static_cast<float>(static_cast<double>(std::fabs(arc.y_before() - arc.y_after())) / divisor);
  // A whole turn per frame brings the angle back to 90 after wrapping, where the sine gives the
  // full push.
  arc.angle_step() = 360.0f;
  copy_to(actor.motion().position(), actor.position());
}

int32_t rebound_frame(guest::Rdram rdram, BattleActor actor, double x_divisor) {
  const ActorMotion m = actor.motion();
  const Arc arc{m};
  const float s = sine_of_degrees(rdram, arc.angle());
  const float push = arc.height() * s;
  m.position().x() = static_cast<float>(static_cast<double>(m.position().x()) + static_cast<double>(push) / x_divisor);
  m.position().y() = m.position().y() - push;
  arc.angle() = call::wrap_angle_360(rdram, arc.angle() + arc.angle_step());
  copy_to(actor.position(), m.position());
  // A successful command ends the rebound at once, after the actor has been moved and without
  // counting the time down.
  if (command_succeeded(rdram))
    return kScriptDoneGoOn;
  return count_down_time(m) == 0 ? kScriptDone : kScriptBlocked;
}

// The first call's arguments: the time and the kind, and the phase the kind starts in.
template <class StartPhase>
void take_args(ScriptInstance script, BattleActor actor, StartPhase start) {
  // The time is read before the kind, and both are narrowed to 16 bits; the starting state is
  // chosen from the narrowed kind.
  ScriptArgs args(script);
  const int32_t time = args.next_int(), kind = args.next_int();
  actor.motion().move_time() = static_cast<int16_t>(time);
  actor.motion().jump_kind() = static_cast<int16_t>(kind);
  set_state(script, 0);
  set_state(script, start(static_cast<int16_t>(kind)));
}

void turn(guest::Rdram rdram, BattleActor actor) {
  // Wrapping keeps the angle within one turn: 0, 133, 266, then 399 becomes 39.
  actor.rotation().y() = call::wrap_angle_360(rdram, actor.rotation().y() + kTwirlStep);
}

}  // namespace player_eased

int32_t JumpPlayerEasedArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace player_eased;
  const BattleActor actor = player(rdram);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion m = actor.motion();
  const Arc arc{m};
  if (isInitialCall) {
    // Kind 1 skips the arc and plays only the rebound of the jump before it.
    take_args(script, actor, [](int16_t kind) { return kind == 1 ? 2 : 0; });
    script.scratch(kActor) = 0;
  }
  const int16_t kind = m.jump_kind();
  const bool low = kind < 3;
  for (;;) {
    switch (state(script)) {
      case 0: {
        if (!arc_setup(rdram, actor))
          return kScriptDoneGoOn;
        // Half a sine wave over the whole time: the phase runs from 0 to about pi, so the height
        // rises and comes back to 0.
        arc.base_step() = kPi / static_cast<float>(m.move_time());
        arc.phase() = 0.0f;
        // Kinds below 3 use the low set of constants, the others the high set; kinds 2 and 4 then
        // scale the height.
        float h = height_from_distance(rdram, arc, low ? K::kArcHeightLow : K::kArcHeightHigh);
        if (kind == 2)
          h = static_cast<float>(static_cast<double>(h) * k(rdram, K::kArcHeightFactor));
        if (kind == 4)
          h = static_cast<float>(static_cast<double>(h) * 1.25);
        arc.height() = h;
        // This first step is needed because the frames ease last: without it the first frame would
        // be drawn at phase 0.
        ease(rdram, arc, k(rdram, low ? K::kArcSetUpLow : K::kArcSetUpHigh));
        anim(rdram, m.rise_anim());
        sound(rdram, actor, kSoundJump);
        set_state(script, 1);
        continue;
      }
      case 1:
        // Past half of pi the sine falls, so the animation changes at the top of the arc.
        if (arc.phase() > kHalfPi)
          anim(rdram, m.fall_anim());
        arc_frame(rdram, actor, Shape::kSine, Clamp::kLastFrames, Easing::kLast,
                  k(rdram, low ? K::kArcFrameLow : K::kArcFrameHigh));
        if (count_down_time(m) != 0)
          return kScriptBlocked;
        // Rounding can leave the actor slightly off, so the last frame puts it exactly on the goal
        // height.
        actor.position().y() = m.goal().y();
        hand_off(arc);
        anim(rdram, m.land_anim());
        return kScriptDone;
      case 2:
        // Without an action command there is no rebound, and the script goes on in the same frame.
        if (battle_record(rdram).action_command_mode() == 0)
          return kScriptDoneGoOn;
        rebound_setup(actor, k(rdram, K::kArcReboundDivisor));
        hand_off(arc);
        set_state(script, 3);
        continue;
      default:
        return rebound_frame(rdram, actor, k(rdram, K::kArcReboundXDivisor));
    }
  }
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80274A18, JumpPlayerEasedArc)

int32_t JumpPlayerEasedArcFlip(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace player_eased;
  const BattleActor actor = player(rdram);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion m = actor.motion();
  const Arc arc{m};
  // Kinds 1, 5 and 6 start with the fall, kind 2 with the rebound, and the rest with the rise and
  // the flip.
  if (isInitialCall)
    take_args(script, actor, [](int16_t kind) { return kind == 1 || kind == 5 || kind == 6 ? 10 : kind == 2 ? 20 : 0; });
  const int16_t kind = m.jump_kind();
  for (;;) {
    switch (state(script)) {
      case 0:
        if (!arc_setup(rdram, actor))
          return kScriptDoneGoOn;
        // Only a quarter wave here, so the rise ends near the top and the flip happens there.
        arc.base_step() = kHalfPi / static_cast<float>(m.move_time());
        arc.phase() = 0.0f;
        anim(rdram, m.rise_anim());
        sound(rdram, actor, kSoundJump);
        arc.height() = kind == 4 ? kHighHeight : kLowHeight;
        ease(rdram, arc, k(rdram, kind == 0 ? K::kFlipRiseSetUp0 : K::kFlipRiseSetUp));
        set_state(script, 1);
        continue;
      case 1:
        arc_frame(rdram, actor, Shape::kTripleSine, Clamp::kNone, Easing::kFirst,
                  k(rdram, kind == 0 ? K::kFlipRise0 : K::kFlipRise));
        if (count_down_time(m) != 0)
          return kScriptBlocked;
        sound(rdram, actor, kSoundJump);
        anim(rdram, m.fall_anim());
        // The first turn is made in this frame and the following state adds the others, 66 degrees
        // each, before the angle is reset.
        actor.rotation().z() = actor.rotation().z() - kFlipStep;
        actor.pivot(1) = kFlipPivotY;
        m.move_time() = kFlipFrames;
        set_state(script, 2);
        return kScriptBlocked;
      case 2:
        actor.rotation().z() = actor.rotation().z() - kFlipStep;
        actor.pivot(1) = kFlipPivotY;
        if (count_down_time(m) != 0)
          return kScriptBlocked;
        // Rotation and pivot must both be put back, or the player would stay tilted after the
        // flip.
        actor.rotation().z() = 0.0f;
        actor.pivot(1) = 0;
        anim(rdram, m.land_anim());
        return kScriptDone;
      case 10:
        if (!arc_setup(rdram, actor))
          return kScriptDoneGoOn;
        anim(rdram, m.land_anim());
        // Starts at the top of the sine, so the height can only shrink as the phase goes on.
        arc.phase() = kHalfPi;
        arc.base_step() = kQuarterPi / static_cast<float>(m.move_time() + 1);
        arc.height() = kind == 5 ? kHighHeight : kLowHeight;
        ease(rdram, arc, k(rdram, kind == 1 ? K::kFlipFallSetUp1 : K::kFlipFallSetUp));
        // At the top the sine is 1, so lowering the base line by one full height makes the fall
        // begin where the actor already is. The line's speed was set before this, so it ends that
        // much below the goal and the kAlways clamp catches the actor at the goal height.
        m.position().y() = actor.position().y() - arc.height();
        set_state(script, 11);
        continue;
      case 11:
        arc_frame(rdram, actor, Shape::kSine, Clamp::kAlways, Easing::kLast,
                  k(rdram, kind == 1 ? K::kFlipFall1 : K::kFlipFall));
        if (count_down_time(m) != 0)
          return kScriptBlocked;
        actor.position().y() = m.goal().y();
        anim(rdram, kLandedAnim);
        return kScriptDone;
      case 20:
        rebound_setup(actor, k(rdram, K::kFlipReboundDivisor));
        set_state(script, 21);
        continue;
      default:
        return rebound_frame(rdram, actor, k(rdram, K::kFlipReboundXDivisor));
    }
  }
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802752AC, JumpPlayerEasedArcFlip)

int32_t JumpPlayerEasedArcTwirl(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace player_eased;
  const BattleActor actor = player(rdram);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion m = actor.motion();
  const Arc arc{m};
  if (isInitialCall) {
    take_args(script, actor,
              [](int16_t kind) { return kind == 1 ? 11 : kind == 3 ? 20 : kind == 2 || kind == 4 ? 30 : 0; });
    script.scratch(kActor) = 0;
  }
  const int16_t kind = m.jump_kind();
  for (;;) {
    switch (state(script)) {
      case 0:
        // A time that comes out 0 has no frames to twirl in: the jump ends at once.
        if (!arc_setup(rdram, actor))
          return kScriptDoneGoOn;
        arc.base_step() = kPi / static_cast<float>(m.move_time());
        arc.phase() = 0.0f;
        anim(rdram, m.fall_anim());
        sound(rdram, actor, kSoundJump);
        sound(rdram, actor, kSoundTwirl);
        arc.height() = height_from_distance(rdram, arc, K::kTwirlHeight);
        ease(rdram, arc, k(rdram, K::kTwirlSetUp));
        set_state(script, 1);
        continue;
      case 1:
        arc_frame(rdram, actor, Shape::kSine, Clamp::kNone, Easing::kFirst, k(rdram, K::kTwirlArc));
        turn(rdram, actor);
        if (command_succeeded(rdram))
          return kScriptDoneGoOn;
        // Stops with 4 frames left on the clock instead of landing, which leaves the arc
        // unfinished for a kind 1 call to complete.
        return count_down_time(m) == kTwirlLeaves ? kScriptDone : kScriptBlocked;
      case 11:
      case 31: {
        // Both states land the same way; the one that finishes an earlier twirl also raises dust
        // and uses its own easing constant.
        const bool finish = state(script) == 11;
        arc_frame(rdram, actor, Shape::kSine, Clamp::kLastFrames, Easing::kFirst,
                  k(rdram, finish ? K::kTwirlFinish : K::kTwirlFixedArc));
        anim(rdram, m.fall_anim());
        turn(rdram, actor);
        if (count_down_time(m) != 0)
          return kScriptBlocked;
        // Works from the heights recorded by arc_frame(), so setting the actor on the goal
        // afterwards does not disturb the fall speed.
        hand_off(arc);
        actor.position().y() = m.goal().y();
        actor.rotation().y() = 0.0f;
        anim(rdram, m.land_anim());
        if (finish)
          dust(rdram, actor, kLandingDust);
        return kScriptDone;
      }
      case 30:
        if (!arc_setup(rdram, actor))
          return kScriptDoneGoOn;
        // The set-up eases once and each frame eases before drawing, which makes one step more
        // than there are frames; dividing by time + 1 lets the last frame arrive at about pi.
        arc.base_step() = kPi / static_cast<float>(m.move_time() + 1);
        arc.phase() = 0.0f;
        anim(rdram, m.rise_anim());
        sound(rdram, actor, kSoundJump);
        arc.height() = kind == 4 ? kHighHeight : kLowHeight;
        ease(rdram, arc, k(rdram, K::kTwirlFixedSetUp));
        set_state(script, 31);
        continue;
      case 20:
        m.move_time() = 1;
        anim(rdram, kLandedAnim);
        // The twirl may have been broken off at any angle, so the player is turned straight before
        // the rebound.
        actor.rotation().y() = 0.0f;
        rebound_setup(actor, k(rdram, K::kTwirlReboundDivisor));
        set_state(script, 21);
        continue;
      default:
        return rebound_frame(rdram, actor, k(rdram, K::kTwirlReboundXDivisor));
    }
  }
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80275F00, JumpPlayerEasedArcTwirl)

}  // namespace game
