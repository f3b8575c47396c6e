/*
 * Moves actors and their parts to a goal over a set number of frames, along one of thirteen easing
 * curves and with an optional arc in height. The three script commands set up a move on their
 * initial call and then advance it by one frame per call until the time has passed, when the mover
 * is put exactly on its goal. The path without the arc is kept in the motion record, apart from
 * the position that is drawn. Small adapters let shared templates work on the three record types,
 * while the script's scratch words carry the mover and the curve from call to call.
 */
#include "battle_damage/eased_movement.h"

#include <cmath>

#include "battle_script_api/battle_script_args.h"
#include "calls/audio_engine.h"
#include "calls/battle_damage.h"
#include "movement_steps.h"

namespace game {

namespace eased_movement {

using namespace battle_moves;

inline constexpr int32_t kKinds = 13;
inline constexpr int32_t kGroundStop = 100;  // added to the easing kind: stop at ground level

// An integer power as the guest computes it: 32-bit products that wrap, then a float.
float power(int32_t base, int32_t n) {
  // Unsigned products make the wrap well defined. For the fourth power, the highest used here, 215
  // is the largest base whose result still fits a signed word.
  uint32_t p = 1;
  for (int32_t i = 0; i < n; ++i)
    p *= static_cast<uint32_t>(base);
  return static_cast<float>(static_cast<int32_t>(p));
}

int32_t wrapping_product(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// The damped cosine of kinds 7 and 8 with the angle `a` already in double.
float damped(guest::Rdram rdram, float end, float w, double a, int32_t t, int32_t duration) {
  // The swing shrinks with the square of the time left. At t 0 the angle is 0 and the cosine 1, so
  // the result is end - w, the start; at t equal to the duration the factor is 0 and the result is
  // the end. A negative cosine between them carries the value past the end.
  const float left = static_cast<float>(duration - t);
  const float c = call::cosine_radians(rdram, static_cast<float>(a));
  return end - (w * c * left * left) / static_cast<float>(wrapping_product(duration, duration));
}

// The eased commands, over the three records: where each keeps the words of the move.
struct ActorRecord {
  ActorMotion m;
  Vec3f position() const { return m.position(); }
  Vec3f goal() const { return m.goal(); }
  Vec3f start() const { return m.goal_copy(); }
  guest::Field<float> speed() const { return m.pace(); }
  guest::Field<float> steps() const { return m.vertical_velocity(); }
  guest::Field<float> cleared() const { return m.heading(); }
  guest::Field<float> whole_distance() const { return m.distance(); }
  guest::Field<int16_t> move_time() const { return m.move_time(); }
  guest::Field<int16_t> arc_height() const { return m.jump_kind(); }
  int32_t elapsed() const { return static_cast<int32_t>(m.command_value()); }
  float elapsed_after() const { return m.command_value() + 1.0f; }
  void set_elapsed(float e) const { m.command_value() = e; }
};
struct AltRecord {
  ActorAltMotion m;
  Vec3f position() const { return m.position(); }
  Vec3f goal() const { return m.goal(); }
  Vec3f start() const { return m.goal_copy(); }
  guest::Field<float> speed() const { return m.pace(); }
  guest::Field<float> steps() const { return m.vertical_velocity(); }
  guest::Field<float> cleared() const { return m.heading(); }
  guest::Field<float> whole_distance() const { return m.distance(); }
  guest::Field<int16_t> move_time() const { return m.move_time(); }
  guest::Field<int16_t> arc_height() const { return m.arc_height(); }
  int32_t elapsed() const { return static_cast<int32_t>(m.command_value()); }
  float elapsed_after() const { return m.command_value() + 1.0f; }
  void set_elapsed(float e) const { m.command_value() = e; }
};
// A part counts its frames in an integer, where the other two keep the count as a float in the
// command value.
struct PartRecord {
  PartMotion m;
  Vec3f position() const { return m.position(); }
  Vec3f goal() const { return m.goal(); }
  Vec3f start() const { return m.goal_copy(); }
  guest::Field<float> speed() const { return m.pace(); }
  guest::Field<float> steps() const { return m.vertical_velocity(); }
  guest::Field<float> cleared() const { return m.heading(); }
  guest::Field<float> whole_distance() const { return m.distance(); }
  guest::Field<int16_t> move_time() const { return m.move_time(); }
  guest::Field<int16_t> arc_height() const { return m.arc_height(); }
  int32_t elapsed() const { return m.frames_elapsed(); }
  float elapsed_after() const { return static_cast<float>(m.frames_elapsed() + 1); }
  void set_elapsed(float e) const { m.frames_elapsed() = static_cast<int32_t>(e); }
};

float distance3(Vec3f a, Vec3f b) {
  const float dx = b.x() - a.x(), dy = b.y() - a.y(), dz = b.z() - a.z();
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The set-up from `from`: the start kept, the whole distance, the speed or (no time) the
// frame count from the speed in the record. False when that leaves no frame at all.
template <class R>
bool setup(R r, Vec3f from) {
  copy_to(r.position(), from);
  copy_to(r.start(), from);
  const float d = distance3(r.start(), r.goal());
  r.whole_distance() = d;
  if (r.move_time() != 0)
    r.speed() = d / static_cast<float>(r.move_time());
  else
    r.move_time() = as_move_time(truncated_frames(d / r.speed()));
  if (r.move_time() == 0)
    return false;
  r.set_elapsed(0.0f);
  r.cleared() = 0.0f;
  return true;
}

// The footstep accumulator primed so that the first step sounds on the first frame.
float primed_steps(int16_t p) { return static_cast<float>(p < 0 ? -p - 1 : p + 1); }

// A set with a first sound alone means one sound for the whole move: played at the start and
// cancelled at the end. A set with both is for footsteps instead.
bool lasting_sound(ActorSoundSet sounds) { return sounds.sounds(kEaseA) != 0 && sounds.sounds(kEaseB) == 0; }

// The eased position of this frame.
template <class R>
void ease(guest::Rdram rdram, R r, int32_t kind) {
  const int32_t n = r.elapsed(), t = r.move_time();
  r.position().x() = call::update_lerp_battle(rdram, kind, r.start().x(), r.goal().x(), n, t);
  r.position().y() = call::update_lerp_battle(rdram, kind, r.start().y(), r.goal().y(), n, t);
  r.position().z() = call::update_lerp_battle(rdram, kind, r.start().z(), r.goal().z(), n, t);
}

// The steps of a set with two sounds, by frames or by distance, sounding where the mover
// was last drawn.
template <class R>
void steps(guest::Rdram rdram, R r, BattleActor counter, ActorSoundSet sounds, Vec3f at) {
  const uint32_t a = sounds.sounds(kEaseA), b = sounds.sounds(kEaseB);
  if (a == 0 || b == 0)
    return;
  const int16_t p = interval(sounds, kEaseInterval);
  bool due;
  // The sign of the interval picks the unit: -4 means a step every 4 frames, 8 a step once more
  // than 8 units have been covered at the move's average speed. The eased speed of the moment
  // plays no part.
  if (p < 0) {
    r.steps() = r.steps() + 1.0f;
    due = r.steps() >= static_cast<float>(-p);
  } else {
    r.steps() = r.steps() + r.speed();
    due = r.steps() > static_cast<float>(p);
  }
  if (!due)
    return;
  // The counter is raised before its parity is read, so from 0 the first step plays sound a and
  // the next one b. The wrap from 255 to 0 also goes from odd to even, so the alternation holds.
  counter.footstep_counter() = static_cast<uint8_t>(counter.footstep_counter() + 1);
  r.steps() = 0.0f;
  play_at(rdram, (counter.footstep_counter() & 1) != 0 ? a : b, at);
}

// The arc above the eased path: the height times the sine of how far along the whole
// distance the mover is, scaled by the command's constant; the mover drawn there.
template <class R>
void place_on_arc(guest::Rdram rdram, R r, double k, Vec3f drawn) {
  float left = distance3(r.position(), r.goal());
  // Zero distances are replaced by 1. For a move whose start is its goal the ratio is then 1 and
  // the sine is taken at 0, so the mover is not lifted.
  if (left == 0.0f)
    left = 1.0f;
  if (r.whole_distance() == 0.0f)
    r.whole_distance() = 1.0f;
  float offset = 0.0f;
  if (r.arc_height() != 0) {
    const float ratio = left / r.whole_distance();
    const float s = call::sine_degrees(rdram, static_cast<float>((1.0 - static_cast<double>(ratio)) * k));
    offset = static_cast<float>(r.arc_height()) * s;
  }
  drawn.set(r.position().x(), r.position().y() + offset, r.position().z());
}

}  // namespace eased_movement

float update_lerp_battle(guest::Rdram rdram, int32_t kind, float start, float end, int32_t t, int32_t duration) {
  using eased_movement::power;
  // The unsigned comparison rejects negative kinds together with those from 13 up. The result is
  // then 0, not the start value.
  if (static_cast<uint32_t>(kind) >= static_cast<uint32_t>(eased_movement::kKinds))
    return 0.0f;
  const float w = end - start;
  const float tf = static_cast<float>(t), td = static_cast<float>(duration);
  const int32_t left = duration - t;
  switch (kind) {
    case 0:
      return start + (w * tf) / td;
    case 1:
    case 2:
    case 3: {
      // Kinds 1 to 3 are powers 2 to 4 of the time passed and start slowly: kind 1 from 0 to 100
      // is at 25 after 5 of 10 frames.
      const int32_t n = kind + 1;
      return start + (power(t, n) * w) / power(duration, n);
    }
    case 4:
    case 5:
    case 6: {
      // Kinds 4 to 6 use the same powers on the time left, so they slow down towards the end: kind
      // 4 from 0 to 100 is at 75 after 5 of 10 frames.
      const int32_t n = kind - 2;
      return (w + start) - (power(left, n) * w) / power(duration, n);
    }
    case 7: {
      const double a = 4.0 * (static_cast<double>(tf / td) * data::lerp_battle_c7(rdram));
      return eased_movement::damped(rdram, end, w, a, t, duration);
    }
    case 8: {
      // The time is squared before the division, so the swings come faster as the move goes on,
      // while kind 7 keeps an even pace.
      const float q = static_cast<float>(eased_movement::wrapping_product(t, t)) / td;
      const double a = (4.0 * (static_cast<double>(q) * data::lerp_battle_c8(rdram))) / 15.0;
      return eased_movement::damped(rdram, end, w, a, t, duration);
    }
    case 9: {
      const float q = static_cast<float>(eased_movement::wrapping_product(t, t)) / td;
      const double a = (4.0 * (static_cast<double>(q) * data::lerp_battle_c9(rdram))) / 40.0;
      const float lf = static_cast<float>(left);
      float k = (lf * call::cosine_radians(rdram, static_cast<float>(a)) * lf) /
                static_cast<float>(eased_movement::wrapping_product(duration, duration));
      // Dropping the sign turns the swing into a bounce: the value comes back on the side of the
      // start and does not pass the end.
      if (k < 0.0f)
        k = -k;
      return end - w * k;
    }
    case 10: {
      const double x = static_cast<double>(t) * data::lerp_battle_c10(rdram) / static_cast<double>(duration);
      const double c = call::cosine_radians(rdram, static_cast<float>(x));
      // Half of 1 - c stays between 0 and 1, so the value stays between start and end.
      return static_cast<float>(0.5 * ((1.0 - c) * static_cast<double>(w)) + static_cast<double>(start));
    }
    case 11: {
      const double x = static_cast<double>(t) * data::lerp_battle_c11(rdram) / static_cast<double>(duration);
      // The sine scales the whole way directly: at t 0 it is 0 and the value is the start.
      return call::sine_radians(rdram, static_cast<float>(x)) * w + start;
    }
    // The range check above leaves just kind 12 for this case. It lacks the half of kind 10, so a
    // cosine of 0 already gives the end and a negative one goes beyond it.
    default: {
      const double x = static_cast<double>(t) * data::lerp_battle_c12(rdram) / static_cast<double>(duration);
      const double c = call::cosine_radians(rdram, static_cast<float>(x));
      return static_cast<float>((1.0 - c) * static_cast<double>(w) + static_cast<double>(start));
    }
  }
}
GUEST_FUNCTION(kBattleSection, 0x8027B0DC, update_lerp_battle)

int32_t EaseActorToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  using namespace eased_movement;
  // The initial call sets the move up and then goes on into the first step, which eases with 0
  // frames elapsed. The goal is not an argument here: it must already be in the actor's motion
  // record.
  if (isInitialCall) {
    BattleScriptArgs args(script);
    const BattleActor actor = args.next_actor();
    const int32_t time = args.next_int(), height = args.next_int();
    int32_t kind = args.next_int();
    script.scratch(kActor) = actor.address();
    if (!actor)
      return kScriptDoneGoOn;
    const ActorMotion m = actor.motion();
    m.move_time() = static_cast<int16_t>(time);
    m.jump_kind() = static_cast<int16_t>(height);
    // The flag stays in the record after a move, so it is cleared before the kind is looked at. A
    // kind of 103 then means curve 3 with the stop at ground level.
    m.stop_at_ground() = 0;
    if (kind >= kGroundStop) {
      kind -= kGroundStop;
      m.stop_at_ground() = 1;
    }
    script.scratch(kThird) = static_cast<uint32_t>(kind);
    if (!setup(ActorRecord{m}, actor.position()))
      return kScriptDoneGoOn;
    // This has to follow the setup, as does the sound below, which plays at the start position
    // that the setup stored.
    m.vertical_velocity() = primed_steps(interval(actor.sounds(), kEaseInterval));
    if (lasting_sound(actor.sounds()))
      play_at(rdram, actor.sounds().sounds(kEaseA), m.goal_copy());
  }
  const BattleActor actor = moved_actor(script);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion m = actor.motion();
  const ActorRecord r{m};
  ease(rdram, r, static_cast<int32_t>(script.scratch(kThird)));
  // Falling below 0 ends the move early: the goal becomes the ground point under the mover and the
  // elapsed count is set to the full time. The increment that follows takes it over the limit, so
  // the finishing branch runs in this same call and lands the actor there.
  if (m.stop_at_ground() != 0 && m.position().y() < 0.0f) {
    m.goal().set(m.position().x(), 0.0f, m.position().z());
    m.command_value() = static_cast<float>(m.move_time());
  }
  const float e = r.elapsed_after();
  r.set_elapsed(e);
  // The test is strict, so a time of 10 takes eleven calls, with 0 to 10 frames elapsed. The last
  // one discards its eased value for the exact goal, which also settles curves that do not finish
  // on it.
  if (e > static_cast<float>(m.move_time())) {
    copy_to(actor.position(), m.goal());
    if (lasting_sound(actor.sounds()))
      call::snd_cancel_effect(rdram, actor.sounds().sounds(kEaseA));
    return kScriptDoneGoOn;
  }
  // The steps come before the arc is applied because they sound at the actor's position, which
  // still holds the previous frame's place.
  steps(rdram, r, actor, actor.sounds(), actor.position());
  place_on_arc(rdram, r, data::ease_actor_arc_k(rdram), actor.position());
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027B624, EaseActorToGoal)

int32_t EaseActorAltToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  using namespace eased_movement;
  // As for the plain actor move, the goal comes from the record, here the alternate one. This
  // command plays no sounds and has no stop at ground level; the kind is used as given.
  if (isInitialCall) {
    BattleScriptArgs args(script);
    const BattleActor actor = args.next_actor();
    const int32_t time = args.next_int(), height = args.next_int(), kind = args.next_int();
    script.scratch(kActor) = actor.address();
    if (!actor)
      return kScriptDoneGoOn;
    const ActorAltMotion m = actor.alt_motion();
    m.move_time() = static_cast<int16_t>(time);
    m.arc_height() = static_cast<int16_t>(height);
    script.scratch(kThird) = static_cast<uint32_t>(kind);
    if (!setup(AltRecord{m}, actor.position()))
      return kScriptDoneGoOn;
    m.vertical_velocity() = 0.0f;
  }
  const BattleActor actor = moved_actor(script);
  if (!actor)
    return kScriptDoneGoOn;
  const ActorAltMotion m = actor.alt_motion();
  const AltRecord r{m};
  // The alternate record holds the path, but the actor's one position is what gets drawn. Two
  // moves running on both records would each overwrite it.
  ease(rdram, r, static_cast<int32_t>(script.scratch(kThird)));
  const float e = r.elapsed_after();
  r.set_elapsed(e);
  if (e > static_cast<float>(m.move_time())) {
    copy_to(actor.position(), m.goal());
    return kScriptDoneGoOn;
  }
  place_on_arc(rdram, r, data::ease_actor_alt_arc_k(rdram), actor.position());
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027BBB8, EaseActorAltToGoal)

int32_t EasePartToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace battle_moves;
  using namespace eased_movement;
  if (isInitialCall) {
    BattleScriptArgs args(script);
    const BattleActor actor = args.next_actor();
    const ActorPartRecord part = args.next_part(actor);
    const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
    const int32_t time = args.next_int(), height = args.next_int(), kind = args.next_int();
    script.scratch(kActor) = actor.address();
    script.scratch(kSecond) = part.address();
    // A part without a motion record has nowhere to keep the move, so the command ends at once.
    if (!part || part.motion_ptr() == 0) {
      script.scratch(kSecond) = 0;
      return kScriptDoneGoOn;
    }
    const PartMotion m = part.motion();
    // Unlike the actor commands, this one takes its goal from the arguments. It has to be stored
    // before the setup, which measures the distance to it.
    m.goal().set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    m.move_time() = static_cast<int16_t>(time);
    m.arc_height() = static_cast<int16_t>(height);
    script.scratch(kThird) = static_cast<uint32_t>(kind);
    // The part's own position is both the start of the move and what is drawn later.
    if (!setup(PartRecord{m}, part.own_position()))
      return kScriptDoneGoOn;
    if (lasting_sound(part.sounds()))
      play_at(rdram, part.sounds().sounds(kEaseA), part.own_position());
    m.vertical_velocity() = primed_steps(interval(part.sounds(), kEaseInterval));
  }
  const ActorPartRecord part = moved_part(script);
  if (!part)
    return kScriptDoneGoOn;
  const PartMotion m = part.motion();
  const PartRecord r{m};
  ease(rdram, r, static_cast<int32_t>(script.scratch(kThird)));
  const float e = r.elapsed_after();
  r.set_elapsed(e);
  if (e > static_cast<float>(m.move_time())) {
    copy_to(part.own_position(), m.goal());
    // The same test as at the start decides whether a sound is still to be ended; footsteps need
    // no cancelling.
    if (lasting_sound(part.sounds()))
      call::snd_cancel_effect(rdram, part.sounds().sounds(kEaseA));
    return kScriptDoneGoOn;
  }
  // The interval and the sounds are the part's, but the footstep counter belongs to the actor, so
  // parts of one actor that move at the same time share the alternation.
  steps(rdram, r, moved_actor(script), part.sounds(), part.own_position());
  place_on_arc(rdram, r, data::ease_part_arc_k(rdram), part.own_position());
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027BF38, EasePartToGoal)

}  // namespace game
