// Section 250's item: effects 0x17 and 0x19, the second 20 above the first.

#include "battle_unique/item_effects.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Spawns two effects at a point read from the script, the second straight above the first, and
// finishes in a single call.
constexpr int32_t kEffectPairRise = 20;

}  // namespace

int32_t battle_move_s250_SpawnEffectPair(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Declarators are evaluated left to right, so the arguments are read in script order; a y of 30
  // puts the effects at 30 and 50.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  effects::spawn_effect_17(rdram, 0, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  effects::spawn_effect_19(rdram, 0, static_cast<float>(x), static_cast<float>(y + kEffectPairRise),
                           static_cast<float>(z));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay250, 0x802A123C, battle_move_s250_SpawnEffectPair)

}  // namespace game
