// Battle area s215's effect trios: three instances of effect 0x85 spawned one after
// another, driven frame by frame from the actor's work block and freed when their time is
// up; the trio is over on the call after the last one was freed.

#include <cmath>

#include "battle_unique/s215_effects.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "effect_overlays/afterimage_shape.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace s215_effect_trios {

// Passed as the duration when spawning; the entries below count their own frames and free the
// instance explicitly.
constexpr int32_t kShapeKind = 0, kLastsUntilFreed = -1;
constexpr int8_t kStatus10 = 10;
constexpr int32_t kOpaque = 255;

// With a first delay of 1 and a step of 10, the three delays are 1, 11 and 21 calls.
constexpr int32_t kScaleDelay = 1, kScaleDelayStep = 10, kScaleFrames = 40, kScaleFadeBelow = 11;
constexpr float kScaleFramesF = 40.0f, kScaleSpin = 9.0f;
constexpr double kScaleFadeStep = 0.1, kScaleFadeBase = 0.5, kScaleOpaque = 255.0;

// With a first delay of 1 and a step of 16, the three delays are 1, 17 and 33 calls.
constexpr int32_t kRiseDelay = 1, kRiseDelayStep = 16, kRiseFrames = 50, kRiseFadeBelow = 17, kRiseFadeFrames = 16;
constexpr float kRiseStartPitch = 90.0f, kRiseSpin = 18.0f;
constexpr int32_t kRiseBands = 4;

// Goes from the instance address to its object and on to the object's data. Usable only after
// spawn has filled in the entry's instance and before that instance is freed.
Effect85Part shape_data(guest::Rdram rdram, guest::addr_t instance) {
  return Effect85Part(rdram, EffectObject(rdram, instance).data());
}

// The entries' values into the instance's data: place, angles, size and both opacities.
template <class Entry>
void show(guest::Rdram rdram, Entry entry, float size) {
  // The entry holds the current state and the instance's data is overwritten from it, so changes
  // made directly to these fields do not last past the next call.
  const Effect85Part part = shape_data(rdram, entry.instance());
  part.x() = entry.x();
  part.y() = entry.y();
  part.z() = entry.z();
  for (int32_t axis = 0; axis < 3; ++axis)
    part.angle(axis) = entry.rotation(axis);
  part.size() = size;
  part.core_alpha() = entry.opacity_a();
  part.outer_alpha() = entry.opacity_b();
}

// Creates the instance for an entry whose delay has run out. The address is stored first because
// shape_data needs it, and the angles are written afterwards because the spawn call does not take
// them.
template <class Entry>
void spawn(guest::Rdram rdram, Entry entry, float size) {
  entry.instance() =
      effects::spawn_effect_85(rdram, kShapeKind, entry.x(), entry.y(), entry.z(), size, kLastsUntilFreed);
  const Effect85Part part = shape_data(rdram, entry.instance());
  for (int32_t axis = 0; axis < 3; ++axis)
    part.angle(axis) = entry.rotation(axis);
}

// The block freed once every entry was found finished; 2 then, else 0.
int32_t finish_when_all_over(guest::Rdram rdram, BattleActor actor, int32_t finished) {
  // The count covers entries that were already marked before this pass, so the block outlives the
  // call that frees the last instance by one more call.
  if (finished < kEffectTrioEntries)
    return kScriptBlocked;
  call::game_free(rdram, actor.work_block());
  return kScriptDoneGoOn;
}

