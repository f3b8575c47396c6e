// The star beam's presentation, one shared source of the two star-power overlays that
// play it.

#include "battle_shared_2/star_beam_sequence.h"

#include <array>
#include <cmath>

#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "effect_overlays/orbiting_figures.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace star_beam_sequence {

// Plays the star beam as a phase machine that advances once per script call. Scratch words 0, 1
// and 2 keep the phase, the countdown and the kind, while the ring's position, radius and fade
// level live in the player's motion record. Each call finds the target afresh, bundles everything
// into a Run, throws sparkle bursts in the middle phases and then runs one step from kPhaseSteps.
// The ring descends over the player, flies to the target and lights up; after that it either fades
// and rises away or, for kind 0 on a marked target part, sends its beams home. A shared progress
// word goes from 0 to 1 once lit and to 2 at the end.
constexpr int32_t kBeams = 8;
constexpr int32_t kSetUp = 0, kDescend = 1, kHold = 2, kShrink = 3, kFly = 4, kPrepareFade = 5, kFadeIn = 6,
                  kHoldLit = 7, kFadeOut = 8, kHoldDark = 9, kRise = 10, kRecall = 20, kReturnHome = 21;

// In the target's flags: it hangs (the beam aims below its offset point) or floats high.
constexpr uint32_t kTargetHangs = 0x800, kTargetHigh = 0x8000;
constexpr uint32_t kPartRecallsBeams = 0x80000;  // in the target part's flags3
constexpr float kNoTargetPoint[3] = {64.0f, 80.0f, 0.0f};

constexpr float kStartHeight = 30.0f, kDescentHeight = 150.0f, kRiseHeight = 170.0f;
constexpr float kWideRadius = 48.0f, kNarrowRadius = 24.0f, kShrinkShare = 0.125f, kWidenShare = 0.25f;
constexpr float kTopHeight = 30.0f, kOrbitSpeed = 5.0f, kEffectScale = 1.0f;
constexpr float kDescentSteps = 10.0f, kRiseSteps = 10.0f, kClimbPerDistance = 60.0f;
constexpr double kRiseArrival = 1.0;

constexpr int32_t kBurstKind = 4, kBurstSprites = 10, kBurstDuration = 20, kBurstEvery = 20;
constexpr float kBurstWidth = 20.0f, kBurstHeight = 20.0f, kBurstScale = 1.0f;
constexpr int32_t kBurstSpread = 20;

constexpr int32_t kDescentFrames = 40, kHoldFrames = 20, kShrinkFrames = 15, kFlySteps = 30, kPrepareFrames = 15,
                  kFadeInFrames = 45, kLitFrames = 15, kFadeOutHold = 10, kFadeOutFrames = 10, kRiseFrames = 20,
                  kHomeSteps = 15;
constexpr int32_t kFadeStep = 30, kFullFade = 255;

constexpr int32_t kFirstCamPreset = 2, kFirstCamMove = 10, kSecondCamPreset = 3, kSecondCamMove = 30;
constexpr int32_t kLoopSound = static_cast<int32_t>(0x80000068u), kTravelSound = 0x648, kFadeSound = 0x24A;
constexpr int32_t kLoopReleased = 0x248;
constexpr int32_t kFinalePriority = 10, kFinaleFlags = 0;
constexpr int32_t kFinaleX = 0, kFinaleY = 1, kFinaleZ = 2, kFinaleKind = 10;
constexpr float kFinaleHeightShare = 0.5f;
constexpr int32_t kFirstColour[3] = {240, 80, 200}, kSecondColour[3] = {240, 240, 240};

struct Point {
  float x, y, z;
};

// The script's words between calls.
guest::Field<uint32_t> phase(ScriptInstance script) { return script.scratch(0); }
guest::Field<uint32_t> countdown(ScriptInstance script) { return script.scratch(1); }

// Waits: true once the countdown has run out; until then it counts down.
bool waited(ScriptInstance script) {
  // A countdown of N gives N false answers and then true, so a phase armed with 40 runs 41 times.
  if (countdown(script) != 0) {
    countdown(script) = countdown(script) - 1;
    return false;
  }
  return true;
}

