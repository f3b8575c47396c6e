// The tint colour B pulse, one shared source of the rooms that carry it.

#include "room_shared_4/tint_color_b_pulse.h"

#include "calls/entities_models.h"
#include "script_interpreter/native.h"

namespace game {

namespace tint_color_b_pulse {

constexpr int32_t kStartLevel = 64, kTopLevel = 127, kPrimaryFloor = 64, kEnvironmentFloor = 0, kStep = 4;
constexpr int32_t kRising = 0, kFalling = 1;
// The scratch words the pulse keeps.
constexpr int kPrimary = 0, kPhase = 1, kEnvironment = 2;

}  // namespace tint_color_b_pulse

// A run takes 48 calls: 16 raise both levels from 64 to 127, then 32 lower them, with primary
// resting at 64 from the 16th of those while environment goes on down to 0.
int32_t PulseTintColorB(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace tint_color_b_pulse;
  if (isInitialCall) {
    script.scratch(kPrimary) = static_cast<uint32_t>(kStartLevel);
    script.scratch(kEnvironment) = static_cast<uint32_t>(kStartLevel);
    script.scratch(kPhase) = static_cast<uint32_t>(kRising);
  }
  int32_t primary = static_cast<int32_t>(script.scratch(kPrimary).get());
  int32_t environment = static_cast<int32_t>(script.scratch(kEnvironment).get());
  if (static_cast<int32_t>(script.scratch(kPhase).get()) != kRising) {
    primary -= kStep;
    environment -= kStep;
    if (primary < kPrimaryFloor)
      primary = kPrimaryFloor;
    if (environment < kEnvironmentFloor)
      environment = kEnvironmentFloor;
  } else {
    primary += kStep;
    environment += kStep;
    // The clamps make the equality tests on the end levels work: 124 + 4 is 128, which would step
    // past 127.
    if (primary > kTopLevel)
      primary = kTopLevel;
    if (environment > kTopLevel)
      environment = kTopLevel;
    // The new phase counts from the next call; this one still sets 127.
    if (primary == kTopLevel && environment == kTopLevel)
      script.scratch(kPhase) = static_cast<uint32_t>(kFalling);
  }
  script.scratch(kPrimary) = static_cast<uint32_t>(primary);
  script.scratch(kEnvironment) = static_cast<uint32_t>(environment);
  // Both levels stay within 0 to 127, so the narrowing loses nothing.
  const auto p = static_cast<uint8_t>(primary), e = static_cast<uint8_t>(environment);
  call::set_model_tint_color_b(rdram, p, p, p, e, e, e);
  // Primary also starts from 64, but environment is above 0 throughout the rise, so the run cannot
  // end before the fall.
  return primary == kPrimaryFloor && environment == kEnvironmentFloor ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace game