// The first call only fills the entries. Each entry then waits out its delay, spawns, shrinks and
// spins for 40 calls and is freed. Counting calls after the first, the last entry spawns on call
// 21, is freed on call 61, and call 62 releases the block and ends the step.
int32_t scale_effect_trio(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  if (!actor)
    return kScriptDoneGoOn;
  if (isInitialCall) {
    ScriptArgs args(script);
    const auto x = static_cast<float>(args.next_int());
    const auto y = static_cast<float>(args.next_int());
    const auto z = static_cast<float>(args.next_int());
    const float start = args.next_float(), end = args.next_float();
    actor.work_block() = call::game_alloc(rdram, EffectTrioEntry::kSize * kEffectTrioEntries);
    for (int32_t i = 0; i < kEffectTrioEntries; ++i) {
      const EffectTrioEntry entry = EffectTrioEntry(rdram, actor.work_block()).at(i);
      entry.x() = x;
      entry.y() = y;
      entry.z() = z;
      entry.start_size() = start;
      entry.end_size() = end;
      entry.size() = start;
      entry.delay() = kScaleDelay + kScaleDelayStep * i;
      entry.frames_left() = kScaleFrames;
      entry.opacity_a() = kOpaque;
      entry.opacity_b() = kOpaque;
      for (int32_t axis = 0; axis < 3; ++axis)
        entry.rotation(axis) = 0.0f;
      entry.finished() = 0;
    }
    return kScriptBlocked;
  }
  int32_t finished = 0;
  for (int32_t i = 0; i < kEffectTrioEntries; ++i) {
    const EffectTrioEntry entry = EffectTrioEntry(rdram, actor.work_block()).at(i);
    // An entry still waiting does nothing but count down. The call that spawns it does not animate
    // it; movement starts on the next one.
    if (entry.delay() > 0) {
      entry.delay() = entry.delay() - 1;
      if (entry.delay() == 0) {
        spawn(rdram, entry, entry.size());
        // Set on the new instance's data, so it has to follow the spawn. The rising trio leaves
        // this field alone.
        shape_data(rdram, entry.instance()).depth_tested() = 0;
      }
      continue;
    }
    // A finished entry's instance is gone, so it must be skipped before anything below touches
    // that address.
    if (entry.finished() != 0) {
      ++finished;
      continue;
    }
    const int32_t n = entry.frames_left();
    // The size comes down to the end size in equal steps. With start 4 and end 2, n = 40 gives 4
    // and n = 20 gives 3.
    entry.size() =
        entry.end_size() + std::fabs(entry.start_size() - entry.end_size()) * static_cast<float>(n) / kScaleFramesF;
    entry.rotation(2) = entry.rotation(2) + kScaleSpin;
    // n / 2 is an integer division, so the opacity drops on every second frame: n = 10 gives 255,
    // while 9 and 8 both give 229.
    if (n < kScaleFadeBelow) {
      const int32_t opacity =
          guest::trunc_w((static_cast<double>(n / 2) * kScaleFadeStep + kScaleFadeBase) * kScaleOpaque);
      entry.opacity_a() = opacity;
      entry.opacity_b() = opacity;
    }
    entry.frames_left() = n - 1;
    // On the last frame the instance is freed instead of being shown. The mark keeps later calls
    // from using or freeing it again.
    if (entry.frames_left() <= 0) {
      call::free_effect_instance(rdram, EffectObject(rdram, entry.instance()));
      entry.finished() = 1;
    } else {
      show(rdram, entry, entry.size());
    }
  }
  return finish_when_all_over(rdram, actor, finished);
}

// A negative slot means the literal number is used; otherwise the value is read from this copy's
// table of eight doubles in guest memory, so slots run from 0 to 7.
double number_or_constant(guest::Rdram rdram, const RiseTrioCopy& copy, double number, int32_t slot) {
  return slot < 0 ? number : guest::GlobalArray<double, 8>{copy.constants}(rdram, slot).get();
}

// The rise per frame at height y: the step of the first band whose limit y is below.
double rise_step(guest::Rdram rdram, const RiseTrioCopy& copy, const RiseBand* bands, float y) {
  // The first match wins, so the limits have to be in ascending order. The last band serves all
  // remaining heights and its limit is not read.
  for (int32_t i = 0; i < kRiseBands - 1; ++i) {
    if (static_cast<double>(y) < number_or_constant(rdram, copy, bands[i].limit, bands[i].limit_slot))
      return number_or_constant(rdram, copy, bands[i].step, bands[i].step_slot);
  }
  return number_or_constant(rdram, copy, bands[kRiseBands - 1].step, bands[kRiseBands - 1].step_slot);
}

