// Room kzn_x600's effect placing and entity shrink.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "game_data/effects.h"
#include "game_data/entities.h"
#include "room_unique_2/kzn_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace kzn_x600_shrink {
// One native writes a position into an effect's data and finishes at once. The other runs over
// many calls, shrinking an entity to nothing while turning it about y, with its frame count kept
// in scratch word 1.
constexpr int32_t kShrinkFrames = 60;
constexpr float kPi = 3.141592f;
}  // namespace kzn_x600_shrink

int32_t kzn_x600_SetEffectPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  // Local word 14 must already hold the effect's guest address.
  const EffectObject effect(rdram, static_cast<guest::addr_t>(script.localWords(14).get()));
  const KznX600EffectData d(rdram, effect.data());
  d.x() = x;
  d.y() = y;
  d.z() = z;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKznX600Section, 0x80240478, kzn_x600_SetEffectPosition)

int32_t kzn_x600_ShrinkEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kzn_x600_shrink;
  const Entity entity = call::entity_lookup(rdram, script.localWords(10));
  const auto counter = script.scratch(1);
  if (isInitialCall)
    counter = kShrinkFrames;
  // The count runs from 60 down to 0, so there are 61 calls: the first writes scale 1, the last
  // scale 0.
  const int32_t t = static_cast<int32_t>(counter.get());
  const float s = static_cast<float>(t) / static_cast<float>(kShrinkFrames);
  entity.scale().x() = s;
  entity.scale().y() = s;
  entity.scale().z() = s;
  const float c = call::cosine_radians(rdram, s * kPi);
  // The cosine eases the turn at both ends. The angle starts at about the full turn value, is half
  // of it at count 30, where the cosine is near 0, and ends at 0.
  entity.rotation().y() = static_cast<float>(0.5 * ((1.0 - c) * data::kzn_x600_shrink_turn(rdram)));
  counter = static_cast<uint32_t>(t - 1);
  // This tests the count from before the decrement, so the zero scale is written before the script
  // goes on.
  return t == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKznX600Section, 0x80240520, kzn_x600_ShrinkEntity)

}  // namespace game
