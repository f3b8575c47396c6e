// Battle area s193's anchored effect 0x46.

#include "battle_unique/s193_area.h"

#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace s193_area {

// Spawns effect 0x46 at a script-given point, with scale and duration also from the script, by way
// of an anchor in guest memory.
constexpr int32_t kEffect46Variant = 6;

}  // namespace s193_area

int32_t SpawnEffect46AtPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int();
  const int32_t y = args.next_int();
  const int32_t z = args.next_int();
  const float scale = args.next_float();
  const int32_t duration = args.next_int();
  const S193EffectAnchor anchor(rdram, data::kS193EffectAnchor);
  // The spawn gets the anchor's address only, so the point must be in place first. Each call
  // reuses the same anchor and overwrites the point of the call before.
  anchor.position().set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  effects::spawn_effect_46(rdram, s193_area::kEffect46Variant, anchor.address(), scale, duration);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS193AreaSection, 0x8021878c, SpawnEffect46AtPoint)

}  // namespace game
