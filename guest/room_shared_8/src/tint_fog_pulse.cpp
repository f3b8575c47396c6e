// The tint fog pulse and the tint selector reset.

#include "room_shared_8/tint_fog_pulse.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace tint_fog_pulse {

// Makes models pulse in a tinted fog. AnimateModelTintFog switches the listed models to the pulse
// mode on its first call; then each call moves a cycle on, picks an amplitude and a fog start by
// mode, and sends a colour whose alpha follows two sine waves. The cycle lives in a word of guest
// memory given by the copy, not in the script, so it carries on from one script to the next.
// ResetModelTintSelector returns listed models to mode 0.
constexpr int32_t kKeep = -1, kPulseMode = 2, kResetMode = 0;
constexpr float kCycleStep = 1.0f, kFullTurn = 360.0f;
constexpr float kAmplitude = 100.0f, kNearAmplitude = 512.0f, kDistanceOrigin = -75.0f;
constexpr float kWave3 = 3.0f, kWave8 = 8.0f;
constexpr double kHalf = 0.5;
constexpr int32_t kFogStart = 970, kVariableFogBase = 995, kFogEnd = 1000;
constexpr uint8_t kRed = 60, kGreen = 50, kBlue = 30, kFogGrey = 20;

int32_t room_variable() { return ScriptArgWord::variable(VarSpace::ContextWords, 0).word; }

// Every model of the current list (list 0), or the models whose ids follow the count of a
// list of halfwords, the count read again before each further id.
void set_listed_tint_modes(guest::Rdram rdram, guest::addr_t list, int32_t mode) {
  if (list == 0) {
    for (int32_t i = 0; i < kModelSlots; ++i) {
      const Model model = call::model_lookup(rdram, i);
      // A slot without a model looks up as address 0 and is passed over.
      if (model.address() != 0)
        call::model_set_tint_modes(rdram, model, kKeep, mode);
    }
    return;
  }
  for (uint32_t i = 0; i < guest::load<uint16_t>(rdram, list); ++i) {
    // The count fills the first halfword, so a list of two has its ids at offsets 2 and 4.
    const uint16_t id = guest::load<uint16_t>(rdram, list + 2 + 2 * i);
    call::model_set_tint_modes(rdram, call::model_lookup(rdram, call::model_index_for_id(rdram, id)), kKeep, mode);
  }
}

}  // namespace tint_fog_pulse

int32_t AnimateModelTintFog(guest::Rdram rdram, const TintFogPulseCopy& copy, ScriptInstance script,
                            bool isInitialCall) {
  using namespace tint_fog_pulse;
  ScriptArgs args(script);
  const int32_t mode = args.next_int();
  const auto list = static_cast<guest::addr_t>(args.next_int());
  if (isInitialCall)
    set_listed_tint_modes(rdram, list, kPulseMode);
  float cycle = guest::load<float>(rdram, copy.cycle_word) + kCycleStep;
  // 360 itself is kept and 361 becomes 1. The waves below run 3 and 8 whole times in a turn, so
  // neither jumps at the wrap.
  if (cycle > kFullTurn)
    cycle = cycle - kFullTurn;
  // Stored before the mode is looked at, so the cycle also advances on calls that send no colour.
  guest::store<float>(rdram, copy.cycle_word, cycle);
  const ScriptInstance none(rdram, 0);
  float amplitude = kAmplitude;
  int32_t fog_start = kFogStart;
  if (mode == kTintFogVariableStartMode) {
    // A variable of 25 gives 970, the same start as the default; a larger one brings the fog start
    // lower.
    fog_start = kVariableFogBase - call::evt_resolve_int(rdram, none, room_variable());
  } else if (mode == kTintFogIdleMode) {
    return kScriptBlocked;
  } else if (mode == kTintFogDistanceMode) {
    // The only way this function ends: once the variable is zero or less, the script goes on.
    if (call::evt_resolve_float(rdram, none, room_variable()) <= 0.0f)
      return kScriptDoneGoOn;
    float distance = kDistanceOrigin - player_record(rdram).pos_x();
    if (distance < 0.0f)
      distance = -distance;
    // Falls by one for each unit between the player's x and -75: at x 25 the distance is 100 and
    // the amplitude 412, and from 512 on it is 0.
    amplitude = kNearAmplitude - distance;
    if (amplitude < 0.0f)
      amplitude = 0.0f;
    const float scale = call::evt_resolve_float(rdram, none, room_variable());
    amplitude = static_cast<float>(static_cast<double>(amplitude) *
                                   (static_cast<double>(scale) * guest::load<double>(rdram, copy.distance_scale)));
  }
  const double s3 = call::sine_degrees(rdram, guest::load<float>(rdram, copy.cycle_word) * kWave3);
  const double s8 = call::sine_degrees(rdram, guest::load<float>(rdram, copy.cycle_word) * kWave8);
  const double a = amplitude;
  // The two half waves add up to between -1 and 1, so alpha runs from 0 to twice the amplitude: 0
  // to 200 at the default 100.
  const double alpha = a + a * (kHalf * s3 + kHalf * s8);
  // Keeps the low byte of the whole part, so 200.7 gives 200 and 300 would give 44.
  const auto low_byte = static_cast<uint8_t>(guest::trunc_l(alpha));
  call::set_model_tint_color_c(rdram, kRed, kGreen, kBlue, low_byte, kFogGrey, kFogGrey, kFogGrey, fog_start, kFogEnd);
  return kScriptBlocked;
}

int32_t ResetModelTintSelector(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace tint_fog_pulse;
  ScriptArgs args(script);
  // Reads the same form of list as the pulse, 0 included, so a script has to pass the same list to
  // reach the same models.
  set_listed_tint_modes(rdram, static_cast<guest::addr_t>(args.next_int()), kResetMode);
  return kScriptDoneGoOn;
}

}  // namespace game
