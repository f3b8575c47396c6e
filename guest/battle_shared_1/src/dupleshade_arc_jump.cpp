// The dupleshade kit's arc jump to the movement goal: a straight line in a number of
// frames with a sine arc added to the height, whose phase advances by a step that a
// second angle modulates; and the one-frame shift worked out from the last frame of a
// jump before it.

#include <cmath>
#include <limits>

#include "battle_shared_1/dupleshade_kit.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/actor_motion.h"
#include "game_data/battle_actor.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace dupleshade_arc_jump {

// The jump is a small state machine kept in the script's scratch word 0: each set-up state runs
// its first frame in the same call, and later calls continue from the stored state. All working
// values live in the actor's motion record, so they last between calls and from one jump to the
// next. The shift depends on this, because it reads the start and end heights that the last frame
// of an earlier arc left there. Several arc fields change meaning once the arc ends, when they
// hold values for a follow-up movement.
enum State : uint32_t { kSetUp = 0, kArc = 1, kShiftSetUp = 2, kShift = 3 };
// Kinds from 3 up use the high set of table entries, so kind 4 is both high and scaled by 1.25,
// while kind 2 keeps the low set and takes its factor from the table.
constexpr int16_t kShiftMode = 1, kTallMode = 2, kFirstHighMode = 3, kTallerMode = 4;
constexpr int32_t kJumpSound = 0x2081;
constexpr int32_t kPart = 1;
// kApex is half of kPi, the phase at which the sine arc is at its highest.
constexpr float kPi = 3.14159f, kTwoPi = 6.28318f, kApex = 1.570795f;
constexpr float kFollowUpGravity = 1.8f, kStartAngle = 90.0f, kFullTurn = 360.0f;
constexpr double kHeightLoss = 20.0, kHeightDivisor = 6.0, kTallerFactor = 1.25;

// The overlay's doubles, by what each one serves.
enum Entry : uint32_t {
  kLowBias = 0,
  kTallFactor = 1,
  kLowTakeOff = 2,
  kHighBias = 3,
  kHighTakeOff = 4,
  kLowStep = 5,
  kHighStep = 6,
  kShiftHeightDivisor = 7,
  kShiftAcrossDivisor = 8,
};
double entry(guest::Rdram rdram, const ArcJumpCopy& copy, Entry e) {
  return guest::load<double>(rdram, copy.double_table + 8u * e);
}

// The frame count from the distance and the speed: a quotient outside the 32-bit range,
// infinite or not a number gives the most negative count, whose low half is 0.
int32_t frames_for(float quotient) {
  constexpr float kLimit = 2147483648.0f;
  // The negated test also catches a quotient that is not a number, since every comparison with one
  // is false.
  if (!(quotient >= -kLimit && quotient < kLimit))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::trunc(quotient));
}

float radians(float degrees) { return (degrees * kTwoPi) / kFullTurn; }

// The phase moves on by its step, which the sine of the modulation angle scales.
void advance_phase(guest::Rdram rdram, ActorMotion motion, double factor) {
  // At 90 degrees the sine is 1 and the phase gains step * (1 + factor); at 270 it gains step * (1
  // - factor). A full turn of the angle therefore roughly cancels the modulation out.
  const double s = call::sine_radians(rdram, radians(motion.arc_angle()));
  const double step = motion.arc_phase_step();
  motion.arc_phase() = static_cast<float>(((s * factor) * step + step) + motion.arc_phase());
}

// The vectors are passed by value but act as views, so the assignments reach the record behind
// them.
void copy_position(Vec3f to, Vec3f from) {
  to.x() = from.x(), to.y() = from.y(), to.z() = from.z();
}

