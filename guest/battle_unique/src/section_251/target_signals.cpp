// Section 251's item: what kind of actor the target is, the signal it is sent, and a
// tinted puff near a point.

#include "../overlay_actors.h"
#include "battle_unique/item_effects.h"
#include "calls/audio_engine.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"
#include "effect_overlays/table_animated_puff.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kTypeCheckLocal = 9;
constexpr uint8_t kCheckedActorType = 49;
constexpr int32_t kSignalSound = 0x231;
constexpr int32_t kSignalEvent = 57;
constexpr float kTintedPuffScale = 1.0f;
constexpr int32_t kTintedPuffLife = 30;
constexpr int32_t kTintedPuffPrim[] = {244, 244, 220};
constexpr int32_t kTintedPuffEnv[] = {210, 210, 190};

}  // namespace

// A target that is gone is of no type.
int32_t battle_move_s251_CheckTargetActorType(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor target = overlay_owner_target(rdram, overlay_owner(rdram, script));
  script.localWords(kTypeCheckLocal) = target && target.type() == kCheckedActorType ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay251, 0x802A123C, battle_move_s251_CheckTargetActorType)

int32_t battle_move_s251_SignalTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor owner = overlay_owner(rdram, script);
  const Vec3f at = owner.motion().goal();
  call::sound_play_positional(rdram, kSignalSound, 0, at.x(), at.y(), at.z());
  call::send_event_to_actor(rdram, overlay_owner_target(rdram, owner), kSignalEvent);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay251, 0x802A1280, battle_move_s251_SignalTarget)

// Random numbers in the order x, y; the puff's colours then set (its alpha left).
int32_t battle_move_s251_SpawnTintedEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const int32_t px = x + (call::random_number(rdram, 20) - 10);
  const int32_t py = y + (call::random_number(rdram, 10) - 5);
  const EffectObject puff(rdram, effects::spawn_effect_6f(rdram, 0, static_cast<float>(px), static_cast<float>(py),
                                                          static_cast<float>(z), kTintedPuffScale, kTintedPuffLife));
  if (!puff || puff.data() == 0)
    return kScriptDoneGoOn;
  const Effect6fPart part(rdram, puff.data());
  for (int32_t i = 0; i < 3; ++i) {
    part.prim_rgb(i) = kTintedPuffPrim[i];
    part.env_rgb(i) = kTintedPuffEnv[i];
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay251, 0x802A12E0, battle_move_s251_SpawnTintedEffect)

}  // namespace game
