// Battle area s215's pictures of effect 0x5e: three instances sent round a centre on a
// widening, slowing circle, and a fan of six streaks with random colours.

#include "battle_unique/s215_effects.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "effect_overlays/bolt.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace s215_ring_and_fan {

// The ring: each instance a bolt from high above the centre down to it.
constexpr int32_t kRingKind = 2, kRingLife = 60, kRingFrames = 45;
constexpr float kRingTop = 200.0f, kRingWidth = 1.0f;
// The three start 120 degrees apart, at 0, 120 and 240, and share one speed, which keeps them
// evenly spaced.
constexpr float kRingRadius = 10.0f, kRingAngleApart = 120.0f, kRingSpeed = 15.0f;
// Added while the frame counter goes from 45 down to 11. That is 35 steps, so the radius grows
// from 10 to 62.5 and then holds for the last ten frames.
constexpr double kRingGrowth = 1.5;
constexpr int32_t kRingGrowsFrom = 11, kRingSlowsFrom = 31;  // frames left at or above these

// The ring entries keep only the instance address; the data behind it is looked up afresh each
// time it is needed.
Effect5eData bolt_data(guest::Rdram rdram, guest::addr_t instance) {
  return Effect5eData(rdram, EffectObject(rdram, instance).data());
}

// The first call allocates the entries and spawns the bolts at the centre; each of the next 45
// calls moves them one step, and the last of those frees the block. The state between calls lives
// in the actor's work block. The caller supplies `slow_down`, the amount taken off the speed per
// frame.
int32_t spin_effect_ring(guest::Rdram rdram, ScriptInstance script, bool isInitialCall,
                         guest::Global<double> slow_down) {
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  // Tested on each call and before anything is allocated, so without an owner the script step
  // simply ends.
  if (!actor)
    return kScriptDoneGoOn;
  if (isInitialCall) {
    // One block holds all entries. Its address stays in the actor's work_block across calls, so
    // that field must not be reused until the ring is over.
    actor.work_block() = call::game_alloc(rdram, EffectRingEntry::kSize * kEffectTrioEntries);
    ScriptArgs args(script);
    const auto x = static_cast<float>(args.next_int());
    const auto z = static_cast<float>(args.next_int());
    for (int32_t i = 0; i < kEffectTrioEntries; ++i) {
      const EffectRingEntry entry = EffectRingEntry(rdram, actor.work_block()).at(i);
      // The bolt runs from height 200 straight down to 0 at the centre. Its life of 60 outlasts
      // the 45 frames of movement, and this function does not free the instance itself.
      entry.instance() = effects::spawn_effect_5e(rdram, kRingKind, x, kRingTop, z, x, 0.0f, z, kRingWidth, kRingLife);
      entry.centre_x() = x;
      entry.centre_y() = 0.0f;
      entry.centre_z() = z;
      entry.radius() = kRingRadius;
      entry.angle() = kRingAngleApart * static_cast<float>(i);
      entry.speed() = kRingSpeed;
      entry.frames_left() = kRingFrames;
    }
    return kScriptBlocked;
  }
  for (int32_t i = 0; i < kEffectTrioEntries; ++i) {
    const EffectRingEntry entry = EffectRingEntry(rdram, actor.work_block()).at(i);
    // Taken before the countdown, so both thresholds below compare against the same value, 45 on
    // the first moving call.
    const int32_t n = entry.frames_left();
    // The place is worked out before radius and angle advance: the first move puts entry 0 at
    // radius 10 and angle 0, 10 units along +x from the centre.
    const float px = entry.centre_x() + entry.radius() * call::cosine_degrees(rdram, entry.angle());
    const float pz = entry.centre_z() + entry.radius() * call::sine_degrees(rdram, entry.angle());
    const Effect5eData bolt = bolt_data(rdram, entry.instance());
    // The bolt's own position and both of its ends get the same x and z, which keeps it upright.
    // The heights set at spawning stay as they are.
    bolt.x() = px;
    bolt.start(0) = px;
    bolt.end(0) = px;
    bolt.z() = pz;
    bolt.start(2) = pz;
    bolt.end(2) = pz;
    if (n >= kRingGrowsFrom)
      entry.radius() = static_cast<float>(static_cast<double>(entry.radius()) + kRingGrowth);
    // The angle advances by the present speed before that speed is reduced, so a reduction first
    // shows in the following frame.
    entry.angle() = entry.angle() + entry.speed();
    // Holds while the counter goes from 45 to 31, so the speed is reduced 15 times and then stays
    // constant.
    if (n >= kRingSlowsFrom)
      entry.speed() = static_cast<float>(static_cast<double>(entry.speed()) - slow_down(rdram).get());
    entry.frames_left() = n - 1;
  }
  // Entry 0 can speak for all three, since they start with the same count and lose one on each
  // call.
  if (EffectRingEntry(rdram, actor.work_block()).frames_left() > 0)
    return kScriptBlocked;
  call::game_free(rdram, actor.work_block());
  return kScriptDoneGoOn;
}