// The set-up of the arc; false when the frame count works out to 0.
bool set_up_arc(guest::Rdram rdram, const ArcJumpCopy& copy, BattleActor actor, ActorMotion m, bool high) {
  copy_position(m.position(), actor.position());
  const float x = m.position().x(), z = m.position().z();
  m.heading() = call::angle_to_point(rdram, x, z, m.goal().x(), m.goal().z());
  const float d = call::planar_distance(rdram, x, z, m.goal().x(), m.goal().z());
  m.distance() = d;
  float speed = 0.0f, rest = 0.0f;
  // A frame count given by the script fixes the speed; a count of 0 means that the count comes
  // from the pace already in the motion record.
  if (m.move_time() != 0) {
    speed = d / static_cast<float>(m.move_time());
    m.pace() = speed;
    rest = d - static_cast<float>(m.move_time()) * speed;
  } else {
    speed = m.pace();
    // The count is cut to its low 16 bits. A distance of 100 at pace 8 gives 12 frames and a rest
    // of 4.
    m.move_time() = static_cast<int16_t>(frames_for(d / speed));
    rest = d - static_cast<float>(m.move_time()) * speed;
  }
  const int16_t count = m.move_time();
  // A distance shorter than one frame's pace ends here too. The check must come before the
  // divisions by the count below.
  if (count == 0)
    return false;
  const auto frames = static_cast<float>(count);
  m.arc_phase_step() = kPi / frames;
  m.line_velocity().x() = (m.goal().x() - m.position().x()) / frames;
  m.line_velocity().y() = (m.goal().y() - m.position().y()) / frames;
  m.line_velocity().z() = (m.goal().z() - m.position().z()) / frames;
  m.arc_phase() = 0.0f;
  // The rest is spread over the frames: 8 + 4 / 12 is about 8.33, which covers 100 in 12 frames.
  m.pace() = speed + rest / frames;
  // The divisor is not 0 here, and 360 divided by -1 does not overflow.
  const int32_t per_frame = guest::divide<int32_t>(static_cast<int32_t>(kFullTurn), count).quotient;
  // The height is (distance - 20) / 6 plus a table bias, so a distance of 140 gives 20 plus the
  // bias. Each step is worked in double and rounded back to float, so merging the steps could
  // change the last bits.
  float height = static_cast<float>(static_cast<double>(d) - kHeightLoss);
  height = static_cast<float>(static_cast<double>(height) / kHeightDivisor);
  height = static_cast<float>(static_cast<double>(height) + entry(rdram, copy, high ? kHighBias : kLowBias));
  m.arc_angle() = kStartAngle;
  m.arc_height() = height;
  // The whole quotient is used: 12 frames give 30 degrees a frame, 7 give 51, and more than 360
  // give 0, which leaves the angle at 90.
  m.arc_angle_step() = static_cast<float>(per_frame);
  if (m.jump_kind() == kTallerMode)
    m.arc_height() = static_cast<float>(static_cast<double>(height) * kTallerFactor);
  else if (m.jump_kind() == kTallMode)
    m.arc_height() = static_cast<float>(static_cast<double>(height) * entry(rdram, copy, kTallFactor));
  m.frame_start_y() = 0.0f;
  m.frame_end_y() = 0.0f;
  // The phase moves on once before the first frame, so that frame already rises off the line.
  advance_phase(rdram, m, entry(rdram, copy, high ? kHighTakeOff : kLowTakeOff));
  return true;
}

int32_t arc_frame(guest::Rdram rdram, const ArcJumpCopy& copy, ScriptInstance script, BattleActor actor,
                  ActorMotion m, bool high) {
  // Past the apex the fall animation is requested again on each frame.
  if (m.arc_phase() > kApex)
    call::change_actor_part_anim(rdram, script.ownerActorId(), kPart, m.fall_anim());
  const float old_x = actor.position().x(), old_y = actor.position().y();
  // The motion's position follows the bare straight line, and the arc is added only to the actor's
  // height. Reading the actor's height back into it would add the arc up frame after frame.
  m.position().x() = m.position().x() + m.line_velocity().x();
  m.position().y() = m.position().y() + m.line_velocity().y();
  m.position().z() = m.position().z() + m.line_velocity().z();
  m.frame_start_y() = old_y;
  actor.position().x() = m.position().x();
  actor.position().y() = m.position().y() + m.arc_height() * call::sine_radians(rdram, m.arc_phase());
  actor.position().z() = m.position().z();
  // The last two frames of a jump downward do not pass below the goal.
  if (m.goal().y() > actor.position().y() && m.move_time() < 3)
    actor.position().y() = m.goal().y();
  // The tilt follows the actual path from the old position to the new one, so both old coordinates
  // are saved before the actor moves.
  actor.rotation().z() =
      -call::angle_to_point(rdram, old_x, -old_y, actor.position().x(), -actor.position().y());
  m.frame_end_y() = actor.position().y();
  advance_phase(rdram, m, entry(rdram, copy, high ? kHighStep : kLowStep));
  m.arc_angle() = call::wrap_angle_360(rdram, m.arc_angle() + m.arc_angle_step());
  m.move_time() = static_cast<int16_t>(m.move_time() - 1);
  if (m.move_time() != 0)
    return kScriptBlocked;
  // Only the height is set to the goal exactly; x and z arrive by the summed line velocity. The
  // end height recorded above stays as it was before this line.
  actor.position().y() = m.goal().y();
  m.arc_phase_step() = kFollowUpGravity;
  // From here on the phase field holds the height change of the last frame, no longer an angle.
  m.arc_phase() = m.frame_end_y() - m.frame_start_y();
  call::change_actor_part_anim(rdram, script.ownerActorId(), kPart, m.land_anim());
  return kScriptDone;
}

