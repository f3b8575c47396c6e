// The battle areas' tinted effect and travel wait, one shared source of the areas that
// carry them.

#include "battle_shared_2/tinted_effect_and_travel.h"

#include <cmath>
#include <cstdio>

#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "effect_overlays/table_animated_puff.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kTintedEffectKind = 1;
constexpr int32_t kTintedEffectWhite = 255;
constexpr int32_t kTravelStartSound = 0x359, kTravelEndSound = 0x759;
constexpr float kTravelShare = 0.5f, kTravelExtraFrame = 1.0f;

}  // namespace

int32_t SpawnTintedEffect6fAt(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  args.next_int();  // read and not used
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const float scale = args.next_float();
  const int32_t duration = args.next_int();
  const int32_t red = args.next_int(), green = args.next_int(), blue = args.next_int();
  const EffectObject effect(
      rdram, effects::spawn_effect_6f(rdram, kTintedEffectKind, static_cast<float>(x), static_cast<float>(y),
                                      static_cast<float>(z), scale, duration));
  const Effect6fPart part(rdram, effect.data());
  part.prim_rgb(0) = red;
  part.prim_rgb(1) = green;
  part.prim_rgb(2) = blue;
  for (int i = 0; i < 3; ++i)
    part.env_rgb(i) = kTintedEffectWhite;
  return kScriptDoneGoOn;
}

int32_t WaitTravelTimeWithSounds(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                 bool isInitialCall) {
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  // Without its actor there is nothing to wait for.
  if (!actor) {
    std::fprintf(stderr, "[WARN] No actor 0x%X to wait for\n", static_cast<uint32_t>(script.ownerActorId()));
    return kScriptDoneGoOn;
  }
  if (isInitialCall) {
    const Vec3f point = actor.motion().goal(), at = actor.position();
    const float dx = point.x() - at.x(), dy = point.y() - at.y(), dz = point.z() - at.z();
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float speed = actor.motion().pace();
    const float frames = distance / speed * kTravelShare + kTravelExtraFrame;
    // A speed that is not positive gives no travel time: the script waits one frame, as
    // for no distance (the guest's would be a division by zero or a negative wait).
    int32_t wait = 1;
    if (speed > 0.0f && std::isfinite(frames))
      wait = guest::trunc_w(frames);
    else
      std::fprintf(stderr, "[WARN] Actor 0x%X travels at speed %g: it waits one frame\n",
                   static_cast<uint32_t>(script.ownerActorId()), static_cast<double>(speed));
    script.scratch(0) = static_cast<uint32_t>(wait);
    call::sound_play_positional(rdram, kTravelStartSound, 0, at.x(), at.y(), at.z());
  }
  const auto left = static_cast<int32_t>(script.scratch(0));
  script.scratch(0) = static_cast<uint32_t>(left - 1);
  if (left > 0)
    return kScriptBlocked;
  const Vec3f at = actor.position();
  call::sound_play_positional(rdram, kTravelEndSound, 0, at.x(), at.y(), at.z());
  return kScriptDoneGoOn;
}

}  // namespace game
