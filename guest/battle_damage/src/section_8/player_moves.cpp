/*
 * Moves the player actor one frame per call, as script commands that block until their last frame.
 * On state 0 a command sets up the motion, sets state 1 and falls through, so the set-up call also
 * plays the first frame. Whatever must last between calls sits in the actor's motion record or the
 * script's scratch words, since locals are lost on return. Commands that aim at a goal expect it
 * in the record beforehand. With a time of T, the walks run at most T frames, while the goal drop
 * and the jump run T + 1; the ground drop ends on height alone.
 */
#include "battle_damage/player_moves.h"

#include "calls/script_interpreter.h"
#include "player_move_steps.h"

namespace game {

namespace player_walks {

using namespace player_moves;

inline constexpr int32_t kStepSoundOdd = 0x141, kStepSoundEven = 0x142;
inline constexpr uint32_t kButtonA = 0x8000;
inline constexpr int32_t kPressIgnoredFrames = 12;  // a press counts from the 14th frame on
// `WalkPlayerToGoalUntilPress`'s words: the result variable, the released flag, the frames.
inline constexpr int32_t kResultVar = 1, kReleased = 2, kFrames = 3;

// The footstep accumulator primed so that the first frame always plays a footstep.
void prime_steps(BattleActor actor) {
  // Once pace and time are known, the distance field is reused as the ground covered since the
  // last footstep. For an interval of 24 it starts at 25, already past the limit. This must come
  // after the goal set-up and speed correction, which still read the real distance.
  actor.motion().distance() = static_cast<float>(interval(actor.sounds(), kFootstepInterval) + 1);
}

// One frame of a player walk: the step, the dust, the footsteps.
void walk_frame(guest::Rdram rdram, BattleActor actor) {
  const ActorMotion m = actor.motion();
  ActorOffset{}(rdram, m.position().address(), m.pace(), m.heading());
  // The step moves the record's position only. The dust and sound below read the actor's position,
  // so the copy has to come before them.
  copy_to(actor.position(), m.position());
  dust(rdram, actor, m.pace() < kRunningPace ? kStepDustWalking : kStepDustRunning);
  m.distance() = m.distance() + m.pace();
  // At pace 4 and interval 24 the sum is 24 after six frames, which is not yet greater, so the
  // footstep falls on the seventh at 28. The excess is dropped when the sum restarts from 0.
  if (m.distance() > static_cast<float>(interval(actor.sounds(), kFootstepInterval))) {
    // Wrapping from 255 to 0 goes from odd to even, so the two sounds keep alternating.
    actor.footstep_counter() = static_cast<uint8_t>(actor.footstep_counter() + 1);
    m.distance() = 0.0f;
    sound(rdram, actor, (actor.footstep_counter() & 1) != 0 ? kStepSoundOdd : kStepSoundEven);
  }
}

// Puts the actor exactly on the goal over the ground, absorbing any rounding left by the steps.
// The height stays as the walk left it, even if the goal has another one.
void arrive(BattleActor actor) {
  actor.position().x() = actor.motion().goal().x();
  actor.position().z() = actor.motion().goal().z();
}

}  // namespace player_walks

// Walks to the goal in the given number of frames, or at the record's preset pace when the
// argument is 0.
int32_t WalkPlayerToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace player_moves;
  begin(script, isInitialCall);
  const BattleActor actor = player(rdram);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion m = actor.motion();
  if (state(script) == 0) {
    ScriptArgs args(script);
    m.move_time() = static_cast<int16_t>(args.next_int());
    // True when the time came from the pace. A distance of 100 at pace 30 gives 3 frames, and the
    // correction raises the pace to 33.33. A distance of 10 gives 0 frames, raised to 1 because
    // the correction divides by it, and the pace becomes 10.
    if (goal_setup(rdram, actor)) {
      if (m.move_time() == 0)
        m.move_time() = 1;
      correct_speed(m, true);
    }
    player_walks::prime_steps(actor);
    set_state(script, 1);
  }
  player_walks::walk_frame(rdram, actor);
  // The count drops after the step: a time of 3 blocks at 2 and 1, and arrives on the third call.
  if (count_down_time(m) > 0)
    return kScriptBlocked;
  player_walks::arrive(actor);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80273C64, WalkPlayerToGoal)

