/*
 * Moves a battle actor through the air, one step per call, as script commands that jump on arcs,
 * rebound or fall. On its first call a command reads its arguments, fills a movement record and
 * leaves state 0; the same call then falls through to the first step. Later calls do not read the
 * arguments again: they find the actor through the address kept in the script's scratch words. A
 * step works on the record's position, which is then copied to the actor, so the record is the
 * source and the actor's position the result. The timed jumps end when the record's countdown runs
 * out, the others when a height is passed.
 */
#include "battle_damage/actor_jumps.h"

#include "battle_script_api/battle_script_args.h"
#include "movement_steps.h"

namespace game {

namespace actor_jumps {

using namespace battle_moves;

// `JumpActorArc`'s flag word: landing dust at the end, no jump sound at the start.
inline constexpr uint32_t kDustAtEnd = 0x1, kSilent = 0x2;
// `JumpActorReboundArc`'s states after set-up.
inline constexpr int32_t kRising = 1, kRebounding = 2, kRebounded = 3;

// The part that gets the animation is the one the movement record names as its jump part, not one
// the script passes.
void anim(guest::Rdram rdram, BattleActor actor, int32_t id) {
  call::change_actor_part_anim(rdram, actor.id(), actor.motion().jump_part_index(), id);
}

// The set-up shared by the commands: the actor argument, kept in the script. A null view
// when the id names no actor; the command then ends without touching anything.
BattleActor take_actor(ScriptInstance script, BattleScriptArgs& args) {
  const BattleActor actor = args.next_actor();
  // The address is stored before any null test, so an id without an actor leaves zero here. The
  // callers test the returned view and end while the state is still 0, so no step runs on that
  // zero.
  script.scratch(kActor) = actor.address();
  return actor;
}

}  // namespace actor_jumps

int32_t JumpActorArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  // Every command prepares its state here before testing it, since the set-up block below must run
  // on the initial call and not on the ones after it.
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const BattleActor actor = actor_jumps::take_actor(script, args);
    // Arguments are taken in script order and all of them before the null test, so a reordered
    // read would give each value the wrong meaning.
    const int32_t time = args.next_int();
    const int32_t animate = args.next_int();
    const bool dust = args.next_int() != 0, silent = args.next_int() != 0;
    if (!actor)
      return kScriptDoneGoOn;
    const ActorMotion m = actor.motion();
    // The record holds the time as a signed 16-bit number, so the script's word has to fit: 40000
    // would be kept as -25536.
    m.move_time() = static_cast<int16_t>(time);
    script.scratch(kSecond) = static_cast<uint32_t>(animate);
    // Two yes-or-no arguments share one scratch word, because later calls can no longer see the
    // arguments: dust and silent both set give 0x3, silent alone 0x2.
    script.scratch(kThird) = (dust ? actor_jumps::kDustAtEnd : 0u) | (silent ? actor_jumps::kSilent : 0u);
    const Vec3f at = actor.position();
    // The last argument is the climb from start to goal, positive when the goal is higher: from 10
    // to 35 it is 25. A false result ends the command at once, before any sound, animation or
    // step.
    if (!arc_setup(rdram, m, at.x(), at.y(), at.z(), m.goal().y() - at.y()))
      return kScriptDoneGoOn;
    if (animate != 0)
      actor_jumps::anim(rdram, actor, m.rise_anim());
    if ((script.scratch(kThird) & actor_jumps::kSilent) == 0)
      play_at(rdram, actor.sounds().sounds(kJump), actor.position());
    set_state(script, 1);
  }
  const BattleActor actor = moved_actor(script);
  const ActorMotion m = actor.motion();
  const bool animate = script.scratch(kSecond) != 0;
  // The height moves by the old velocity and gravity is taken off afterwards. With velocity 5 and
  // gravity 1 the climb is 5, then 4, then 3; swapping the two lines would lower the whole arc.
  m.position().y() = m.position().y() + m.vertical_velocity();
  m.vertical_velocity() = m.vertical_velocity() - m.gravity();
  if (animate && m.vertical_velocity() < 0.0f)
    actor_jumps::anim(rdram, actor, m.fall_anim());
  // The height is held at the goal only on the way down. While the actor still rises it may
  // rightly be below a goal that is higher than its start.
  if (m.vertical_velocity() < 0.0f && m.position().y() < m.goal().y())
    m.position().y() = m.goal().y();
  ActorOffset{}(rdram, m.position().address(), m.pace(), m.heading());
  copy_to(actor.position(), m.position());
  // Time, not height, ends the jump: an actor that reaches the goal's height early stays at it and
  // keeps moving along its heading until the count is done.
  if (!count_down(m))
    return kScriptBlocked;
  if ((script.scratch(kThird) & actor_jumps::kDustAtEnd) != 0)
    landing_dust(rdram, m.goal(), m.heading());
  // The last position is the goal itself, so rounding gathered over the steps does not leave the
  // actor slightly off it.
  copy_to(actor.position(), m.goal());
  if (animate)
    actor_jumps::anim(rdram, actor, m.land_anim());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80278D08, JumpActorArc)

