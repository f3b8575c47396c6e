// The dupleshade kit's effect record: its driver, which keeps one of two effect 0x73
// instances on the own actor, bobbing with it, and renews it when the script asks for
// the other or the actor's status changes; and the script functions that switch and
// stop it.

#include "battle_shared_1/dupleshade_kit.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "effect_overlays/bursting_ring.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace dupleshade_fx {

// Keeps a small record in guest memory, reached through a word of the actor, and positions an
// effect around the actor from it on each driver call. The driver's initial call allocates and
// fills the record, so it has to come before the setters and the stop function, which find the
// same record through the actor. The setters change single words only; the driver acts on them the
// next time it runs, by spawning, moving or ending instances. A zero effect word means that no
// instance is held, and a zero active word makes the driver finish.
constexpr int32_t kBobStep = 15;
constexpr float kBobAmplitude = 3.0f;
constexpr float kTwoPi = 6.28318f, kFullTurn = 360.0f;
constexpr int8_t kShrinkingStatus = 10, kBobHoldingStatus = 8;
constexpr float kShrunkScale = 0.4f, kScale = 1.0f;
constexpr double kHeight = 12.0;
constexpr float kOutOfSight = -1000.0f;
constexpr int32_t kEffectCount = 5, kEffectLife = 0;

// The result is a view on guest memory, so writes through it change the record itself. The actor's
// word holds the block address only once the driver's initial call has stored it.
DupleshadeFxRecord record_of(guest::Rdram rdram, BattleActor actor, uint32_t record_word) {
  // The row names the actor word by its offset in the actor.
  return DupleshadeFxRecord(rdram, guest::load<uint32_t>(rdram, actor.address() + record_word));
}

// The scale is chosen here, at spawn time, and place() leaves it alone. A status change therefore
// needs a fresh instance: entering status 10 takes the scale from 1.0 to 0.4.
guest::addr_t spawn(guest::Rdram rdram, BattleActor actor, int32_t kind, float x, float y, float z) {
  const float scale = actor.status_key() == kShrinkingStatus ? kShrunkScale : kScale;
  return effects::spawn_effect_73(rdram, kind, x, y, z, scale, kEffectCount, kEffectLife);
}

// An instance asked to end leaves its slot; an empty slot is passed over.
void end(guest::Rdram rdram, guest::Field<uint32_t> slot) {
  if (slot == 0u)
    return;
  const EffectObject effect(rdram, slot);
  effect.flags() = effect.flags() | kEffectEndRequest;
  // This writes through to the record word; the zero is what makes the driver spawn again when
  // this kind is next wanted.
  slot = 0u;
}

// The effect address must not be zero; the driver fills an empty slot before it calls this.
void place(guest::Rdram rdram, guest::addr_t effect, float x, float y, float z) {
  const Effect73Part data(rdram, EffectObject(rdram, effect).data());
  data.x() = x, data.y() = y, data.z() = z;
}

// The member pointer picks the word to write, so the three setters share one body and each takes
// one script argument.
int32_t set_word(guest::Rdram rdram, uint32_t record_word, ScriptInstance script,
                 guest::Field<int32_t> (DupleshadeFxRecord::*word)() const) {
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const DupleshadeFxRecord record = record_of(rdram, actor, record_word);
  ScriptArgs args(script);
  (record.*word)() = args.next_int();
  return kScriptDoneGoOn;
}

}  // namespace dupleshade_fx

