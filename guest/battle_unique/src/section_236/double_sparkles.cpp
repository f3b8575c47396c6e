// Section 236's item: a double burst of sparkles.

#include "battle_unique/item_effects.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Reads three whole-number coordinates from a script's arguments and spawns the same sparkle
// effect there twice in one call.
constexpr int32_t kDoubleSparkleKind = 2;
constexpr float kDoubleSparkleSize = 30.0f;

}  // namespace

int32_t SpawnSparklesTwice(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Each read moves on to the next argument, so x, y and z have to be taken in this order.
  const auto x = static_cast<float>(args.next_int());
  const auto y = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int());
  effects::spawn_sparkles(rdram, kDoubleSparkleKind, x, y, z, kDoubleSparkleSize);
  effects::spawn_sparkles(rdram, kDoubleSparkleKind, x, y, z, kDoubleSparkleSize);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay236, 0x802A123C, SpawnSparklesTwice)

}  // namespace game
