/*
 * Walks an actor, an actor on its alternate motion record, or a single actor part to a goal, one
 * frame per call. The shared templates do the set-up, the step with its dust and the footsteps on
 * whichever motion record they are given, with an offset functor to match. Each command sets up on
 * state 0 and falls through into its first frame, then finds its actor or part again from
 * addresses kept in scratch words. The set-up turns the record's distance into the footstep
 * accumulator, so nothing later may read it as the distance to the goal.
 */
#include "battle_damage/walks.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/audio_engine.h"
#include "movement_steps.h"

namespace game {

namespace walks {

using namespace battle_moves;

inline constexpr int32_t kDustWalking = 0, kDustRunning = 1;
inline constexpr float kRunningPace = 4.0f;

// Decides what happens when the time is computed from the pace: raise it to at least one frame and
// correct the pace, or keep both as they come out.
enum class ShortWalk { kAtLeastOneFrame, kAsComputed };

// The walk set-up on a record whose goal is in place: heading, distance, speed or time,
// and the footstep accumulator primed so that the first footstep falls on the first frame.
template <class Motion>
void setup(guest::Rdram rdram, Motion m, Vec3f from, int16_t footstep_interval, ShortWalk short_walk) {
  // Expects the goal and the move time to be in the record already; a time of 0 means the preset
  // pace decides, and that pace must not be 0. The distance is kept in a local because the field
  // is overwritten at the end.
  aim_at_goal(rdram, m, from.x(), from.y(), from.z());
  const float d = m.distance();
  if (m.move_time() != 0) {
    m.pace() = d / static_cast<float>(m.move_time());
  } else {
    m.move_time() = as_move_time(truncated_frames(d / m.pace()));
    // A distance of 100 at pace 30 gives 3 frames and a pace of 33.33; a distance of 10 gives 0
    // frames, raised to 1, and a pace of 10. Without this branch the 3 steps cover 90, and the
    // caller's final move to the goal makes up the last 10.
    if (short_walk == ShortWalk::kAtLeastOneFrame) {
      if (m.move_time() < 1)
        m.move_time() = 1;
      const float t = static_cast<float>(m.move_time());
      m.pace() = m.pace() + (d - t * m.pace()) / t;
    }
  }
  const int32_t p = footstep_interval;
  // Both signs fall due on the first frame. An interval of -5 starts at 4, and the first frame's 1
  // makes it 5; an interval of 24 starts at 25, already past the limit.
  m.distance() = static_cast<float>(p < 0 ? -p - 1 : p + 1);
}

// The frame's move along the heading and its dust.
template <class Motion, class Offset>
void step(guest::Rdram rdram, Motion m, Offset offset, bool dust) {
  // The offset moves the record's position first, so the dust appears at the new place. The caller
  // copies that position on to the actor or part.
  offset(rdram, m.position().address(), m.pace(), m.heading());
  if (dust)
    call::emit_step_dust(rdram, m.pace() < kRunningPace ? kDustWalking : kDustRunning, m.position().x(),
                         m.position().y(), m.position().z(), m.heading());
}

// The footsteps of a walk whose sound pair is complete: by frames for a negative interval,
// by distance otherwise; the counter's parity picks the sound.
template <class Motion>
void footsteps(guest::Rdram rdram, Motion m, BattleActor actor, ActorSoundSet sounds, Vec3f at) {
  // A set missing either sound makes no footsteps here; one with only the first is handled as a
  // single sound by the commands.
  const uint32_t a = sounds.sounds(kFootstepA), b = sounds.sounds(kFootstepB);
  if (a == 0 || b == 0)
    return;
  const int16_t p = interval(sounds, kFootstepInterval);
  bool due;
  // A negative interval counts frames: -5 gives a footstep every fifth frame whatever the pace.
  // Otherwise the pace is summed and must exceed the interval.
  if (p < 0) {
    m.distance() = m.distance() + 1.0f;
    due = m.distance() >= static_cast<float>(-p);
  } else {
    m.distance() = m.distance() + m.pace();
    due = m.distance() > static_cast<float>(p);
  }
  if (!due)
    return;
  // The counter belongs to the actor even when a part is walking, so an actor and its parts share
  // one alternation.
  actor.footstep_counter() = static_cast<uint8_t>(actor.footstep_counter() + 1);
  m.distance() = 0.0f;
  play_at(rdram, (actor.footstep_counter() & 1) != 0 ? a : b, at);
}

// A sound set with only its first footstep sound walks to one sound that lasts the walk.
bool single_sound(ActorSoundSet sounds) { return sounds.sounds(kFootstepA) != 0 && sounds.sounds(kFootstepB) == 0; }

// Ends the sound that a walk started on its set-up call; sets with two footstep sounds, or none,
// are left alone.
void stop_single_sound(guest::Rdram rdram, ActorSoundSet sounds) {
  if (single_sound(sounds))
    call::snd_cancel_effect(rdram, sounds.sounds(kFootstepA));
}

}  // namespace walks

// Walks an actor to the goal already in its motion record, with a time of 0 selecting the preset
// pace and a nonzero third argument turning the dust off.
int32_t WalkActorToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const BattleActor actor = args.next_actor();
    script.scratch(kActor) = actor.address();
    const int32_t time = args.next_int();
    const int32_t no_dust = args.next_int();
    if (!actor)
      return kScriptDoneGoOn;
    const ActorMotion m = actor.motion();
    // Must be stored before the set-up, which chooses between computing the pace and computing the
    // time by this value.
    m.move_time() = static_cast<int16_t>(time);
    script.scratch(kSecond) = static_cast<uint32_t>(no_dust);
    // The end of the walk uses this copy, so the actor still arrives at the original goal if the
    // record's goal changes on the way.
    copy_to(m.goal_copy(), m.goal());
    walks::setup(rdram, m, actor.position(), interval(actor.sounds(), kFootstepInterval),
                 walks::ShortWalk::kAtLeastOneFrame);
    if (walks::single_sound(actor.sounds()))
      play_at(rdram, actor.sounds().sounds(kFootstepA), actor.position());
    set_state(script, 1);
  }
  const BattleActor actor = moved_actor(script);
  const ActorMotion m = actor.motion();
  walks::step(rdram, m, ActorOffset{}, script.scratch(kSecond) == 0);
  // Only x and z follow the record, so the walk leaves the actor's own height alone.
  actor.position().x() = m.position().x();
  actor.position().z() = m.position().z();
  walks::footsteps(rdram, m, actor, actor.sounds(), actor.position());
  // The final placement takes up whatever rounding the steps left, and happens on the same call as
  // the last step.
  if (!count_down(m))
    return kScriptBlocked;
  actor.position().x() = m.goal_copy().x();
  actor.position().z() = m.goal_copy().z();
  walks::stop_single_sound(rdram, actor.sounds());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80279E64, WalkActorToGoal)