// Treats the table address as eight words and returns element i as a field, so assigning to the
// result writes guest memory. The phase tables are changed this way.
guest::Field<int32_t> word(guest::Rdram rdram, guest::addr_t table, int32_t i) {
  return guest::GlobalArray<int32_t, kBeams>{table}(rdram, i);
}

// A point whose three words are named fields of a view.
struct PointFields {
  // These are handles to guest memory and not values, which is why set can be const and why travel
  // can take the struct by value and still move the real point.
  guest::Field<float> x, y, z;
  void set(float vx, float vy, float vz) const {
    x = vx;
    y = vy;
    z = vz;
  }
};

// Covers 1/n of the remaining gap. With a fixed n of 10, a gap of 150 becomes 135, then 121.5, so
// it nears the goal without landing on it.
float approach(float v, float t, float n) { return v + (t - v) / n; }

// One step of a point's travel toward q under its phase word and its travel countdown:
// true while the beam is active.
bool travel(guest::Rdram rdram, PointFields p, Point q, guest::Field<int32_t> wait, guest::Field<int32_t> steps,
            const Effect78Figure* steered) {
  // A negative wait means arrived: the point is kept on q and the beam no longer counts as active.
  if (wait < 0) {
    p.set(p.x + (q.x - p.x), p.y + (q.y - p.y), p.z + (q.z - p.z));
    return false;
  }
  // A positive wait is a delay before departure. The point stays where it is, but the beam still
  // counts as active.
  if (wait > 0) {
    wait = wait - 1;
    return true;
  }
  if (steered != nullptr)
    steered->flags() = steered->flags() | kOrbitingFigureHeld;
  // Measured before the move, since the lift below depends on the distance still to cover.
  const float d = call::planar_distance(rdram, p.x, p.z, q.x, q.z);
  const auto c = static_cast<float>(static_cast<int32_t>(steps));
  // Dividing by the steps left gives an even pace: 30 steps over 300 units move 10 now, then 1/29
  // of the remaining 270. The step count must therefore be set to at least 1 before travel starts.
  p.set(p.x + (q.x - p.x) / c, p.y + (q.y - p.y) / c, p.z + (q.z - p.z) / c);
  // The last step stores q exactly, removing rounding error and leftover lift. It still returns
  // true, so the caller sees the arrival on its next call.
  if (steps == 1) {
    wait = -1;
    p.set(q.x, q.y, q.z);
  } else {
    // Lifts the path into a curve: 300 units away adds 5, and the lift shrinks with the distance.
    // Later steps aim from the raised height, so the point still comes down to q.
    p.y = p.y + d / kClimbPerDistance;
  }
  steps = steps - 1;
  return true;
}

void set_centre(Effect78Part beams, Vec3f current) {
  beams.ring_x() = current.x();
  beams.ring_y() = current.y();
  beams.ring_z() = current.z();
}

// Besides the ring's centre this moves the effect's own origin, held at height 0 under the ring.
void set_base(Effect78Part beams, Vec3f current) {
  set_centre(beams, current);
  beams.x() = current.x();
  beams.y() = 0.0f;
  beams.z() = current.z();
}

// The level and the primary colour's alpha have to agree, so both are written together.
void set_fade(Effect78Part beams, int32_t level) {
  beams.level() = level;
  beams.prim_rgba(3) = level;
}

// What one call of the sequence works on: the script's kind, the player's ring of
// beams and the point it aims at.
struct Run {
  // Rebuilt on each call. The current and goal points are views of the player's motion record, so
  // writes to them last until the next call, whereas target is a plain copy computed for this call
  // only.
  guest::Rdram rdram;
  const StarBeamCopy& copy;
  ScriptInstance script;
  int32_t kind;
  int32_t b;           // 0 or 1: the sounds of the kind
  int32_t first_beam;  // kind 0 leaves beam 0 out
  BattleActor player;
  ActorMotion ring;
  Point target;
  bool one_target;
  EffectObject effect;
  Effect78Part beams;
  Vec3f current, goal;
};

