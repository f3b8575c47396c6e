// Section 295's power: a trail of puffs along one wave of a sine, one puff a frame.

#include "battle_unique/star_powers.h"
#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr uint32_t kWaveStart = 0, kWaveRunning = 1;
constexpr int32_t kWaveFirstX = -80, kWaveStepX = 14, kWaveStepAngle = 20, kWaveFullTurn = 360;
constexpr double kWaveTwoPi = 6.28318, kWaveAmplitude = 30.0, kWaveBase = 30.0;
constexpr float kWaveDepth = 50.0f;

}  // namespace

// Script words: 0 the state, 1 the angle in degrees, 2 the x of the next puff.
int32_t battle_move_s295_SpawnWaveTrail(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kWaveStart;
  switch (script.scratch(0)) {
    case kWaveStart:
      script.scratch(2) = static_cast<uint32_t>(kWaveFirstX);
      script.scratch(1) = 0;
      script.scratch(0) = kWaveRunning;
      [[fallthrough]];
    case kWaveRunning: {
      const auto angle = static_cast<int32_t>(script.scratch(1).get());
      const auto x = static_cast<int32_t>(script.scratch(2).get());
      const double s = call::sine_radians(rdram, static_cast<float>(angle * kWaveTwoPi / 360.0));
      effects::spawn_effect_26(rdram, 0, static_cast<float>(x),
                               static_cast<float>(guest::trunc_w(s * kWaveAmplitude + kWaveBase)), kWaveDepth);
      script.scratch(2) = static_cast<uint32_t>(x + kWaveStepX);
      script.scratch(1) = static_cast<uint32_t>(angle + kWaveStepAngle);
      return angle + kWaveStepAngle < kWaveFullTurn ? kScriptBlocked : kScriptDoneGoOn;
    }
    default:
      return kScriptBlocked;
  }
}
GUEST_FUNCTION(kStarPowerOverlay295, 0x802A1518, battle_move_s295_SpawnWaveTrail)

}  // namespace game
