// The stage tint, fog and background wave, shared sources of the battle areas and the
// move and item overlays that carry them.

#include "battle_shared_2/stage_tint_and_fog.h"

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/models.h"
#include "script_interpreter/native.h"

namespace game {

namespace stage_tint_and_fog {

constexpr int32_t kRampCalls = 20, kRampTop = 200, kRampStep = 10;
constexpr int32_t kTintByBlendColour = 1;  // the selectors' mode that tints with the blend colour
constexpr int32_t kFogNear = 950, kFogFar = 1000, kFogGrey = 16, kFogAlpha = 255;
constexpr int32_t kBattleCamera = 1;
constexpr int16_t kBackdrop[3] = {20, 20, 28};

void black(guest::Rdram rdram, int32_t alpha) {
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(alpha));
}

// Models and background tinted by the blend colour, at no strength yet.
void enable_tint(guest::Rdram rdram) {
  call::all_models_set_tint_mode(rdram, kTintByBlendColour);
  guest::store<uint8_t>(rdram, data::current_model_byte(rdram), kTintByBlendColour);
  black(rdram, 0);
}

// The counter after this call's step; 0 ends the ramp.
int32_t count_down(ScriptInstance script) {
  const auto left = static_cast<int32_t>(script.scratch(0)) - 1;
  script.scratch(0) = static_cast<uint32_t>(left);
  return left;
}

}  // namespace stage_tint_and_fog

int32_t RampStageTint(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  namespace st = stage_tint_and_fog;
  if (isInitialCall) {
    st::enable_tint(rdram);
    script.scratch(0) = st::kRampCalls;
  }
  st::black(rdram, st::kRampTop - st::kRampStep * static_cast<int32_t>(script.scratch(0)));
  return st::count_down(script) == 0 ? kScriptDoneGoOn : kScriptBlocked;
}

int32_t RampStageTintOut(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  namespace st = stage_tint_and_fog;
  if (isInitialCall)
    script.scratch(0) = st::kRampCalls;
  st::black(rdram, st::kRampStep * static_cast<int32_t>(script.scratch(0)));
  if (st::count_down(script) != 0)
    return kScriptBlocked;
  st::black(rdram, 0);
  return kScriptDoneGoOn;
}

int32_t EnableStageTint(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  stage_tint_and_fog::enable_tint(rdram);
  return kScriptDoneGoOn;
}

int32_t SetStageTintAlpha(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  stage_tint_and_fog::black(rdram, args.next_int());
  return kScriptDoneGoOn;
}

int32_t SetStageFog(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  namespace st = stage_tint_and_fog;
  call::fog_switch_on(rdram);
  call::fog_distances_set(rdram, st::kFogNear, st::kFogFar);
  call::fog_color_set(rdram, st::kFogGrey, st::kFogGrey, st::kFogGrey, st::kFogAlpha);
  const CameraRecord camera = cameras(rdram, st::kBattleCamera);
  for (int i = 0; i < 3; ++i)
    camera.background_color(i) = st::kBackdrop[i];
  return kScriptDoneGoOn;
}

// The wave's switch leaves 1 in v0, which the game returns.
int32_t EnableBackgroundWave(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::background_wave_on(rdram);
  return kScriptDone;
}

}  // namespace game
