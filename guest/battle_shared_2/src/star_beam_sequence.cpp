// The star beam's presentation, one shared source of the two star-power overlays that
// play it.

#include "battle_shared_2/star_beam_sequence.h"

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
  if (countdown(script) != 0) {
    countdown(script) = countdown(script) - 1;
    return false;
  }
  return true;
}

guest::Field<int32_t> word(guest::Rdram rdram, guest::addr_t table, int32_t i) {
  return guest::GlobalArray<int32_t, kBeams>{table}(rdram, i);
}

// A point whose three words are named fields of a view.
struct PointFields {
  guest::Field<float> x, y, z;
  void set(float vx, float vy, float vz) const {
    x = vx;
    y = vy;
    z = vz;
  }
};

float approach(float v, float t, float n) { return v + (t - v) / n; }

// One step of a point's travel toward q under its phase word and its travel countdown:
// true while the beam is active.
bool travel(guest::Rdram rdram, PointFields p, Point q, guest::Field<int32_t> wait, guest::Field<int32_t> steps,
            const Effect78Figure* steered) {
  if (wait < 0) {
    p.set(p.x + (q.x - p.x), p.y + (q.y - p.y), p.z + (q.z - p.z));
    return false;
  }
  if (wait > 0) {
    wait = wait - 1;
    return true;
  }
  if (steered != nullptr)
    steered->flags() = steered->flags() | kOrbitingFigureHeld;
  const float d = call::planar_distance(rdram, p.x, p.z, q.x, q.z);
  const auto c = static_cast<float>(static_cast<int32_t>(steps));
  p.set(p.x + (q.x - p.x) / c, p.y + (q.y - p.y) / c, p.z + (q.z - p.z) / c);
  if (steps == 1) {
    wait = -1;
    p.set(q.x, q.y, q.z);
  } else {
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

void set_base(Effect78Part beams, Vec3f current) {
  set_centre(beams, current);
  beams.x() = current.x();
  beams.y() = 0.0f;
  beams.z() = current.z();
}

void set_fade(Effect78Part beams, int32_t level) {
  beams.level() = level;
  beams.prim_rgba(3) = level;
}

}  // namespace star_beam_sequence

int32_t ProcessQuenbyStarBeam(guest::Rdram rdram, const StarBeamCopy& copy, ScriptInstance script, bool isInitialCall) {
  using namespace star_beam_sequence;
  if (isInitialCall) {
    data::star_beam_progress(rdram) = 0;
    script.scratch(2) = static_cast<uint32_t>(ScriptArgs(script).next_int());
    phase(script) = kSetUp;
  }
  const auto kind = static_cast<int32_t>(script.scratch(2));
  const int32_t b = kind != 0 ? 1 : 0;
  const int32_t first_beam = kind != 0 ? 0 : 1;

  const BattleActor player(rdram, battle_record(rdram).player_actor());
  ActorMotion ring = player.motion();
  Point target{kNoTargetPoint[0], kNoTargetPoint[1], kNoTargetPoint[2]};
  const bool one_target = player.target_count() == 1;
  if (one_target) {
    const BattleActor actor = call::actor_from_id(rdram, player.target_actor());
    if (!actor)
      return kScriptDoneGoOn;
    call::actor_part_by_index(rdram, actor, player.target_part());
    const Vec3f p = actor.position();
    const auto h = static_cast<int32_t>(actor.size_y());
    const float oy = p.y() + static_cast<float>(actor.draw_offset(1));
    target.x = static_cast<float>(actor.draw_offset(0)) + p.x();
    target.z = static_cast<float>(actor.draw_offset(2)) + p.z();
    if ((actor.flags() & kTargetHangs) != 0)
      target.y = oy - static_cast<float>(h);
    else if ((actor.flags() & kTargetHigh) != 0)
      target.y = static_cast<float>(2 * h) + oy;
    else
      target.y = static_cast<float>(h) + oy;
  }

  const auto step = static_cast<int32_t>(phase(script));
  const EffectObject effect(rdram, static_cast<guest::addr_t>(data::star_beam_effect(rdram)));
  const Effect78Part beams(rdram, step == kSetUp ? 0 : static_cast<guest::addr_t>(effect.data()));

  if (step >= kDescend && step <= kRise) {
    const guest::addr_t table = step == kRise ? copy.ascent_phases : copy.descent_phases;
    for (int32_t i = first_beam; i < kBeams; ++i) {
      guest::Field<int32_t> timer = data::star_beam_burst_timers(rdram, i);
      if (timer != 0) {
        timer = timer - 1;
        continue;
      }
      timer = kBurstEvery;
      const Effect78Figure figure = beams.figure(i);
      const bool waiting = word(rdram, table, i) > 0;
      effects::spawn_effect_72(rdram, kBurstKind, waiting ? figure.x() : figure.held_x(),
                               waiting ? figure.y() : figure.held_y(), waiting ? figure.z() : figure.held_z(),
                               kBurstWidth, kBurstHeight, kBurstScale, kBurstSprites, kBurstDuration);
    }
  }

  Vec3f current = ring.position(), goal = ring.goal();
  switch (step) {
    case kSetUp: {
      const Vec3f p = player.position();
      const float y0 = (static_cast<float>(player.size_y()) + p.y()) + kStartHeight;
      current.set(p.x(), y0 + kDescentHeight, p.z());
      goal.set(p.x(), y0, p.z());
      data::star_beam_effect(rdram) = effects::spawn_effect_78(rdram, b, p.x(), y0, p.z(), kEffectScale, 0);
      const EffectObject made_effect(rdram, static_cast<guest::addr_t>(data::star_beam_effect(rdram)));
      const Effect78Part made(rdram, static_cast<guest::addr_t>(made_effect.data()));
      ring.distance() = kWideRadius;
      made.level() = 0;
      made.orbit_radius() = ring.distance();
      made.prim_rgba(3) = 0;
      made.top_height() = kTopHeight;
      made.orbit_speed() = kOrbitSpeed;
      for (int32_t i = 0; i < kBeams; ++i)
        data::star_beam_burst_timers(rdram, i) = call::random_number(rdram, kBurstSpread);
      countdown(script) = kDescentFrames;
      call::sound_start(rdram, kLoopSound + b);
      phase(script) = kDescend;
      break;
    }
    case kDescend:
      current.y() = approach(current.y(), goal.y(), kDescentSteps);
      set_centre(beams, current);
      beams.level() = 0;
      beams.orbit_radius() = ring.distance();
      beams.prim_rgba(3) = 0;
      if (waited(script)) {
        countdown(script) = kHoldFrames;
        phase(script) = kHold;
      }
      break;
    case kHold:
      if (waited(script)) {
        call::btl_cam_use_preset_unless_locked(rdram, kFirstCamPreset);
        call::btl_cam_start_move(rdram, kFirstCamMove);
        countdown(script) = kShrinkFrames;
        phase(script) = kShrink;
      }
      break;
    case kShrink:
      ring.distance() = ring.distance() + (kNarrowRadius - ring.distance()) * kShrinkShare;
      beams.orbit_radius() = ring.distance();
      if (waited(script)) {
        goal.set(target.x, target.y, target.z);
        for (int32_t i = 0; i < kBeams; ++i)
          data::star_beam_travel_timers(rdram, i) = kFlySteps;
        call::sound_start(rdram, kTravelSound + b);
        phase(script) = kFly;
      }
      break;
    case kFly: {
      ring.distance() = ring.distance() + (kWideRadius - ring.distance()) * kWidenShare;
      beams.orbit_radius() = ring.distance();
      const bool active = travel(rdram, {current.x(), current.y(), current.z()}, {goal.x(), goal.y(), goal.z()},
                                 word(rdram, copy.descent_phases, 1), data::star_beam_travel_timers(rdram, 1), nullptr);
      set_base(beams, current);
      if (active)
        break;
      current.set(goal.x(), goal.y(), goal.z());
      set_base(beams, current);
      for (int32_t i = first_beam; i < kBeams; ++i) {
        word(rdram, copy.descent_phases, i) = 1;
        beams.figure(i).flags() = beams.figure(i).flags() & ~kOrbitingFigureHeld;
      }
      call::btl_cam_use_preset_unless_locked(rdram, kSecondCamPreset);
      call::btl_cam_start_move(rdram, kSecondCamMove);
      countdown(script) = kPrepareFrames;
      phase(script) = kPrepareFade;
      break;
    }
    case kPrepareFade:
      if (!waited(script))
        break;
      ring.move_time() = 0;
      set_fade(beams, 0);
      if (kind != 0)
        for (int32_t c = 0; c < 3; ++c) {
          beams.prim_rgba(c) = kFirstColour[c];
          beams.env_rgba(c) = kSecondColour[c];
        }
      {
        const ScriptInstance finale = call::launch_script(rdram, copy.finale_script, kFinalePriority, kFinaleFlags);
        finale.localWords(kFinaleX) = guest::trunc_w(current.x());
        finale.localWords(kFinaleY) = guest::trunc_w(current.y() * kFinaleHeightShare);
        finale.localWords(kFinaleZ) = guest::trunc_w(current.z());
        finale.localWords(kFinaleKind) = kind;
      }
      call::sound_start(rdram, kFadeSound);
      countdown(script) = kFadeInFrames;
      phase(script) = kFadeIn;
      break;
    case kFadeIn: {
      const auto raised = static_cast<int16_t>(ring.move_time() + kFadeStep);
      ring.move_time() = raised >= kFullFade + 1 ? static_cast<int16_t>(kFullFade) : raised;
      set_fade(beams, ring.move_time());
      if (!waited(script))
        break;
      data::star_beam_progress(rdram) = 1;
      bool recall = false;
      if (kind == 0 && one_target) {
        const BattleActor actor = call::actor_from_id(rdram, player.target_actor());
        const ActorPartRecord part = call::actor_part_by_index(rdram, actor, player.target_part());
        // A target without that part keeps the ring over it, as any other target does.
        recall = part && (part.flags3() & kPartRecallsBeams) != 0;
      }
      if (recall) {
        phase(script) = kRecall;
      } else {
        countdown(script) = kLitFrames;
        phase(script) = kHoldLit;
      }
      break;
    }
    case kHoldLit:
      if (waited(script)) {
        countdown(script) = kFadeOutHold;
        phase(script) = kFadeOut;
      }
      break;
    case kFadeOut: {
      const int32_t lowered = ring.move_time() - kFadeStep;
      ring.move_time() = static_cast<int16_t>(lowered < 0 ? 0 : lowered);
      set_fade(beams, ring.move_time());
      if (waited(script)) {
        countdown(script) = kFadeOutFrames;
        phase(script) = kHoldDark;
      }
      break;
    }
    case kHoldDark:
      if (waited(script)) {
        goal.set(target.x, target.y + kRiseHeight, target.z);
        countdown(script) = kRiseFrames;
        phase(script) = kRise;
      }
      break;
    case kRise: {
      if (countdown(script) != 0) {
        countdown(script) = countdown(script) - 1;
        if (countdown(script) == 0) {
          call::sound_loop_stop(rdram, kLoopReleased + b, 1);
          call::sound_start(rdram, kTravelSound + b);
        }
      }
      bool active = false;
      for (int32_t i = first_beam; i < kBeams; ++i) {
        guest::Field<int32_t> wait = word(rdram, copy.ascent_phases, i);
        if (wait < 0)
          continue;
        active = true;
        if (wait > 0) {
          wait = wait - 1;
          continue;
        }
        const Effect78Figure figure = beams.figure(i);
        figure.flags() = figure.flags() | kOrbitingFigureHeld;
        figure.held_y() = approach(figure.held_y(), goal.y(), kRiseSteps);
        if (std::fabs(static_cast<double>(figure.held_y() - goal.y())) < kRiseArrival)
          wait = -1;
      }
      if (!active)
        break;
      return kScriptBlocked;
    }
    case kRecall:
      set_fade(beams, 0);
      for (int32_t i = 0; i < kBeams; ++i)
        data::star_beam_travel_timers(rdram, i) = kHomeSteps;
      call::sound_loop_stop(rdram, kLoopReleased + b, 0);
      phase(script) = kReturnHome;
      return kScriptBlocked;
    case kReturnHome: {
      bool active = false;
      for (int32_t i = first_beam; i < kBeams; ++i) {
        const Vec3f home(rdram, copy.home_points + 12u * static_cast<uint32_t>(i));
        const Effect78Figure figure = beams.figure(i);
        active |= travel(rdram, {figure.held_x(), figure.held_y(), figure.held_z()}, {home.x(), home.y(), home.z()},
                         word(rdram, copy.descent_phases, i), data::star_beam_travel_timers(rdram, i), &figure);
      }
      if (!active)
        break;
      return kScriptBlocked;
    }
    default:
      return kScriptBlocked;
  }
  if (step != kRise && step != kReturnHome)
    return kScriptBlocked;
  data::star_beam_progress(rdram) = 2;
  effect.flags() = effect.flags() | kEffectEndRequest;
  return kScriptDoneGoOn;
}

}  // namespace game