// The initial call sets up the record and then runs on into the per-frame part, so the effect is
// already placed in that call. Later calls keep returning kScriptBlocked until the active word is
// zero.
int32_t RunDupleshadeFx(guest::Rdram rdram, const DupleshadeFxCopy& copy, ScriptInstance script, bool isInitialCall) {
  using namespace dupleshade_fx;
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  if (isInitialCall) {
    const guest::addr_t block = call::game_alloc(rdram, DupleshadeFxRecord::kSize);
    guest::store<uint32_t>(rdram, actor.address() + copy.record_word, block);
    const DupleshadeFxRecord r(rdram, block);
    r.bob_enabled() = 1, r.bob_angle() = 0, r.shown() = 1, r.variant() = 0;
    const Vec3f at = actor.position();
    r.kind0_effect() = spawn(rdram, actor, 0, at.x(), at.y(), at.z());
    r.kind1_effect() = spawn(rdram, actor, 1, at.x(), kOutOfSight, at.z());
    r.active() = 1;
    // Recorded at setup so that the comparison at the end of this same call does not take the
    // starting status for a change.
    r.status_seen() = actor.status_key();
  }
  const DupleshadeFxRecord r = record_of(rdram, actor, copy.record_word);
  if (r.active() == 0)
    return kScriptDoneGoOn;
  const int8_t key = actor.status_key();
  // Status 8 or a zero bob_enabled holds the angle, but the offset is still computed from it, so
  // the actor stays at the height it had reached.
  if (r.bob_enabled() != 0 && key != kBobHoldingStatus) {
    // At 15 degrees a call, a full turn takes 24 calls.
    r.bob_angle() = r.bob_angle() + kBobStep;
    r.bob_angle() = guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(r.bob_angle().get())));
  }
  const float angle = (static_cast<float>(r.bob_angle().get()) * kTwoPi) / kFullTurn;
  // Truncation toward zero leaves whole steps: at 45 degrees 3 * 0.707 is about 2.12, which gives
  // 2, and at 225 degrees the result is -2.
  const int32_t bob = guest::trunc_w(kBobAmplitude * call::sine_radians(rdram, angle));
  // The same bob also goes into y below, which keeps the effect in step with the actor.
  actor.extra_height() = static_cast<int8_t>(bob);
  const double height = key == kShrinkingStatus ? guest::load<double>(rdram, copy.raised_height) : kHeight;
  const Vec3f at = actor.position();
  const float x = static_cast<float>(actor.draw_offset(0)) + at.x();
  // Only the height is added in double; the inner sums are rounded to float first, so regrouping
  // the terms could change the last bits of y.
  const float y = static_cast<float>(
      static_cast<double>(static_cast<float>(static_cast<int8_t>(bob)) +
                          (static_cast<float>(actor.draw_offset(1)) + at.y())) +
      height);
  const float z = static_cast<float>(actor.draw_offset(2)) + at.z();
  if (r.shown() == 0) {
    end(rdram, r.kind0_effect());
    end(rdram, r.kind1_effect());
  } else if (r.variant() == 0) {
    if (r.kind0_effect() == 0u)
      r.kind0_effect() = spawn(rdram, actor, 0, x, y, z);
    end(rdram, r.kind1_effect());
    place(rdram, r.kind0_effect(), x, y, z);
  } else if (r.variant() == 1) {
    end(rdram, r.kind0_effect());
    if (r.kind1_effect() == 0u)
      r.kind1_effect() = spawn(rdram, actor, 1, x, y, z);
    place(rdram, r.kind1_effect(), x, y, z);
  }
  // A new status: the shown instance comes back next frame with the new status's scale.
  if (r.status_seen() != key && r.shown() != 0) {
    end(rdram, r.kind0_effect());
    end(rdram, r.kind1_effect());
  }
  // Updated while hidden too: an instance spawned on showing again reads the current status for
  // its scale, so no renewal is owed.
  r.status_seen() = key;
  return kScriptBlocked;
}

int32_t SetDupleshadeFxBob(guest::Rdram rdram, const DupleshadeFxWordCopy& copy, ScriptInstance script, bool) {
  return dupleshade_fx::set_word(rdram, copy.record_word, script, &DupleshadeFxRecord::bob_enabled);
}

int32_t SetDupleshadeFxShown(guest::Rdram rdram, const DupleshadeFxWordCopy& copy, ScriptInstance script, bool) {
  return dupleshade_fx::set_word(rdram, copy.record_word, script, &DupleshadeFxRecord::shown);
}

// The driver handles 0 and 1; with another value it neither moves nor swaps the instances, though
// a status change still ends them.
int32_t SetDupleshadeFxVariant(guest::Rdram rdram, const DupleshadeFxWordCopy& copy, ScriptInstance script, bool) {
  return dupleshade_fx::set_word(rdram, copy.record_word, script, &DupleshadeFxRecord::variant);
}

// With active cleared, the driver's next call returns before it reads the effect words, so the
// addresses left in them are not used there.
int32_t StopDupleshadeFx(guest::Rdram rdram, const DupleshadeFxWordCopy& copy, ScriptInstance script, bool) {
  using namespace dupleshade_fx;
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const DupleshadeFxRecord r = record_of(rdram, actor, copy.record_word);
  // The instances are asked to end; their words keep the addresses.
  const guest::addr_t kind0 = r.kind0_effect();
  r.active() = 0;
  for (const guest::addr_t effect : {kind0, static_cast<guest::addr_t>(r.kind1_effect())}) {
    if (effect != 0) {
      const EffectObject e(rdram, effect);
      e.flags() = e.flags() | kEffectEndRequest;
    }
  }
  return kScriptDoneGoOn;
}

}  // namespace game
