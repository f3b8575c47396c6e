// Battle area s192's effect setter.

#include "battle_unique/s192_area.h"

#include "battle_unique/area_records.h"
#include "script_interpreter/native.h"

namespace game {

// Moves an existing effect to a script-given point and sets one more float in its data; the
// arguments must come as effect, x, y and z as integers, then the float value.
int32_t b_area_s192_SetEffectPosAndData34(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const AreaEffectData effect = area_effect_data(rdram, args.next_int());
  const int32_t x = args.next_int();
  const int32_t y = args.next_int();
  const int32_t z = args.next_int();
  effect.position().set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  effect.value_34() = args.next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS192AreaSection, 0x80218680, b_area_s192_SetEffectPosAndData34)

}  // namespace game
