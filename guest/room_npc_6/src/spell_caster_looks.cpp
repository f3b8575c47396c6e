// What the spell casters' states show alike.

#include "room_npc_6/spell_caster_looks.h"

#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"

namespace game {

// Gives casters their visible cues: an animation looked up in the enemy's own table, an effect
// tied to the NPC, and a glow at a point ahead of it.
void set_caster_animation(EnemyRecord enemy, NpcRecord npc, int32_t entry) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(entry).get());
}

void caster_emote(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t frames) {
  guest::Frame frame(rdram);
  const guest::addr_t instance = frame.bytes(4);
  effects::spawn_effect_10(rdram, kind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f,
                           -20.0f, frames, instance);
}

void caster_cast_glow(guest::Rdram rdram, NpcRecord npc, float ahead, float height) {
  guest::Frame frame(rdram);
  const guest::addr_t point = frame.bytes(8);
  guest::store<float>(rdram, point, npc.pos().x());
  guest::store<float>(rdram, point + 4, npc.pos().z() + 1.0f);
  // Shifts the x and z held in the frame in place, so the spawn has to load them after this call.
  // A drawn yaw of 300 gives -30, which is passed on unwrapped.
  call::move_point_by_heading(rdram, point, point + 4, ahead, 270.0f - npc.drawn_yaw());
  effects::spawn_effect_13(rdram, 0, guest::load<float>(rdram, point), npc.pos().y() + height,
                           guest::load<float>(rdram, point + 4), 0.1f, 13);
}

}  // namespace game
