// Section 268's move: its effect beside a point.

#include "../move_point_effect.h"
#include "battle_unique/move_effects.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Spawns the shared move effect beside the point in the script's next three arguments: (10, 0, 5)
// gives (40, 25, 5).
constexpr int32_t kOffsetEffectRight = 30, kOffsetEffectUp = 25;
constexpr float kOffsetEffectSize = 45.0f;

}  // namespace

int32_t battle_move_s268_SpawnOffsetEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The declarators run left to right, which keeps the argument reads in x, y, z order.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  spawn_move_point_effect(rdram, script, x + kOffsetEffectRight, y + kOffsetEffectUp, z, kOffsetEffectSize);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMoveOverlay268, 0x802A10A4, battle_move_s268_SpawnOffsetEffect)

}  // namespace game