int32_t WalkPlayerToGoalUntilPress(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace player_moves;
  using player_walks::kFrames, player_walks::kReleased, player_walks::kResultVar;
  begin(script, isInitialCall);
  const BattleActor actor = player(rdram);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion m = actor.motion();
  if (state(script) == 0) {
    ScriptArgs args(script);
    m.move_time() = static_cast<int16_t>(args.next_int());
    // Read raw because the store at the end needs the variable itself, not its value.
    script.scratch(kResultVar) = static_cast<uint32_t>(args.next_raw());
    // The zero check keeps the correction from dividing by no frames; such a walk then ends below
    // before its first step.
    if (goal_setup(rdram, actor) && m.move_time() != 0)
      correct_speed(m, true);
    player_walks::prime_steps(actor);
    if (m.move_time() == 0)
      return kScriptDoneGoOn;
    script.scratch(kReleased) = 0;
    script.scratch(kFrames) = 0;
    set_state(script, 1);
  }
  player_walks::walk_frame(rdram, actor);
  const int32_t result_var = static_cast<int32_t>(script.scratch(kResultVar));
  if (static_cast<int32_t>(script.scratch(kFrames)) > player_walks::kPressIgnoredFrames) {
    const BattleRecord battle = battle_record(rdram);
    // An A button still held from before the walk must be let go first, so holding it down does
    // not end the walk.
    if (script.scratch(kReleased) == 0 && (battle.buttons_held() & player_walks::kButtonA) == 0)
      script.scratch(kReleased) = 1;
    // A press ends the walk where this frame's step left the player, without moving to the goal.
    // It is tested before the countdown, so on the last frame a press wins over the arrival.
    if (script.scratch(kReleased) != 0 && (battle.buttons_pressed() & player_walks::kButtonA) != 0) {
      call::evt_store_int(rdram, script, result_var, 1);
      return kScriptDoneGoOn;
    }
  }
  script.scratch(kFrames) = script.scratch(kFrames) + 1;
  if (count_down_time(m) > 0)
    return kScriptBlocked;
  player_walks::arrive(actor);
  call::evt_store_int(rdram, script, result_var, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80273EFC, WalkPlayerToGoalUntilPress)

int32_t DropPlayerToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace player_moves;
  begin(script, isInitialCall);
  const BattleActor actor = player(rdram);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion m = actor.motion();
  if (state(script) == 0) {
    ScriptArgs args(script);
    m.move_time() = static_cast<int16_t>(args.next_int());
    // The returned flag is ignored and the pace stays uncorrected, because the last frame copies
    // the whole goal and covers any remainder.
    goal_setup(rdram, actor);
    m.vertical_velocity() = 0.0f;
    const float t = static_cast<float>(m.move_time());
    const float dy = m.goal().y() - actor.position().y();
    // Solves a fall from rest for its gravity: 50 down in 10 frames is -5 per frame, divided by
    // -10 * 0.5, which gives 1.
    const float per_frame = dy / t - m.vertical_velocity();
    // No frames (a preset speed beyond the distance): the drop lands on its first frame,
    // and the record keeps a gravity of 0 rather than the quotient by zero.
    m.gravity() = m.move_time() == 0
                      ? 0.0f
                      : static_cast<float>(static_cast<double>(per_frame) / (static_cast<double>(-t) * 0.5));
    anim(rdram, m.rise_anim());
    set_state(script, 1);
  }
  // Tested before this frame's step, so the first frame, with velocity 0, keeps the rise
  // animation.
  if (m.vertical_velocity() < 0.0f)
    anim(rdram, m.fall_anim());
  ballistic_step(rdram, m, ActorOffset{});
  copy_to(actor.position(), m.position());
  // Blocking at 0 too gives one call more than the time: 10 frames take eleven calls, the last
  // ending on the goal.
  if (count_down_time(m) >= 0)
    return kScriptBlocked;
  copy_to(actor.position(), m.goal());
  dust(rdram, actor, kLandingDust);
  sound(rdram, actor, kSoundLanding);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80273894, DropPlayerToGoal)

int32_t DropPlayerToGround(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace player_moves;
  begin(script, isInitialCall);
  const BattleActor actor = player(rdram);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion m = actor.motion();
  // Takes only the start position; the rest of the motion goes on from what the record already
  // holds.
  if (state(script) == 0) {
    copy_to(m.position(), actor.position());
    set_state(script, 1);
  }
  const float vv = m.vertical_velocity();
  // An animation id of 0, or a velocity of exactly 0, leaves the current animation alone.
  if (vv > 0.0f && m.rise_anim() != 0)
    anim(rdram, m.rise_anim());
  if (vv < 0.0f && m.fall_anim() != 0)
    anim(rdram, m.fall_anim());
  ballistic_step(rdram, m, ActorOffset{});
  copy_to(actor.position(), m.position());
  // A height of exactly 0 still counts as airborne. No frame count bounds the fall, so the motion
  // itself must bring the height below 0.
  if (m.position().y() >= 0.0f)
    return kScriptBlocked;
  // Only the actor is put back on the ground, ahead of the dust and sound that read its position;
  // the record keeps its negative height.
  actor.position().y() = 0.0f;
  dust(rdram, actor, kLandingDust);
  sound(rdram, actor, kSoundLanding);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80273B04, DropPlayerToGround)

