// Battle area 190's copies of the hanging chain (its update sets the segments' depth),
// and its tumbling-drop spawner.

#include "battle_unique/hanging_chain.h"

#include "battle_unique/hanging_chain_steps.h"
#include "calls/battle_unique.h"
#include "effect_overlays/tumbling_drop.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kChainDropKind = 2, kChainDropLife = 60;
constexpr float kChainDropHeight = 150.0f;
constexpr float kChainDropSpeed = -0.5f, kChainDropAcceleration = -0.9f, kChainDropHalfScale = 0.5f;

}  // namespace

int32_t InitHangingChain_80218000(guest::Rdram rdram, ScriptInstance script, bool) {
  return init_hanging_chain(rdram, script);
}
GUEST_FUNCTION(kChainArea190Section, 0x80218000, InitHangingChain_80218000)

void add_polar_offset_80218150(guest::Rdram rdram, guest::addr_t point, float radius, float angle) {
  add_polar_offset(rdram, point, radius, angle);
}
GUEST_FUNCTION(kChainArea190Section, 0x80218150, add_polar_offset_80218150)

void polar_cosine_term_802181E8(guest::Rdram rdram, guest::addr_t out, float radius, float angle) {
  polar_cosine_term(rdram, out, radius, angle);
}
GUEST_FUNCTION(kChainArea190Section, 0x802181E8, polar_cosine_term_802181E8)

int32_t UpdateHangingChainAtDepth(guest::Rdram rdram, ScriptInstance script, bool) {
  constexpr HangingChainArea kArea = {call::add_polar_offset_80218150, call::polar_cosine_term_802181E8,
                                      data::chain_pull_decay_scale_190.address};
  return update_hanging_chain(rdram, script, kArea, true);
}
GUEST_FUNCTION(kChainArea190Section, 0x8021825C, UpdateHangingChainAtDepth)

int32_t SpawnEffect4C(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), floor = args.next_int(), z = args.next_int();
  const EffectObject drop(rdram,
                          effects::spawn_effect_4c(rdram, kChainDropKind, static_cast<float>(x), kChainDropHeight,
                                                   static_cast<float>(z), static_cast<float>(floor), kChainDropSpeed,
                                                   kChainDropAcceleration, kChainDropHalfScale, kChainDropLife));
  const Effect4CData data(rdram, drop.data());
  data.angle_step(0) = 0.0f;
  data.angle_step(2) = 0.0f;
  data.angle_step(1) = 0.0f;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kChainArea190Section, 0x8021875C, SpawnEffect4C)

}  // namespace game