int32_t JumpActorAltArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const BattleActor actor = actor_jumps::take_actor(script, args);
    const int32_t time = args.next_int();
    const int32_t unused = args.next_int();
    const int32_t dust = args.next_int();
    if (!actor)
      return kScriptDoneGoOn;
    // Everything below works on the actor's alternate movement record, leaving the goal, velocity
    // and time of the main record alone.
    const ActorAltMotion m = actor.alt_motion();
    m.move_time() = static_cast<int16_t>(time);
    script.scratch(kSecond) = static_cast<uint32_t>(unused);
    script.scratch(kThird) = static_cast<uint32_t>(dust);
    const Vec3f at = actor.position();
    if (!arc_setup(rdram, m, at.x(), at.y(), at.z(), m.goal().y() - at.y()))
      return kScriptDoneGoOn;
    set_state(script, 1);
  }
  const BattleActor actor = moved_actor(script);
  const ActorAltMotion m = actor.alt_motion();
  m.position().y() = m.position().y() + m.vertical_velocity();
  m.vertical_velocity() = m.vertical_velocity() - m.gravity();
  if (m.vertical_velocity() < 0.0f && m.position().y() < m.goal().y())
    m.position().y() = m.goal().y();
  // The alternate record has its own offset functor, matching the record that this command steps.
  AltOffset{}(rdram, m.position().address(), m.pace(), m.heading());
  copy_to(actor.position(), m.position());
  if (!count_down(m))
    return kScriptBlocked;
  if (script.scratch(kThird) != 0)
    landing_dust(rdram, m.goal(), m.heading());
  copy_to(actor.position(), m.goal());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027910C, JumpActorAltArc)

int32_t JumpActorMirroredArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const BattleActor actor = actor_jumps::take_actor(script, args);
    const int32_t time = args.next_int();
    if (!actor)
      return kScriptDoneGoOn;
    const ActorMotion m = actor.motion();
    m.move_time() = static_cast<int16_t>(time);
    const Vec3f at = actor.position();
    // The height difference is taken the other way round, start minus goal, to match the step
    // below, which subtracts the velocity. From 30 to 50 it is -20, where the plain arc would pass
    // 20.
    if (!arc_setup(rdram, m, at.x(), at.y(), at.z(), at.y() - m.goal().y()))
      return kScriptDoneGoOn;
    play_at(rdram, actor.sounds().sounds(kJump), actor.position());
    set_state(script, 1);
  }
  const BattleActor actor = moved_actor(script);
  const ActorMotion m = actor.motion();
  // Subtracting the velocity turns the arc upside down: a velocity of 6 lowers the actor by 6, and
  // once gravity has made the velocity negative the same line raises it.
  m.position().y() = m.position().y() - m.vertical_velocity();
  m.vertical_velocity() = m.vertical_velocity() - m.gravity();
  if (m.vertical_velocity() > 0.0f && m.position().y() > m.goal().y())
    m.position().y() = m.goal().y();
  ActorOffset{}(rdram, m.position().address(), m.pace(), m.heading());
  copy_to(actor.position(), m.position());
  if (!count_down(m))
    return kScriptBlocked;
  landing_dust(rdram, m.goal(), m.heading());
  copy_to(actor.position(), m.goal());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80279420, JumpActorMirroredArc)

