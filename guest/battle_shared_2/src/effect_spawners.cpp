// The move, item and star-power overlays' effect spawners, one shared source of the
// overlays that carry them.

#include "battle_shared_2/effect_spawners.h"

#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kDamageStarsKind = 2, kDamageStarsCount = 5;
// A unit vector along negative y, which is downward, since a target's height is added to y below.
constexpr float kDamageStarsDirection[3] = {0.0f, -1.0f, 0.0f};
constexpr int32_t kTargetEffectSound = 0x366;
constexpr int32_t kTargetEffectFirstKind = 3, kTargetEffectKindSpread = 2;
constexpr uint32_t kTargetHangs = 0x8000;  // in the target's flags: the effect stands lower
constexpr int32_t kTargetHeightShare = 10;

}  // namespace

// The four values are read in separate declarators, which C++ runs from left to right. Reading
// them inside the call's argument list would leave their order open and could swap the
// coordinates.
int32_t SpawnEffect40At(guest::Rdram rdram, const SpawnEffect40AtCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int(), n = args.next_int();
  effects::spawn_effect_40(rdram, copy.variant, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), n);
  return kScriptDoneGoOn;
}

int32_t SpawnDamageStarsAt(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  effects::spawn_damage_stars(rdram, kDamageStarsKind, static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(z), kDamageStarsDirection[0], kDamageStarsDirection[1],
                              kDamageStarsDirection[2], kDamageStarsCount);
  return kScriptDoneGoOn;
}

// The target is found in two steps, from the script's owner to the id that owner holds as its
// target. If either is missing, neither the sound nor the effect starts and the script still goes
// on.
int32_t SpawnEffect36OnTarget(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const BattleActor own = call::actor_from_id(rdram, script.ownerActorId());
  // Without its own actor the script has no target either (the game would read low memory).
  if (!own)
    return kScriptDoneGoOn;
  const BattleActor target = call::actor_from_id(rdram, own.target_actor());
  if (!target)
    return kScriptDoneGoOn;
  call::sound_start(rdram, kTargetEffectSound);
  const uint32_t width = target.size_x(), height = target.size_y();
  const float scale = target.size_factor();
  // The width plus a quarter of it, the quarter cut to a whole number before scaling: width 30
  // gives 7 + 30 = 37, and at scale 0.5 the 18.5 is cut to 18.
  const int32_t size_a = guest::trunc_w(static_cast<float>(static_cast<int32_t>((width >> 2) + width)) * scale);
  // The height is made signed before 2 is taken off, so a height of 1 gives -1 and not a huge
  // unsigned number.
  const int32_t size_b = guest::trunc_w(static_cast<float>(static_cast<int32_t>(height) - 2) * scale);
  // A whole-number tenth of the unscaled height: 37 adds 3. For a hanging target half the height,
  // here 18, then comes off, leaving y 15 below the target's position.
  float y = target.position().y() + static_cast<float>(height / kTargetHeightShare);
  if ((target.flags() & kTargetHangs) != 0)
    y -= static_cast<float>(height >> 1);
  const int32_t kind = kTargetEffectFirstKind + call::random_number(rdram, kTargetEffectKindSpread);
  effects::spawn_effect_36(rdram, kind, target.position().x(), y, target.position().z(), static_cast<float>(size_a),
                           static_cast<float>(size_b));
  return kScriptDoneGoOn;
}

}  // namespace game