namespace player_jumps {

// `JumpPlayerArc`'s landing kinds: 1 no dust, 2 no sounds.
inline constexpr int32_t kLandQuiet = 1, kLandSilent = 2;
inline constexpr int32_t kSlowedNearHeight = 1, kSlowedNearTableHeight = 2;
inline constexpr float kSlowHeight = 45.0f, kSlowFactor = 0.25f;
inline constexpr float kArcStart = 90.0f;
inline constexpr int32_t kHalfTurn = 180;
inline constexpr int32_t kLandingKind = 1;  // script word

}  // namespace player_jumps

// Jumps to the goal along an arc whose take-off speed follows from the time and the record's
// gravity, with optional slowing near the top.
int32_t JumpPlayerArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace player_moves;
  using namespace player_jumps;
  begin(script, isInitialCall);
  const BattleActor actor = player(rdram);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion m = actor.motion();
  if (state(script) == 0) {
    ScriptArgs args(script);
    m.move_time() = static_cast<int16_t>(args.next_int());
    m.jump_kind() = static_cast<int16_t>(args.next_int());
    script.scratch(player_jumps::kLandingKind) = static_cast<uint32_t>(args.next_int());
    const bool computed = goal_setup(rdram, actor);
    if (m.move_time() == 0)
      return kScriptDoneGoOn;  // no frames to jump in: nothing moves
    correct_speed(m, computed);
    const float t = static_cast<float>(m.move_time());
    // For a level goal, 10 frames and gravity 1 this is 5. The velocities 5, 4, down to -5 over
    // the eleven calls then sum to 0, back at the start height.
    m.vertical_velocity() = (m.goal().y() - actor.position().y()) / t + (t * m.gravity()) * 0.5f;
    anim(rdram, m.rise_anim());
    // Integer division: 7 frames give steps of 25 degrees, not 25.7, and more than 180 frames give
    // 0.
    m.arc_angle_step() = static_cast<float>(kHalfTurn / m.move_time());
    m.arc_angle() = kArcStart;
    m.goal_y_copy() = m.goal().y();
    if (static_cast<int32_t>(script.scratch(player_jumps::kLandingKind)) != kLandSilent)
      sound(rdram, actor, kSoundJump);
    set_state(script, 1);
  }
  if (m.vertical_velocity() < 0.0f)
    anim(rdram, m.fall_anim());
  // The slowing scales only this frame's height change. The stored velocity still loses full
  // gravity, so the arc flattens while its timing stays the same: at velocity 8 and 50 above the
  // goal, kind 1 rises by 2.
  float dv = m.vertical_velocity();
  const float above = m.position().y() - m.goal_y_copy();
  if ((m.jump_kind() == kSlowedNearHeight && above > kSlowHeight) ||
      (m.jump_kind() == kSlowedNearTableHeight && static_cast<double>(above) > data::player_jump_slow_height(rdram)))
    dv = m.vertical_velocity() * kSlowFactor;
  m.position().y() = m.position().y() + dv;
  m.vertical_velocity() = m.vertical_velocity() - m.gravity();
  // From 90 degrees the sine runs from 1 through 0 at 180 to about -1, so the jump is faster over
  // the ground at take-off and slower towards landing.
  const float step =
      static_cast<float>(static_cast<double>(m.pace()) + static_cast<double>(sine_of_degrees(rdram, m.arc_angle())));
  ActorOffset{}(rdram, m.position().address(), step, m.heading());
  m.arc_angle() = call::wrap_angle_360(rdram, m.arc_angle() + m.arc_angle_step());
  copy_to(actor.position(), m.position());
  if (count_down_time(m) >= 0)
    return kScriptBlocked;
  // Only the height is taken from the goal; x and z stay where the last step left them.
  actor.position().y() = m.goal().y();
  const int32_t landing = static_cast<int32_t>(script.scratch(player_jumps::kLandingKind));
  if (landing != kLandQuiet)
    dust(rdram, actor, kLandingDust);
  if (landing != kLandSilent)
    sound(rdram, actor, kSoundLanding);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80273444, JumpPlayerArc)

}  // namespace game