// Like the scaling trio in its stages, but the entries climb at a speed that depends on their
// height. Counting calls after the first, the last entry spawns on call 33, is freed on call 83,
// and call 84 releases the block. `copy` supplies the bands, the constants and the handling of the
// last frame.
int32_t rise_effect_trio(guest::Rdram rdram, const RiseTrioCopy& copy, ScriptInstance script, bool isInitialCall) {
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  if (!actor)
    return kScriptDoneGoOn;
  if (isInitialCall) {
    ScriptArgs args(script);
    const auto x = static_cast<float>(args.next_int());
    const auto y = static_cast<float>(args.next_int());
    const auto z = static_cast<float>(args.next_int());
    float size = args.next_float();
    // Slot 0 is not negative, so the factor comes from the copy's table and the 0.0 passed along
    // is ignored.
    if (actor.status_key() == kStatus10)
      size = static_cast<float>(static_cast<double>(size) * number_or_constant(rdram, copy, 0.0, 0));
    actor.work_block() = call::game_alloc(rdram, RiseTrioEntry::kSize * kEffectTrioEntries);
    for (int32_t i = 0; i < kEffectTrioEntries; ++i) {
      const RiseTrioEntry entry = RiseTrioEntry(rdram, actor.work_block()).at(i);
      entry.x() = x;
      entry.y() = y;
      entry.z() = z;
      entry.size() = size;
      entry.delay() = kRiseDelay + kRiseDelayStep * i;
      entry.frames_left() = kRiseFrames;
      entry.opacity_a() = kOpaque;
      entry.opacity_b() = kOpaque;
      entry.rotation(0) = kRiseStartPitch;
      entry.rotation(1) = 0.0f;
      entry.rotation(2) = 0.0f;
      entry.finished() = 0;
    }
    return kScriptBlocked;
  }
  // Chosen on every call, so a change of the actor's status key during the rise switches the bands
  // at once. The size, by contrast, was fixed on the first call.
  const RiseBand* const bands = actor.status_key() == kStatus10 ? copy.status10_bands : copy.bands;
  int32_t finished = 0;
  for (int32_t i = 0; i < kEffectTrioEntries; ++i) {
    const RiseTrioEntry entry = RiseTrioEntry(rdram, actor.work_block()).at(i);
    if (entry.delay() > 0) {
      entry.delay() = entry.delay() - 1;
      if (entry.delay() == 0)
        spawn(rdram, entry, entry.size());
      continue;
    }
    if (entry.finished() != 0) {
      ++finished;
      continue;
    }
    // The step is looked up at the height before the move, so an entry that crosses a limit
    // changes speed one frame later. The sum is made in double and stored as float.
    entry.y() = static_cast<float>(static_cast<double>(entry.y()) + rise_step(rdram, copy, bands, entry.y()));
    entry.rotation(1) = entry.rotation(1) + kRiseSpin;
    const int32_t n = entry.frames_left();
    // Multiplying before dividing matters, because n / 16 alone would be 0 for every n below 16.
    // As written, n = 16 gives 255, 8 gives 127 and 1 gives 15.
    if (n < kRiseFadeBelow) {
      entry.opacity_a() = n * kOpaque / kRiseFadeFrames;
      entry.opacity_b() = n * kOpaque / kRiseFadeFrames;
    }
    entry.frames_left() = n - 1;
    const bool over = entry.frames_left() <= 0;
    // Has to precede the free below, since it writes into the instance's data. On the last frame
    // it runs only for copies that ask for it.
    if (!over || copy.writes_last_frame)
      show(rdram, entry, entry.size());
    if (over) {
      call::free_effect_instance(rdram, EffectObject(rdram, entry.instance()));
      entry.finished() = 1;
    }
  }
  return finish_when_all_over(rdram, actor, finished);
}

}  // namespace s215_effect_trios

// The copies of this function have no values of their own, so the second parameter goes unused and
// all of them share one body.
int32_t b_area_s215_ScaleEffectTrio(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                    bool isInitialCall) {
  return s215_effect_trios::scale_effect_trio(rdram, script, isInitialCall);
}
GUEST_COPY_FAMILY(kScaleEffectTrioCopies, b_area_s215_ScaleEffectTrio, 980)

int32_t SpawnScalingEffectTrio(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return s215_effect_trios::scale_effect_trio(rdram, script, isInitialCall);
}
GUEST_FUNCTION(kS215AreaSection, 0x80219444, SpawnScalingEffectTrio)

int32_t b_area_s215_RiseEffectTrio(guest::Rdram rdram, const RiseTrioCopy& copy, ScriptInstance script,
                                   bool isInitialCall) {
  // Copies differ only through `copy`, which is passed on unchanged; SpawnRisingEffectTrio uses
  // the same body with its own family of copies.
  return s215_effect_trios::rise_effect_trio(rdram, copy, script, isInitialCall);
}
GUEST_COPY_FAMILY(kRiseEffectTrioCopies, b_area_s215_RiseEffectTrio, 1116)

int32_t SpawnRisingEffectTrio(guest::Rdram rdram, const RiseTrioCopy& copy, ScriptInstance script, bool isInitialCall) {
  return s215_effect_trios::rise_effect_trio(rdram, copy, script, isInitialCall);
}
GUEST_COPY_FAMILY(kSpawnRisingEffectTrioCopies, SpawnRisingEffectTrio)

}  // namespace game
