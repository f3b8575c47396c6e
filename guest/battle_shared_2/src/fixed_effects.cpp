// The fixed effects of battle areas 189 and 190, one shared source of both areas.

#include "battle_shared_2/fixed_effects.h"

#include <cstdio>

#include "calls/effects_maps.h"
#include "data/game_data.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kFixedEffectKind = 1;
constexpr float kFixedEffectScale = 0.3f;

// The two points and the scale of each variant of the pair.
struct FixedEffectPairVariant {
  float first[3], second[3];
  float scale;
};
constexpr FixedEffectPairVariant kFixedEffectPairVariants[] = {
    {{-133.0f, 72.0f, -143.0f}, {129.0f, 72.0f, -143.0f}, 0.3f},
    {{-90.0f, 45.0f, -146.0f}, {80.0f, 45.0f, -146.0f}, 0.25f},
};

bool is_live_effect(guest::Rdram rdram, guest::addr_t instance) {
  for (int32_t i = 0; i < kEffectInstances; ++i)
    if (instance != 0 && data::effect_instances(rdram, i) == instance)
      return true;
  return false;
}

}  // namespace

int32_t SpawnFixedEffectPair(guest::Rdram rdram, const SpawnFixedEffectPairCopy& copy, ScriptInstance, bool) {
  const FixedEffectPairVariant& v = kFixedEffectPairVariants[copy.variant];
  effects::spawn_effect_20(rdram, kFixedEffectKind, v.first[0], v.first[1], v.first[2], v.scale, copy.words[0]);
  effects::spawn_effect_20(rdram, kFixedEffectKind, v.second[0], v.second[1], v.second[2], v.scale, copy.words[1]);
  return kScriptDoneGoOn;
}

int32_t FreeFixedEffectPair(guest::Rdram rdram, const FreeFixedEffectPairCopy& copy, ScriptInstance, bool) {
  for (const guest::addr_t word : copy.words) {
    const guest::addr_t instance = guest::load<uint32_t>(rdram, word);
    // A word never filled, or whose instance is freed already, frees nothing (the game's
    // free would stop the thread for good).
    if (!is_live_effect(rdram, instance)) {
      std::fprintf(stderr, "[WARN] The effect word 0x%08X holds no live instance: nothing is freed\n", word);
      continue;
    }
    call::free_effect_instance(rdram, EffectObject(rdram, instance));
  }
  return kScriptDoneGoOn;
}

int32_t SpawnFixedEffect(guest::Rdram rdram, const SpawnFixedEffectCopy& copy, ScriptInstance, bool) {
  effects::spawn_effect_20(rdram, kFixedEffectKind, copy.x, copy.y, copy.z, kFixedEffectScale, copy.word);
  return kScriptDoneGoOn;
}

}  // namespace game
