// Section 238's item: a falling streak at a random place, and the stage darkened or
// lightened by the blend colour over ten calls.

#include "../stage_tint.h"
#include "battle_unique/item_effects.h"
#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kS238StreakVariantLocal = 0;
constexpr float kS238StreakHeight = 200.0f;
constexpr int32_t kS238FadeCalls = 10;
constexpr int32_t kS238FadeInTop = 160, kS238FadeStep = 16, kS238FadeMask = 0xF0;

}  // namespace

// Random numbers in the order: start x, start z, end x, end z, time.
int32_t battle_move_s238_SpawnRandomStreak(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t sx = call::random_number(rdram, 200) + 100;
  const int32_t sz = call::random_number(rdram, 40);
  const int32_t variant = (script.localWords(kS238StreakVariantLocal) & 3) != 0 ? 2 : 3;
  const int32_t ex = sx - call::random_number(rdram, 100) - 200;
  const int32_t ez = sz - call::random_number(rdram, 100) + 50;
  const int32_t time = call::random_number(rdram, 10) + 7;
  effects::spawn_effect_0f(rdram, variant, static_cast<float>(sx), kS238StreakHeight, static_cast<float>(sz),
                           static_cast<float>(ex), 0.0f, static_cast<float>(ez), static_cast<float>(time));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay238, 0x802A123C, battle_move_s238_SpawnRandomStreak)

// The count down in script word 0: alpha 0, 16, ... 144.
int32_t FadeStageBlendIn(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    stage_tint_begin(rdram);
    script.scratch(0) = kS238FadeCalls;
  }
  const auto left = static_cast<int32_t>(script.scratch(0).get());
  stage_blend_alpha(rdram, (kS238FadeInTop - kS238FadeStep * left) & kS238FadeMask);
  script.scratch(0) = static_cast<uint32_t>(left - 1);
  return left - 1 == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_FUNCTION(kItemOverlay238, 0x802A1444, FadeStageBlendIn)

// The count down in script word 0: alpha 160, 144, ... 16, then 0 on the tenth call.
int32_t battle_move_s238_FadeBlendAlpha(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kS238FadeCalls;
  const auto left = static_cast<int32_t>(script.scratch(0).get());
  stage_blend_alpha(rdram, (left * kS238FadeStep) & kS238FadeMask);
  script.scratch(0) = static_cast<uint32_t>(left - 1);
  if (left != 1)
    return kScriptBlocked;
  stage_blend_alpha(rdram, 0);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay238, 0x802A14D4, battle_move_s238_FadeBlendAlpha)

}  // namespace game
