// The iwa room of section 361: spin angles from a count, and the stage table.

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "room_unique_1/iwa_sbk_small.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace iwa_s361_spin {
constexpr float kDegreesPerCount = -2.4f, kSlowFactor = 0.6f;
void store_angle(guest::Rdram rdram, ScriptInstance script, float angle) {
  call::evt_store_float(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 0).word,
                        call::wrap_angle_360(rdram, angle));
}
}  // namespace iwa_s361_spin

int32_t iwa_s361_GetSpinAngle(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace iwa_s361_spin;
  store_angle(rdram, script, static_cast<float>(script.localWords(2)) * kDegreesPerCount);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIwaS361Section, 0x802401B0, iwa_s361_GetSpinAngle)

int32_t iwa_s361_GetSlowSpinAngle(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace iwa_s361_spin;
  store_angle(rdram, script, static_cast<float>(script.localWords(2)) * kDegreesPerCount * kSlowFactor);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIwaS361Section, 0x80240208, iwa_s361_GetSlowSpinAngle)

int32_t iwa_s361_LookUpStageTable(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t value = script.localWords(0);
  int32_t i = 0;
  while (i < kIwaS361Stages && data::iwa_s361_stage_table(rdram, i * kIwaS361StageWords) <= value)
    ++i;
  // A value below the first threshold has no stage of its own: it takes the first.
  const int32_t stage = i > 0 ? i - 1 : 0;
  for (int32_t k = 0; k < 6; ++k)
    script.localWords(5 + k) = data::iwa_s361_stage_table(rdram, stage * kIwaS361StageWords + 1 + k);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIwaS361Section, 0x80240280, iwa_s361_LookUpStageTable)

}  // namespace game