int32_t WalkActorAltToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const BattleActor actor = args.next_actor();
    script.scratch(kActor) = actor.address();
    const int32_t time = args.next_int();
    if (!actor)
      return kScriptDoneGoOn;
    // Everything runs on the alternate record, so this walk does not use the first record's goal,
    // pace or time.
    const ActorAltMotion m = actor.alt_motion();
    m.move_time() = static_cast<int16_t>(time);
    copy_to(m.goal_copy(), m.goal());
    walks::setup(rdram, m, actor.position(), interval(actor.sounds(), kFootstepInterval),
                 walks::ShortWalk::kAtLeastOneFrame);
    set_state(script, 1);
  }
  const BattleActor actor = moved_actor(script);
  const ActorAltMotion m = actor.alt_motion();
  // The dust is always on, as this command takes no argument for it, and no footsteps are played
  // along the way.
  walks::step(rdram, m, AltOffset{}, true);
  actor.position().x() = m.position().x();
  actor.position().z() = m.position().z();
  if (!count_down(m))
    return kScriptBlocked;
  actor.position().x() = m.goal_copy().x();
  actor.position().z() = m.goal_copy().z();
  walks::stop_single_sound(rdram, actor.sounds());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027A264, WalkActorAltToGoal)

int32_t WalkPartToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  begin(script, isInitialCall);
  if (state(script) == 0) {
    BattleScriptArgs args(script);
    const BattleActor actor = args.next_actor();
    const ActorPartRecord part = args.next_part(actor);
    const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
    const int32_t time = args.next_int();
    script.scratch(kActor) = actor.address();
    script.scratch(kSecond) = part.address();
    // Without a part, or without a motion record behind it, there is nowhere to store the walk, so
    // the command ends before touching either.
    if (!part || part.motion_ptr() == 0)
      return kScriptDoneGoOn;
    const PartMotion m = part.motion();
    // Unlike the actor walks, the goal comes from the arguments, in whole units, and is written
    // before the set-up aims at it.
    m.goal().set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    m.move_time() = static_cast<int16_t>(time);
    walks::setup(rdram, m, part.own_position(), interval(part.sounds(), kFootstepInterval),
                 walks::ShortWalk::kAsComputed);
    if (walks::single_sound(part.sounds()))
      play_at(rdram, part.sounds().sounds(kFootstepA), part.own_position());
    set_state(script, 1);
  }
  const BattleActor actor = moved_actor(script);
  const ActorPartRecord part = moved_part(script);
  const PartMotion m = part.motion();
  walks::step(rdram, m, PartOffset{}, true);
  // The part takes the record's full position, height included, while the arrival below corrects
  // only x and z.
  copy_to(part.own_position(), m.position());
  walks::footsteps(rdram, m, actor, part.sounds(), part.own_position());
  if (!count_down(m))
    return kScriptBlocked;
  part.own_position().x() = m.goal().x();
  part.own_position().z() = m.goal().z();
  walks::stop_single_sound(rdram, part.sounds());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027ACAC, WalkPartToGoal)

}  // namespace game
