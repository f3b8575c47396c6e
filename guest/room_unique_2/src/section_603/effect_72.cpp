// Room flo_x603's effect 0x72, started and given its colours.

#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "room_unique_2/flo_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

// Starts effect 0x72 with fixed arguments, then sets its colours to a light grey primitive and a
// slightly bluer environment, and finishes in one call.
int32_t flo_x603_SpawnEffect72(guest::Rdram rdram, ScriptInstance, bool) {
  const EffectObject effect(rdram,
                            effects::spawn_effect_72(rdram, 3, -272.0f, 80.0f, 20.0f, 200.0f, 120.0f, 4.0f, 8, 0));
  // The colours live in the data block the new effect points to, so the spawn has to come first.
  const Effect72Colours colours(rdram, effect.data());
  constexpr int32_t kPrimitive[] = {240, 240, 240}, kEnvironment[] = {230, 230, 240};
  for (int i = 0; i < 3; ++i) {
    colours.primitive(i) = kPrimitive[i];
    colours.environment(i) = kEnvironment[i];
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kFloX603Section, 0x80240344, flo_x603_SpawnEffect72)

}  // namespace game