// The point the ring flies to: above the single selected target by its flags, or a fixed
// point for several targets. False when the selected target cannot be found.
bool aim(guest::Rdram rdram, const BattleActor& player, Point& target) {
  // The fixed point stands unless exactly one target is selected.
  target = {kNoTargetPoint[0], kNoTargetPoint[1], kNoTargetPoint[2]};
  if (player.target_count() != 1)
    return true;
  const BattleActor actor = call::actor_from_id(rdram, player.target_actor());
  if (!actor)
    return false;
  call::actor_part_by_index(rdram, actor, player.target_part());
  const Vec3f p = actor.position();
  const auto h = static_cast<int32_t>(actor.size_y());
  const float oy = p.y() + static_cast<float>(actor.draw_offset(1));
  target.x = static_cast<float>(actor.draw_offset(0)) + p.x();
  target.z = static_cast<float>(actor.draw_offset(2)) + p.z();
  // The hanging flag is tested first and wins if both are set. With a height of 40 and an offset
  // point at 0, the aim is -40 when hanging, 80 when high and 40 otherwise.
  if ((actor.flags() & kTargetHangs) != 0)
    target.y = oy - static_cast<float>(h);
  else if ((actor.flags() & kTargetHigh) != 0)
    target.y = static_cast<float>(2 * h) + oy;
  else
    target.y = static_cast<float>(h) + oy;
  return true;
}

// From the descent to the rise, each beam throws a burst of sparkles every few frames,
// from where it waits or from where it is held.
void throw_bursts(const Run& r, int32_t step) {
  // The rise has its own table of waits; the earlier phases share the descent's.
  const guest::addr_t table = step == kRise ? r.copy.ascent_phases : r.copy.descent_phases;
  for (int32_t i = r.first_beam; i < kBeams; ++i) {
    guest::Field<int32_t> timer = data::star_beam_burst_timers(r.rdram, i);
    // The timer is reloaded with 20 and fires on finding 0, so a beam bursts once every 21 calls.
    if (timer != 0) {
      timer = timer - 1;
      continue;
    }
    timer = kBurstEvery;
    const Effect78Figure figure = r.beams.figure(i);
    // A beam still waiting is drawn on the ring, so its burst starts at the figure's orbit
    // position; one that has left uses its held position.
    const bool waiting = word(r.rdram, table, i) > 0;
    effects::spawn_effect_72(r.rdram, kBurstKind, waiting ? figure.x() : figure.held_x(),
                             waiting ? figure.y() : figure.held_y(), waiting ? figure.z() : figure.held_z(),
                             kBurstWidth, kBurstHeight, kBurstScale, kBurstSprites, kBurstDuration);
  }
}

// The phases: each answers whether the sequence has ended.
using PhaseStep = bool (*)(const Run&);

bool set_up(const Run& r) {
  const Vec3f p = r.player.position();
  // The ring's resting height is 30 above the top of the player, and it starts 150 higher to have
  // room to descend.
  const float y0 = (static_cast<float>(r.player.size_y()) + p.y()) + kStartHeight;
  r.current.set(p.x(), y0 + kDescentHeight, p.z());
  r.goal.set(p.x(), y0, p.z());
  data::star_beam_effect(r.rdram) = effects::spawn_effect_78(r.rdram, r.b, p.x(), y0, p.z(), kEffectScale, 0);
  // The effect in the Run was read before this spawn, so the new one is reached through the
  // address just stored.
  const EffectObject made_effect(r.rdram, static_cast<guest::addr_t>(data::star_beam_effect(r.rdram)));
  const Effect78Part made(r.rdram, static_cast<guest::addr_t>(made_effect.data()));
  r.ring.distance() = kWideRadius;
  made.level() = 0;
  made.orbit_radius() = r.ring.distance();
  made.prim_rgba(3) = 0;
  made.top_height() = kTopHeight;
  made.orbit_speed() = kOrbitSpeed;
  // Random first delays keep the eight beams from bursting on the same call.
  for (int32_t i = 0; i < kBeams; ++i)
    data::star_beam_burst_timers(r.rdram, i) = call::random_number(r.rdram, kBurstSpread);
  countdown(r.script) = kDescentFrames;
  call::sound_start(r.rdram, kLoopSound + r.b);
  phase(r.script) = kDescend;
  return false;
}

