// Entity script functions, shared by the rooms whose scripts act on one world entity.

#include "room_shared_9/entity_scripts.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/entities.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Local words that hold the entity's index. Functions that use word 10 leave the low words free
// for other values, such as a position.
constexpr int kIndexWord = 0, kRemovalIndexWord = 10;
constexpr uint32_t kEntityFlag100000 = 0x00100000;
constexpr uint32_t kDataByte30 = 0x30;
// The animation script's offset in the animator's data; the animator relocates it.
constexpr guest::addr_t kAnimatorScript = 0x1E4;
constexpr int32_t kGlobalWord0 = -50000000;
constexpr int kSpinWord = 0, kFramesLeftWord = 1;  // scratch words
constexpr int32_t kGrowFrames = 60;
constexpr float kHalfTurn = 3.141592f;

// The index is looked up afresh on each call, so no entity is held from one script step to the
// next.
Entity entity_of(guest::Rdram rdram, int32_t index) { return call::entity_lookup(rdram, index); }

// The flag is OR-ed in, so the entity's other flags are kept. The index must name an occupied
// slot; only the animator start below waits for one.
int32_t set_flag(guest::Rdram rdram, ScriptInstance script, int word, uint32_t flag) {
  entity_of(rdram, script.localWords(word)).flags() |= flag;
  return kScriptDoneGoOn;
}

// Waits (0) while the table slot is empty.
int32_t start_animator_script(guest::Rdram rdram, int32_t index) {
  const Entity entity = entity_of(rdram, index);
  if (!entity)
    return kScriptBlocked;
  call::animator_start_script(rdram, entity.model_id(), kAnimatorScript);
  return kScriptDoneGoOn;
}

// The scale eases linearly and the turn by a half cosine; the turn's products in double
// precision, in the guest's order.
int32_t grow_spin(guest::Rdram rdram, const GrowSpinCopy& copy, ScriptInstance script, bool isInitialCall,
                  double factor) {
  // The countdown lives in the script's scratch words because the function returns between frames.
  // It must be set on the first call, before it is read below.
  if (isInitialCall) {
    script.scratch(kSpinWord) = 0;
    script.scratch(kFramesLeftWord) = static_cast<uint32_t>(kGrowFrames);
  }
  const Entity entity = entity_of(rdram, script.localWords(kRemovalIndexWord));
  const int32_t left = static_cast<int32_t>(script.scratch(kFramesLeftWord).get());
  // Runs from 0 on the first call to exactly 1 when no frames are left, so the entity ends at full
  // scale. With 30 left, t is 0.5.
  const float t = static_cast<float>(kGrowFrames - left) / static_cast<float>(kGrowFrames);
  entity.scale().x() = t;
  entity.scale().y() = t;
  entity.scale().z() = t;
  // 1 - c goes from 0 to 2 over the run, so the turn ends at twice factor times k. Halfway, the
  // cosine is about 0 and the turn is half its final value.
  const float c = call::cosine_radians(rdram, t * kHalfTurn);
  entity.rotation().y() =
      static_cast<float>(factor * (static_cast<double>(1.0f - c) * guest::load<double>(rdram, copy.k)));
  script.scratch(kFramesLeftWord) = static_cast<uint32_t>(left - 1);
  // Tests the count from before the decrement, so the call with 0 left still applies the final
  // pose. The run takes 61 calls, and local word 10 must keep the index throughout.
  return left == 0 ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace

int32_t SetEntityFlag100000(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return set_flag(rdram, script, kIndexWord, kEntityFlag100000);
}

// Only sets the destroy flag; the entity isn't removed within this call.
int32_t MarkEntityForRemoval(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return set_flag(rdram, script, kRemovalIndexWord, kEntityDestroy);
}

int32_t SetEntityPositionInt(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const Entity entity = entity_of(rdram, index);
  entity.pos().x() = static_cast<float>(x);
  entity.pos().y() = static_cast<float>(y);
  entity.pos().z() = static_cast<float>(z);
  return kScriptDoneGoOn;
}

// Local words 0 to 2 hold the position as integers, which is why the index comes from word 10.
int32_t SetEntityPositionFromLocals(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const Entity entity = entity_of(rdram, script.localWords(kRemovalIndexWord));
  entity.pos().x() = static_cast<float>(script.localWords(0).get());
  entity.pos().y() = static_cast<float>(script.localWords(1).get());
  entity.pos().z() = static_cast<float>(script.localWords(2).get());
  return kScriptDoneGoOn;
}

// Writes one byte into the entity's own data buffer, so the entity must be of a kind whose data
// reaches past offset 0x30.
int32_t SetEntityDataByte30(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  guest::store<uint8_t>(rdram, entity_of(rdram, script.localWords(kIndexWord)).data_buffer() + kDataByte30, 1);
  return kScriptDoneGoOn;
}

int32_t StartEntityAnimatorScript(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return start_animator_script(rdram, ScriptArgs(script).next_int());
}

// The index comes from a global script word, which is resolved without a script instance. It is
// read again on each retry, so a change made while waiting takes effect.
int32_t StartGlobalWordEntityAnimatorScript(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return start_animator_script(rdram, call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kGlobalWord0));
}

int32_t StartEntity0AnimatorScript(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return start_animator_script(rdram, 0);
}

// With a factor of 0.5 the turn ends at k itself: 0.5 x 2 x k.
int32_t GrowSpinEntity(guest::Rdram rdram, const GrowSpinCopy& copy, ScriptInstance script, bool isInitialCall) {
  return grow_spin(rdram, copy, script, isInitialCall, 0.5);
}

// With 0.25 the turn ends at half of k; the scale and the 61 calls are the same.
int32_t GrowSpinEntityQuarter(guest::Rdram rdram, const GrowSpinCopy& copy, ScriptInstance script, bool isInitialCall) {
  return grow_spin(rdram, copy, script, isInitialCall, 0.25);
}

}  // namespace game
