// Section 290's move: its effect at a point.

#include "../move_point_effect.h"
#include "battle_unique/move_effects.h"
#include "script_interpreter/native.h"

namespace game {

int32_t battle_move_s290_SpawnEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  spawn_move_point_effect(rdram, script, x, y, z, 0.0f);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMoveOverlay290, 0x802A10E4, battle_move_s290_SpawnEffect)

}  // namespace game