// The fan: streaks of 11 frames, 200 units long, from a point raised by the size.
constexpr int32_t kFanKind = 1, kFanLife = 11, kFanStreaks = 6;
// A random turn is added to each streak's base angle and 15 taken off again, so it can lean to
// either side: a draw of 0 turns it by -15, a draw of 20 by +5.
constexpr int32_t kFanTurnRange = 30, kFanTurnBack = 15, kColourRange = 256;
constexpr float kFanLength = 200.0f, kFanRaise = 36.0f, kFanDepth = 20.0f;
constexpr int8_t kStatus10 = 10;

}  // namespace s215_ring_and_fan

// The two ring natives run the same code and differ only in the guest value passed as the
// slow-down.
int32_t b_area_s215_SpinEffectRing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return s215_ring_and_fan::spin_effect_ring(rdram, script, isInitialCall, data::b_area_s215_ring_slow_down);
}
GUEST_FUNCTION(kS215AreaSection, 0x8021B678, b_area_s215_SpinEffectRing)

int32_t SpawnOrbitingEffectTrio(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return s215_ring_and_fan::spin_effect_ring(rdram, script, isInitialCall, data::b_area_s215_orbit_slow_down);
}
GUEST_FUNCTION(kS215AreaSection, 0x8021CFC0, SpawnOrbitingEffectTrio)

int32_t b_area_s215_SprayEffectFan(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s215_ring_and_fan;
  int32_t angles[kFanStreaks];
  for (int32_t i = 0; i < kFanStreaks; ++i)
    angles[i] = data::b_area_s215_fan_angles(rdram, i);
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  if (!actor)
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  const int32_t x = args.next_int();
  int32_t y = args.next_int();
  const int32_t z = args.next_int();
  const float size = args.next_float();
  // Both branches raise the start height in proportion to size and cut it to a whole number. With
  // status key 10 the factor is a double read from guest data; otherwise it is 36, so y = 10 and
  // size = 1.5 give 64.
  if (actor.status_key() == kStatus10)
    y = guest::trunc_w(static_cast<double>(y) + static_cast<double>(size) * data::b_area_s215_fan_height_factor(rdram));
  else
    y = guest::trunc_w(static_cast<float>(y) + size * kFanRaise);
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
  for (int32_t i = 0; i < kFanStreaks; ++i) {
    // Drawn anew for each streak, so neighbouring streaks do not keep a fixed distance.
    const auto a = static_cast<float>(angles[i] + call::random_number(rdram, kFanTurnRange) - kFanTurnBack);
    // Sine goes with x and cosine with y, so an angle of 0 points straight up and 90 towards +x.
    // The end point is cut to whole units.
    const int32_t tx = guest::trunc_w(fx + kFanLength * call::sine_degrees(rdram, a));
    const int32_t ty = guest::trunc_w(fy + kFanLength * call::cosine_degrees(rdram, a));
    // Each streak ends 20 units further along z than it starts. Its life is handed to the effect,
    // so the instance address need not be kept.
    const Effect5eData streak =
        bolt_data(rdram, effects::spawn_effect_5e(rdram, kFanKind, fx, fy, fz, static_cast<float>(tx),
                                                  static_cast<float>(ty), fz + kFanDepth, size, kFanLife));
    // The three components are drawn independently, and only after spawning, as the spawn call
    // takes no colour.
    for (int32_t c = 0; c < 3; ++c)
      streak.prim_rgb(c) = call::random_number(rdram, kColourRange);
  }
  // All six are spawned in a single call, with no state held in the actor's work block.
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kS215AreaSection, 0x8021B9A8, b_area_s215_SprayEffectFan)

}  // namespace game
