// Room obk_x554's counter of a bobbing motion: an offset of -10 to 10 that repeats every
// 60 frames.

#include "calls/boot_core.h"
#include "guest/arith.h"
#include "room_unique_2/obk_tilting_boards.h"
#include "script_interpreter/native.h"

namespace game {

int32_t obk_x554_StepBobOffset(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t a = script.localWords(1);
  script.localWords(0) = guest::trunc_w(10.0f * call::sine_degrees(rdram, static_cast<float>(a)));
  script.localWords(1) = guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(a + 6)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kObkX554Section, 0x80240240, obk_x554_StepBobOffset)

}  // namespace game