bool descend(const Run& r) {
  // Over the phase's 41 calls the gap of 150 shrinks to about 2, so the countdown ends the descent
  // and not arrival at the goal.
  r.current.y() = approach(r.current.y(), r.goal.y(), kDescentSteps);
  set_centre(r.beams, r.current);
  r.beams.level() = 0;
  r.beams.orbit_radius() = r.ring.distance();
  r.beams.prim_rgba(3) = 0;
  if (waited(r.script)) {
    countdown(r.script) = kHoldFrames;
    phase(r.script) = kHold;
  }
  return false;
}

bool hold(const Run& r) {
  if (waited(r.script)) {
    call::btl_cam_use_preset_unless_locked(r.rdram, kFirstCamPreset);
    call::btl_cam_start_move(r.rdram, kFirstCamMove);
    countdown(r.script) = kShrinkFrames;
    phase(r.script) = kShrink;
  }
  return false;
}

bool shrink(const Run& r) {
  // Closes an eighth of the gap to the narrow radius per call: 48 becomes 45, then 42.375.
  r.ring.distance() = r.ring.distance() + (kNarrowRadius - r.ring.distance()) * kShrinkShare;
  r.beams.orbit_radius() = r.ring.distance();
  if (waited(r.script)) {
    // The goal is fixed here and flown to from the motion record, so a target that moves during
    // the flight does not bend the path.
    r.goal.set(r.target.x, r.target.y, r.target.z);
    for (int32_t i = 0; i < kBeams; ++i)
      data::star_beam_travel_timers(r.rdram, i) = kFlySteps;
    call::sound_start(r.rdram, kTravelSound + r.b);
    phase(r.script) = kFly;
  }
  return false;
}

bool fly(const Run& r) {
  r.ring.distance() = r.ring.distance() + (kWideRadius - r.ring.distance()) * kWidenShare;
  r.beams.orbit_radius() = r.ring.distance();
  // The whole ring moves as one point on beam 1's wait and step count. Beam 1 takes part for
  // either kind, while beam 0 is left out for kind 0.
  const bool active =
      travel(r.rdram, {r.current.x(), r.current.y(), r.current.z()}, {r.goal.x(), r.goal.y(), r.goal.z()},
             word(r.rdram, r.copy.descent_phases, 1), data::star_beam_travel_timers(r.rdram, 1), nullptr);
  set_base(r.beams, r.current);
  if (active)
    return false;
  r.current.set(r.goal.x(), r.goal.y(), r.goal.z());
  set_base(r.beams, r.current);
  for (int32_t i = r.first_beam; i < kBeams; ++i) {
    // Rearms the waits that the flight used up. Without this beam 1 would stay at -1, and
    // return_home would snap it home at once; with 1, each beam waits one call and then travels.
    word(r.rdram, r.copy.descent_phases, i) = 1;
    r.beams.figure(i).flags() = r.beams.figure(i).flags() & ~kOrbitingFigureHeld;
  }
  call::btl_cam_use_preset_unless_locked(r.rdram, kSecondCamPreset);
  call::btl_cam_start_move(r.rdram, kSecondCamMove);
  countdown(r.script) = kPrepareFrames;
  phase(r.script) = kPrepareFade;
  return false;
}

bool prepare_fade(const Run& r) {
  if (!waited(r.script))
    return false;
  // From here on the motion record's move time holds the fade level, which fade_in raises and
  // fade_out lowers.
  r.ring.move_time() = 0;
  set_fade(r.beams, 0);
  if (r.kind != 0)
    for (int32_t c = 0; c < 3; ++c) {
      r.beams.prim_rgba(c) = kFirstColour[c];
      r.beams.env_rgba(c) = kSecondColour[c];
    }
  // The launched script gets its position and kind through its local words. Coordinates are cut to
  // integers and the height is halved first, so 81 becomes 40.
  const ScriptInstance finale = call::launch_script(r.rdram, r.copy.finale_script, kFinalePriority, kFinaleFlags);
  finale.localWords(kFinaleX) = guest::trunc_w(r.current.x());
  finale.localWords(kFinaleY) = guest::trunc_w(r.current.y() * kFinaleHeightShare);
  finale.localWords(kFinaleZ) = guest::trunc_w(r.current.z());
  finale.localWords(kFinaleKind) = r.kind;
  call::sound_start(r.rdram, kFadeSound);
  countdown(r.script) = kFadeInFrames;
  phase(r.script) = kFadeIn;
  return false;
}

