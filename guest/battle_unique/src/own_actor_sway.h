#pragma once

// The sway that battle areas s186 and s218 give their script actor: a phase in whole
// degrees kept in a word of the area, and the actor's vertical offset 3 sin(phase).

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/battle_actor.h"
#include "game_data/script_instance.h"
#include "guest/arith.h"
#include "guest/global.h"

namespace game::own_actor_sway {

inline constexpr float kTurn = 6.28318f, kDegreesPerTurn = 360.0f, kReach = 3.0f;

// One step: the phase moved by `step` and wrapped into 0..360, then the offset.
inline void step(guest::Rdram rdram, ScriptInstance script, guest::Global<int32_t> phase, int32_t step_degrees) {
  phase(rdram) = phase(rdram) + step_degrees;
  phase(rdram) = guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(phase(rdram).get())));
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const float radians = static_cast<float>(phase(rdram).get()) * kTurn / kDegreesPerTurn;
  actor.extra_height() = static_cast<int8_t>(guest::trunc_w(call::sine_radians(rdram, radians) * kReach));
}

}  // namespace game::own_actor_sway