void set_up_shift(guest::Rdram rdram, const ArcJumpCopy& copy, BattleActor actor, ActorMotion m) {
  // This replaces the frame count the script passed, so the shift finishes in the call that sets
  // it up.
  m.move_time() = 1;
  m.arc_phase_step() = kFollowUpGravity;
  m.arc_angle() = kStartAngle;
  m.arc_phase() = m.frame_end_y() - m.frame_start_y();
  // Start and end heights of 30 and 18 give 12 divided by the table's divisor.
  m.arc_height() = static_cast<float>(static_cast<double>(std::fabs(m.frame_start_y() - m.frame_end_y())) /
                                      entry(rdram, copy, kShiftHeightDivisor));
  m.arc_angle_step() = kFullTurn;
  // The shift starts from where the actor stands; without this the actor would be put back on the
  // motion's old position.
  copy_position(m.position(), actor.position());
}

int32_t shift_frame(guest::Rdram rdram, const ArcJumpCopy& copy, BattleActor actor, ActorMotion m) {
  // At the starting angle of 90 the sine is about 1, so the whole arc height is used: down in y,
  // and divided by a second table entry in x. The z coordinate does not change.
  const float s = call::sine_radians(rdram, radians(m.arc_angle()));
  m.position().x() = static_cast<float>(static_cast<double>(m.position().x()) +
                                        static_cast<double>(m.arc_height() * s) /
                                            entry(rdram, copy, kShiftAcrossDivisor));
  m.position().y() = m.position().y() - m.arc_height() * s;
  m.arc_angle() = call::wrap_angle_360(rdram, m.arc_angle() + m.arc_angle_step());
  copy_position(actor.position(), m.position());
  m.move_time() = static_cast<int16_t>(m.move_time() - 1);
  return m.move_time() == 0 ? kScriptDone : kScriptBlocked;
}

}  // namespace dupleshade_arc_jump

int32_t ArcJumpToGoal(guest::Rdram rdram, const ArcJumpCopy& copy, ScriptInstance script, bool isInitialCall) {
  using namespace dupleshade_arc_jump;
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const ActorMotion m = actor.motion();
  if (isInitialCall) {
    ScriptArgs args(script);
    // The order of the reads is the order of the script's arguments: frame count first, then jump
    // kind.
    m.move_time() = static_cast<int16_t>(args.next_int());
    m.jump_kind() = static_cast<int16_t>(args.next_int());
    script.scratch(1) = 0;
    script.scratch(0) = kSetUp;
    if (m.jump_kind() == kShiftMode)
      script.scratch(0) = kShiftSetUp;
  }
  // The kind is read back from the motion record, since the arguments are taken only on the
  // initial call.
  const bool high = m.jump_kind() >= kFirstHighMode;
  switch (script.scratch(0)) {
    case kSetUp:
      // With no frames to run, the script goes on at once: the actor has not moved, and neither
      // the rise animation nor the sound has started.
      if (!set_up_arc(rdram, copy, actor, m, high))
        return kScriptDoneGoOn;
      call::change_actor_part_anim(rdram, script.ownerActorId(), kPart, m.rise_anim());
      call::sound_start(rdram, kJumpSound);
      script.scratch(0) = kArc;
      return arc_frame(rdram, copy, script, actor, m, high);
    case kArc:
      return arc_frame(rdram, copy, script, actor, m, high);
    case kShiftSetUp:
      set_up_shift(rdram, copy, actor, m);
      script.scratch(0) = kShift;
      return shift_frame(rdram, copy, actor, m);
    case kShift:
      return shift_frame(rdram, copy, actor, m);
    default:
      return kScriptBlocked;
  }
}

}  // namespace game