bool fade_in(const Run& r) {
  const auto raised = static_cast<int16_t>(r.ring.move_time() + kFadeStep);
  // Adding 30 a call gives 240 after eight calls, and the ninth would be 270, so it is capped at
  // 255. The level then holds until the countdown ends.
  r.ring.move_time() = raised >= kFullFade + 1 ? static_cast<int16_t>(kFullFade) : raised;
  set_fade(r.beams, r.ring.move_time());
  if (!waited(r.script))
    return false;
  data::star_beam_progress(r.rdram) = 1;
  bool recall = false;
  // Only kind 0 with a single target can recall the beams; other cases go on to the lit hold.
  if (r.kind == 0 && r.one_target) {
    const BattleActor actor = call::actor_from_id(r.rdram, r.player.target_actor());
    const ActorPartRecord part = call::actor_part_by_index(r.rdram, actor, r.player.target_part());
    // A target without that part keeps the ring over it, as any other target does.
    recall = part && (part.flags3() & kPartRecallsBeams) != 0;
  }
  if (recall) {
    phase(r.script) = kRecall;
  } else {
    countdown(r.script) = kLitFrames;
    phase(r.script) = kHoldLit;
  }
  return false;
}

bool hold_lit(const Run& r) {
  if (waited(r.script)) {
    countdown(r.script) = kFadeOutHold;
    phase(r.script) = kFadeOut;
  }
  return false;
}

bool fade_out(const Run& r) {
  const int32_t lowered = r.ring.move_time() - kFadeStep;
  // Clamped at 0, since steps of 30 down from 255 reach 15 and would then go negative. The ninth
  // call reaches 0, within the phase's eleven.
  r.ring.move_time() = static_cast<int16_t>(lowered < 0 ? 0 : lowered);
  set_fade(r.beams, r.ring.move_time());
  if (waited(r.script)) {
    countdown(r.script) = kFadeOutFrames;
    phase(r.script) = kHoldDark;
  }
  return false;
}

bool hold_dark(const Run& r) {
  if (waited(r.script)) {
    // Aims the rise 170 above the target. The step itself uses only the goal's height, so the
    // beams go straight up.
    r.goal.set(r.target.x, r.target.y + kRiseHeight, r.target.z);
    countdown(r.script) = kRiseFrames;
    phase(r.script) = kRise;
  }
  return false;
}

bool rise(const Run& r) {
  // Counts down by hand instead of through waited, because the sound change must happen once, on
  // the call that reaches 0, while the beams keep rising before and after it.
  if (countdown(r.script) != 0) {
    countdown(r.script) = countdown(r.script) - 1;
    if (countdown(r.script) == 0) {
      call::sound_loop_stop(r.rdram, kLoopReleased + r.b, 1);
      call::sound_start(r.rdram, kTravelSound + r.b);
    }
  }
  bool active = false;
  for (int32_t i = r.first_beam; i < kBeams; ++i) {
    guest::Field<int32_t> wait = word(r.rdram, r.copy.ascent_phases, i);
    // Finished beams are skipped. The phase ends on the first call that finds every participating
    // beam finished, one call after the last arrival.
    if (wait < 0)
      continue;
    active = true;
    if (wait > 0) {
      wait = wait - 1;
      continue;
    }
    const Effect78Figure figure = r.beams.figure(i);
    figure.flags() = figure.flags() | kOrbitingFigureHeld;
    figure.held_y() = approach(figure.held_y(), r.goal.y(), kRiseSteps);
    // The approach never quite lands, so within one unit counts as arrived; a beam starting 170
    // below needs 49 steps.
    if (std::fabs(static_cast<double>(figure.held_y() - r.goal.y())) < kRiseArrival)
      wait = -1;
  }
  return !active;
}

