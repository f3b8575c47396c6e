// Room mim_06's ten times the sine of a whole number of degrees.

#include "calls/boot_core.h"
#include "guest/arith.h"
#include "room_unique_2/mim_04_x547.h"
#include "script_interpreter/native.h"

namespace game {

int32_t mim_06_SineTimesTen(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t degrees = args.next_int();
  const ScriptVar out = args.next_var();
  out.set_int(guest::trunc_w(call::sine_degrees(rdram, static_cast<float>(degrees)) * 10.0f));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMim06Section, 0x802404F8, mim_06_SineTimesTen)

}  // namespace game
