// Room hos_s446's two effect tunings.

#include "hos_effect_tuning.h"
#include "room_unique_1/hos_rooms.h"

namespace game {

// Hands the script to the shared tuner with the first set of constants and false as the last
// argument; the second function differs only in its set of constants.
int32_t hos_s446_TuneEffectA(guest::Rdram rdram, ScriptInstance script, bool) {
  hos_effect_tuning::tune(rdram, script, hos_effect_tuning::kTuningA, false);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHosS446Section, 0x80240AAC, hos_s446_TuneEffectA)

int32_t hos_s446_TuneEffectB(guest::Rdram rdram, ScriptInstance script, bool) {
  hos_effect_tuning::tune(rdram, script, hos_effect_tuning::kTuningB, false);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kHosS446Section, 0x80240B10, hos_s446_TuneEffectB)

}  // namespace game