int32_t JumpActorReboundArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const BattleActor actor = actor_jumps::take_actor(script, args);
    const int32_t time = args.next_int();
    const float divisor = args.next_float();
    if (!actor)
      return kScriptDoneGoOn;
    const ActorMotion m = actor.motion();
    m.move_time() = static_cast<int16_t>(time);
    // The divisor waits in the record's command value until the rebound, calls later. It is
    // divided by as it stands, so scripts must pass a nonzero number.
    m.command_value() = divisor;
    const Vec3f at = actor.position();
    if (!arc_setup(rdram, m, at.x(), at.y(), at.z(), m.goal().y() - at.y()))
      return kScriptDoneGoOn;
    play_at(rdram, actor.sounds().sounds(kJump), actor.position());
    set_state(script, actor_jumps::kRising);
  }
  // The frame that finishes the rebound still returns blocked, so the command ends here one call
  // later, without another step.
  if (state(script) == actor_jumps::kRebounded)
    return kScriptDoneGoOn;
  const BattleActor actor = moved_actor(script);
  const ActorMotion m = actor.motion();
  m.position().y() = m.position().y() + m.vertical_velocity();
  m.vertical_velocity() = m.vertical_velocity() - m.gravity();
  if (state(script) == actor_jumps::kRising) {
    // The turn comes on the first falling step that lands below the goal's height. That step is
    // not clamped, so the actor dips under the goal before coming back.
    if (m.vertical_velocity() < 0.0f && m.goal().y() > m.position().y()) {
      // Flipping gravity makes later steps add to the velocity. With velocity -8, gravity 1 and
      // divisor 2, the velocity becomes -4, then runs -3, -2, -1, 0 and upward, so the actor sinks
      // more slowly, turns and rises.
      m.gravity() = -m.gravity();
      m.vertical_velocity() = m.vertical_velocity() / m.command_value();
      set_state(script, actor_jumps::kRebounding);
    }
  } else if (m.vertical_velocity() > 0.0f && m.position().y() > m.goal().y()) {
    // Only the height is set to the goal's. The horizontal position stays where the steps brought
    // it, as no count is kept and no final copy of the goal is made here.
    m.position().y() = m.goal().y();
    set_state(script, actor_jumps::kRebounded);
  }
  ActorOffset{}(rdram, m.position().address(), m.pace(), m.heading());
  copy_to(actor.position(), m.position());
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80279728, JumpActorReboundArc)

int32_t DropActorToGround(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const BattleActor actor = actor_jumps::take_actor(script, args);
    if (!actor)
      return kScriptDoneGoOn;
    // Only the position is loaded. Velocity, gravity, pace and heading are used as the record
    // holds them, so an earlier move or the script must have left suitable values.
    copy_to(actor.motion().position(), actor.position());
    set_state(script, 1);
  }
  const BattleActor actor = moved_actor(script);
  const ActorMotion m = actor.motion();
  ballistic_step(rdram, m, ActorOffset{});
  actor.position().y() = m.position().y();
  actor.position().z() = m.position().z();
  actor.position().x() = m.position().x();
  // The floor is height 0, and a height of exactly 0 still counts as in the air, so landing takes
  // a step that ends below it.
  if (actor.position().y() >= 0.0f)
    return kScriptBlocked;
  // The height is set before the dust is made, so the dust appears on the floor and not at the
  // depth the last step reached.
  actor.position().y() = 0.0f;
  landing_dust(rdram, actor.position(), actor.yaw());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80279AD4, DropActorToGround)

int32_t DropActorToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const BattleActor actor = actor_jumps::take_actor(script, args);
    const int32_t time = args.next_int();
    if (!actor)
      return kScriptDoneGoOn;
    const ActorMotion m = actor.motion();
    m.move_time() = static_cast<int16_t>(time);
    const Vec3f at = actor.position();
    // Unlike the arc set-up, this one gives no result to test, so the drop always goes on to its
    // first step.
    drop_setup(rdram, m, at.x(), at.y(), at.z());
    play_at(rdram, actor.sounds().sounds(kJump), actor.position());
    set_state(script, 1);
  }
  const BattleActor actor = moved_actor(script);
  const ActorMotion m = actor.motion();
  ballistic_step(rdram, m, ActorOffset{});
  copy_to(actor.position(), m.position());
  // The floor plays no part here: the drop lasts for the script's time and then lands on the goal,
  // whatever height the steps have reached.
  if (!count_down(m))
    return kScriptBlocked;
  landing_dust(rdram, m.goal(), m.heading());
  copy_to(actor.position(), m.goal());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80279BEC, DropActorToGoal)

}  // namespace game
