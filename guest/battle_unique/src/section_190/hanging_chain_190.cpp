// Battle area 190's hanging-chain update (it sets the segments' depth), with its own
// copies of the polar helpers, and its tumbling-drop spawner.

#include "battle_unique/hanging_chain.h"

#include "battle_unique/hanging_chain_steps.h"
#include "calls/battle_unique.h"
#include "effect_overlays/tumbling_drop.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Advances a hanging chain through the shared update, and spawns a drop that starts at a fixed
// height above a point chosen by the script. The chain function only supplies this area's helper
// addresses and decay scale; the drop function takes its position and floor from the script and
// its motion from these constants.
constexpr int32_t kChainDropKind = 2, kChainDropLife = 60;
constexpr float kChainDropHeight = 150.0f;
constexpr float kChainDropSpeed = -0.5f, kChainDropAcceleration = -0.9f, kChainDropHalfScale = 0.5f;

}  // namespace

int32_t UpdateHangingChainAtDepth(guest::Rdram rdram, ScriptInstance script, bool) {
  // Being constexpr, the helper copies are looked up by section at compile time, not on each
  // update.
  constexpr HangingChainArea kArea = {chain_copy_in(kAddPolarOffsetXyCopies, kChainArea190Section.value),
                                      chain_copy_in(kScaledCosineDegCopies, kChainArea190Section.value),
                                      data::chain_pull_decay_scale_190.address};
  return update_hanging_chain(rdram, script, kArea, true);
}
GUEST_FUNCTION(kChainArea190Section, 0x8021825C, UpdateHangingChainAtDepth)

int32_t SpawnEffect4C(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The middle argument is the floor, not a starting height; the drop starts at y 150 whatever the
  // script passes.
  const int32_t x = args.next_int(), floor = args.next_int(), z = args.next_int();
  const EffectObject drop(rdram,
                          effects::spawn_effect_4c(rdram, kChainDropKind, static_cast<float>(x), kChainDropHeight,
                                                   static_cast<float>(z), static_cast<float>(floor), kChainDropSpeed,
                                                   kChainDropAcceleration, kChainDropHalfScale, kChainDropLife));
  const Effect4CData data(rdram, drop.data());
  // Written after the spawn, so these zeros replace whatever angle steps it left in the effect's
  // data.
  data.angle_step(0) = 0.0f;
  data.angle_step(2) = 0.0f;
  data.angle_step(1) = 0.0f;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kChainArea190Section, 0x8021875C, SpawnEffect4C)

}  // namespace game