bool recall(const Run& r) {
  set_fade(r.beams, 0);
  // The flight used up beam 1's step count, so all are set again before return_home divides by
  // them.
  for (int32_t i = 0; i < kBeams; ++i)
    data::star_beam_travel_timers(r.rdram, i) = kHomeSteps;
  call::sound_loop_stop(r.rdram, kLoopReleased + r.b, 0);
  phase(r.script) = kReturnHome;
  return false;
}

bool return_home(const Run& r) {
  bool active = false;
  for (int32_t i = r.first_beam; i < kBeams; ++i) {
    // Home points are packed as three 4-byte floats, so beam 2's starts 24 bytes into the table.
    const Vec3f home(r.rdram, r.copy.home_points + 12u * static_cast<uint32_t>(i));
    const Effect78Figure figure = r.beams.figure(i);
    // The non-short-circuit |= matters: every beam has to take its step on each call, even when an
    // earlier one is already active.
    active |= travel(r.rdram, {figure.held_x(), figure.held_y(), figure.held_z()}, {home.x(), home.y(), home.z()},
                     word(r.rdram, r.copy.descent_phases, i), data::star_beam_travel_timers(r.rdram, i), &figure);
  }
  return !active;
}

// The step of each phase number; the numbers between the rise and the recall have none.
constexpr auto kPhaseSteps = [] {
  // Value initialisation leaves null in the slots without a phase, which the dispatcher tests for.
  std::array<PhaseStep, kReturnHome + 1> t{};
  t[kSetUp] = set_up, t[kDescend] = descend, t[kHold] = hold, t[kShrink] = shrink, t[kFly] = fly;
  t[kPrepareFade] = prepare_fade, t[kFadeIn] = fade_in, t[kHoldLit] = hold_lit, t[kFadeOut] = fade_out;
  t[kHoldDark] = hold_dark, t[kRise] = rise, t[kRecall] = recall, t[kReturnHome] = return_home;
  return t;
}();

}  // namespace star_beam_sequence

int32_t ProcessQuenbyStarBeam(guest::Rdram rdram, const StarBeamCopy& copy, ScriptInstance script, bool isInitialCall) {
  using namespace star_beam_sequence;
  if (isInitialCall) {
    data::star_beam_progress(rdram) = 0;
    // The argument is read on the first call only and kept in scratch word 2 for the later ones.
    script.scratch(2) = static_cast<uint32_t>(ScriptArgs(script).next_int());
    phase(script) = kSetUp;
  }
  const auto kind = static_cast<int32_t>(script.scratch(2));
  const BattleActor player(rdram, battle_record(rdram).player_actor());
  Point target{};
  // A single target whose actor cannot be found ends the function here, before any phase step
  // runs.
  if (!aim(rdram, player, target))
    return kScriptDoneGoOn;
  const auto step = static_cast<int32_t>(phase(script));
  const EffectObject effect(rdram, static_cast<guest::addr_t>(data::star_beam_effect(rdram)));
  const ActorMotion ring = player.motion();
  // The members are filled by position, so the order must match Run. During set-up the beams view
  // gets address 0, as the effect does not exist until that step spawns it.
  const Run r{rdram,
              copy,
              script,
              kind,
              kind != 0 ? 1 : 0,
              kind != 0 ? 0 : 1,
              player,
              ring,
              target,
              player.target_count() == 1,
              effect,
              Effect78Part(rdram, step == kSetUp ? 0 : static_cast<guest::addr_t>(effect.data())),
              ring.position(),
              ring.goal()};
  // Bursts come before the phase step, so they use the positions and waits left by the previous
  // call.
  if (step >= kDescend && step <= kRise)
    throw_bursts(r, step);
  // The unsigned cast turns a negative phase into a large index, letting one comparison reject
  // both ends of the range.
  const auto index = static_cast<uint32_t>(step);
  const PhaseStep run = index < kPhaseSteps.size() ? kPhaseSteps[index] : nullptr;
  if (run == nullptr || !run(r))
    return kScriptBlocked;
  // Reached only when rise or return_home reports that no beam is active. The effect is then asked
  // to end through its flags.
  data::star_beam_progress(rdram) = 2;
  effect.flags() = effect.flags() | kEffectEndRequest;
  return kScriptDoneGoOn;
}

}  // namespace game
